#pragma once

#include "analysis/traffic_log.h"
#include "core/csv_text.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <optional>

namespace kt::traffic {

// The traffic log's rows, over the store: oldest first, one per ended exchange, those of one
// outcome when filtered. Live, it takes an exchange that ends after a quiet second at the end of
// the screen frame, and while exchanges keep coming (polling) those of each second at once; not
// live, it has no rows and does nothing per exchange.
class TrafficModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Time, Purpose, Station, Request, Reply, Outcome, RoundTrip, ColumnCount };

    explicit TrafficModel(const TrafficLog& log, QObject* parent = nullptr);

    // Live: the rows are the store's (filtered) and follow it; not live: no rows.
    void setLive(bool live);
    bool isLive() const { return live_; }
    // Only exchanges of `outcome`; none for all.
    void setFilter(std::optional<exchange::Outcome> outcome);
    std::optional<exchange::Outcome> filter() const { return filter_; }

    // The entry of `row`; null once the store has let it go and the next batch has not yet
    // taken the row out.
    const Entry* entryAt(int row) const;
    // The rows as the file's CSV, with the header line.
    QByteArray csv() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // New rows have come in (or old ones gone out) in one batch.
    void synced();

private:
    void scheduleSync();
    void sync();
    void rebuild();
    bool accepts(const Entry& entry) const;

    const TrafficLog& log_;
    // The store's sequence numbers of the rows.
    std::deque<std::uint64_t> rows_;
    std::uint64_t seen_ = 0;
    std::optional<exchange::Outcome> filter_;
    bool live_ = false;
    QTimer batch_;
    // Since the rows were last brought up to date; invalid before the first time.
    QElapsedTimer sinceSync_;
    QMetaObject::Connection following_;
    // The local time's offset for the times shown, looked up once a quarter of an hour rather
    // than for each time.
    mutable LocalOffsets offsets_;
};

} // namespace kt::traffic
