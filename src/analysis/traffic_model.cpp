/*
 * Shows the store's entries as table rows by keeping their sequence numbers, not the entries
 * themselves. Each append reaches scheduleSync(), which starts a timer unless one runs; sync()
 * then drops the rows the store has let go and adds the accepted new ones. Changing the filter or
 * going live or not rebuilds all rows at once instead. Between two batches the store may already
 * have overwritten an entry whose row still stands, so entries are read through entryAt() and its
 * null is checked. The log is held by reference and must outlive the model.
 */
#include "traffic_model.h"

#include "analysis/traffic_csv.h"
#include "exchange/outcome_text.h"

#include <QTime>

#include <algorithm>
#include <chrono>

namespace kt::traffic {

namespace {

// A single exchange (a click) shows at the end of the frame. While exchanges keep coming, new
// rows arrive once a second: following, each insertion scrolls the table, sends it to the X
// server again and paints the new rows, the scroll bar and the counts, so at 50 ms polling one
// insertion per frame would cost more than the read itself, and a person reads a scrolling log
// no faster.
constexpr std::chrono::milliseconds kFrame{16};
constexpr std::chrono::milliseconds kBusyInterval{1000};

} // namespace

TrafficModel::TrafficModel(const TrafficLog& log, QObject* parent)
    : QAbstractTableModel(parent), log_(log) {
    batch_.setSingleShot(true);
    connect(&batch_, &QTimer::timeout, this, &TrafficModel::sync);
}

void TrafficModel::setLive(bool live) {
    if (live == live_) {
        return;
    }
    live_ = live;
    if (live) {
        following_ = connect(&log_, &TrafficLog::appended, this, &TrafficModel::scheduleSync);
    } else {
        disconnect(following_);
        // sync() does not look at live_, so a batch still waiting would put rows into a model that
        // is to have none.
        batch_.stop();
    }
    // rebuild() reads live_, which therefore has to be set before this.
    rebuild();
}

void TrafficModel::setFilter(std::optional<exchange::Outcome> outcome) {
    filter_ = outcome;
    rebuild();
}

bool TrafficModel::accepts(const Entry& entry) const {
    // A lost line has the default outcome NoReply; without the lineLost test it would show up
    // among the exchanges that got no reply. It is listed only when there is no filter.
    return !filter_ || (!entry.lineLost && entry.outcome == *filter_);
}

void TrafficModel::rebuild() {
    beginResetModel();
    rows_.clear();
    const Store& store = log_.store();
    // seen_ is the next sequence number to look at, whether or not the filter took those before
    // it, so sync() goes on exactly where this loop ends.
    seen_ = store.appended();
    if (live_) {
        for (std::uint64_t sequence = store.firstSequence(); sequence < seen_; ++sequence) {
            if (accepts(store.bySequence(sequence))) {
                rows_.push_back(sequence);
            }
        }
    }
    endResetModel();
    emit synced();
}

void TrafficModel::scheduleSync() {
    // The running timer covers this entry too, as sync() takes everything appended by the time it
    // fires.
    if (batch_.isActive()) {
        return;
    }
    // Before the first sync a full interval counts as past, which leaves the 16 ms frame as the
    // wait. A sync 300 ms ago gives 700 ms, one 5 s ago gives 16 ms again.
    const std::chrono::milliseconds sinceSync{sinceSync_.isValid() ? sinceSync_.elapsed()
                                                                   : kBusyInterval.count()};
    batch_.start(std::max(kFrame, kBusyInterval - sinceSync));
}

void TrafficModel::sync() {
    sinceSync_.start();
    const Store& store = log_.store();
    const std::uint64_t first = store.firstSequence();
    int dropped = 0;
    // rows_ is ascending, so the rows to drop are all at the front: with rows 140, 145, 152 and
    // first 150, two go. They go before the insertion, whose start row is counted from what
    // remains.
    while (dropped < static_cast<int>(rows_.size()) && rows_[dropped] < first) {
        ++dropped;
    }
    if (dropped > 0) {
        beginRemoveRows({}, 0, dropped - 1);
        rows_.erase(rows_.begin(), rows_.begin() + dropped);
        endRemoveRows();
    }
    std::vector<std::uint64_t> added;
    // When more entries came than the store holds, those between seen_ and first are gone already
    // and bySequence() must not be asked for them: seen_ 100 and first 130 start at 130.
    for (std::uint64_t sequence = std::max(seen_, first); sequence < store.appended(); ++sequence) {
        if (accepts(store.bySequence(sequence))) {
            added.push_back(sequence);
        }
    }
    seen_ = store.appended();
    if (!added.empty()) {
        const int start = static_cast<int>(rows_.size());
        beginInsertRows({}, start, start + static_cast<int>(added.size()) - 1);
        rows_.insert(rows_.end(), added.begin(), added.end());
        endInsertRows();
    }
    // Emitted even if the filter took none of the new entries, as the store's own counts may have
    // changed.
    emit synced();
}

// `row` must be below rowCount(), which is not checked here. The pointer leads into the store's
// ring, where a later append may put another entry in the same slot, so it is not to be kept.
const Entry* TrafficModel::entryAt(int row) const {
    const Store& store = log_.store();
    const std::uint64_t sequence = rows_[static_cast<std::size_t>(row)];
    return sequence < store.firstSequence() ? nullptr : &store.bySequence(sequence);
}

int TrafficModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
    // The row is checked first because entryAt() indexes rows_ unchecked. A row whose entry is
    // gone stays blank until the next sync() removes it.
    if (!index.isValid() || index.row() >= rowCount() || entryAt(index.row()) == nullptr) {
        return {};
    }
    const Entry& entry = *entryAt(index.row());
    if (role == Qt::ToolTipRole && index.column() == Outcome) {
        const QString words = detail(entry);
        return words.isEmpty() ? QVariant() : QVariant(words);
    }
    // The bytes whole where a narrow column cuts them.
    if (role == Qt::ToolTipRole && (index.column() == Request || index.column() == Reply)) {
        return data(index, Qt::DisplayRole);
    }
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == Station || index.column() == RoundTrip;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    // The other fields of a lost line are only defaults and would show as station 0 and a round
    // trip of 0.0.
    if (entry.lineLost && index.column() != Time) {
        return index.column() == Purpose || index.column() == Outcome ? lineLostWords()
                                                                      : QVariant();
    }
    switch (index.column()) {
    case Time: {
        constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;
        // The remainder takes the sign of localMs, so a day is added and the remainder taken again
        // to stay within one day: -1 becomes 86399999, shown as 23:59:59.999.
        const std::int64_t localMs =
            entry.sentAtMs + std::int64_t{offsets_.at(entry.sentAtMs)} * 1000;
        return QTime::fromMSecsSinceStartOfDay(
                   static_cast<int>((localMs % kDayMs + kDayMs) % kDayMs))
            .toString(QStringLiteral("hh:mm:ss.zzz"));
    }
    case Purpose:
        return exchange::purposeWords(entry.purpose);
    case Station:
        return entry.station();
    case Request:
        return hexBytes(entry.frame);
    case Reply:
        return hexBytes(entry.received);
    case Outcome: {
        exchange::Ended ended;
        ended.outcome = entry.outcome;
        // The code is set only when there was one; otherwise the entry's stored 0 would pass for a
        // reported code.
        if (entry.hasExceptionCode) {
            ended.exceptionCode = entry.exceptionCode;
        }
        return exchange::outcomeDescription(ended);
    }
    case RoundTrip:
        return QString::number(static_cast<double>(entry.roundTripMs), 'f', 1);
    default:
        return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers come from the base class, which numbers rows by position, so an entry's number
    // falls as older rows go.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Time:
        return tr("时间");
    case Purpose:
        return tr("用途");
    case Station:
        return tr("站号");
    case Request:
        return tr("请求");
    case Reply:
        return tr("应答");
    case Outcome:
        return tr("结果");
    case RoundTrip:
        return tr("往返(ms)");
    default:
        return {};
    }
}

// Writes the rows as they stand: filtered, only the header line when not live, without entries the
// store has let go, and with replies as the store cut them.
QByteArray TrafficModel::csv() const {
    QByteArray text = csvHeader().toUtf8();
    LocalOffsets offsets;
    for (int row = 0; row < rowCount(); ++row) {
        if (const Entry* entry = entryAt(row)) {
            text += csvLine(*entry, offsets.at(entry->sentAtMs)).toUtf8();
        }
    }
    return text;
}

} // namespace kt::traffic
