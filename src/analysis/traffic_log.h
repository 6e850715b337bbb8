#pragma once

#include "analysis/traffic_store.h"
#include "exchange/exchange_facts.h"

#include <QObject>

namespace kt::traffic {

// Keeps every ended exchange in the store and says that one came; the views listen only
// while they are shown.
class TrafficLog : public QObject, public exchange::Observer {
    Q_OBJECT

public:
    explicit TrafficLog(std::size_t capacity = Store::kCapacity, QObject* parent = nullptr)
        : QObject(parent), store_(capacity) {}

    const Store& store() const { return store_; }

    void exchangeEnded(const exchange::Ended& ended) override {
        store_.append(Entry::from(ended));
        emit appended();
    }
    void portChanged(const exchange::PortEvent& event) override {
        if (event.state == exchange::PortState::Lost) {
            store_.append(Entry::lineLoss(event));
            emit appended();
        }
    }

signals:
    void appended();

private:
    Store store_;
};

} // namespace kt::traffic
