#include "traffic_file.h"

#include "analysis/traffic_store.h"

namespace kt::traffic {

TrafficFile::TrafficFile(const QString& path) : file_(path) {
    if (file_.open(QIODevice::WriteOnly | QIODevice::Append) && file_.size() == 0) {
        write(csvHeader());
    }
}

void TrafficFile::exchangeEnded(const exchange::Ended& ended) {
    if (!file_.isOpen()) {
        return;
    }
    const Entry entry = Entry::from(ended);
    write(csvLine(entry, offsets_.at(entry.sentAtMs)));
}

void TrafficFile::portChanged(const exchange::PortEvent& event) {
    if (file_.isOpen() && event.state == exchange::PortState::Lost) {
        const Entry entry = Entry::lineLoss(event);
        write(csvLine(entry, offsets_.at(entry.sentAtMs)));
    }
}

// A failed write (a full disk) loses that line only; the next exchange tries again.
void TrafficFile::write(const QString& text) {
    file_.write(text.toUtf8());
    file_.flush();
}

} // namespace kt::traffic
