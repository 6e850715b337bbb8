/*
 * Turns each ended exchange or lost line into an Entry and then into one flushed CSV line, through
 * a file_ that holds a QFile from construction on, open or not, so isOpen() is the test rather
 * than a null check.
 */
#include "traffic_file.h"

#include "analysis/traffic_store.h"

namespace kt::traffic {

TrafficFile::TrafficFile(const QString& path) : file_(openAppending(path)) {}

std::unique_ptr<QFile> TrafficFile::openAppending(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append) && file->size() == 0) {
        file->write(csvHeader().toUtf8());
        file->flush();
    }
    return file;
}

std::optional<QString> TrafficFile::reopen() {
    // The old file is let go only once the new one is open, so a failure leaves file_ as it was.
    std::unique_ptr<QFile> fresh = openAppending(file_->fileName());
    if (!fresh->isOpen()) {
        return fresh->errorString();
    }
    file_ = std::move(fresh);
    return std::nullopt;
}

void TrafficFile::exchangeEnded(const exchange::Ended& ended) {
    if (!file_->isOpen()) {
        return;
    }
    // This entry carries the whole reply; the cut to kKeptReplyBytes is made in Store::append()
    // alone.
    const Entry entry = Entry::from(ended);
    write(csvLine(entry, offsets_.at(entry.sentAtMs)));
}

void TrafficFile::portChanged(const exchange::PortEvent& event) {
    if (file_->isOpen() && event.state == exchange::PortState::Lost) {
        const Entry entry = Entry::lineLoss(event);
        write(csvLine(entry, offsets_.at(entry.sentAtMs)));
    }
}

// A failed write (a full disk) loses that line only; the next exchange tries again.
void TrafficFile::write(const QString& text) {
    file_->write(text.toUtf8());
    file_->flush();
}

} // namespace kt::traffic
