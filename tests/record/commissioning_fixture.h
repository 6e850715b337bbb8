#pragma once

// A record of one commissioning, written through the real store: the instrument's device
// information, an as-found read, three writes (confirmed, read back otherwise, unanswered) and
// an as-left read; and an older session of plain polling, as many days back as asked.

#include "exchange_feed.h"

#include "record/record_store.h"
#include "record/recorder.h"

#include <QDateTime>

struct Commissioning {
    static constexpr int kDayMs = 86'400'000;

    // Adds the sessions to the record at `path`, each through a store of its own.
    static void write(const QString& path, int pollingDaysAgo = 0, int writingDaysAgo = 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (pollingDaysAgo > 0) {
            kt::record::RecordStore store;
            store.open(path);
            kt::record::Recorder polling(store, {now - pollingDaysAgo * qint64(kDayMs), 28800,
                                                 QStringLiteral("李工"), QStringLiteral("1.0.0")});
            ExchangeFeed feed;
            feed.now -= std::chrono::milliseconds(pollingDaysAgo * qint64(kDayMs));
            feed.station = 7;
            for (int tick = 0; tick < 20; ++tick) {
                polling.exchangeEnded(feed.read());
            }
            store.commitNow();
        }
        kt::record::RecordStore store;
        store.open(path);
        kt::record::Recorder recorder(store, {now - writingDaysAgo * qint64(kDayMs), 28800,
                                              QStringLiteral("王工"), QStringLiteral("1.0.0")});
        ExchangeFeed feed;
        feed.now -= std::chrono::milliseconds(writingDaysAgo * qint64(kDayMs));
        recorder.exchangeEnded(feed.deviceInfo(QStringLiteral("KT4400R-TH, V2.1")));
        recorder.exchangeEnded(feed.read()); // as found: 23.45 ℃, 55.12 %Rh, ...
        const auto first = feed.write(0, 1.5, 150);
        recorder.exchangeEnded(first);
        const auto second = feed.write(1, -0.25, 65510);
        recorder.exchangeEnded(second);
        feed.registers[5] = 20; // the instrument kept its humidity correction
        recorder.exchangeEnded(feed.write(2, 3.0, 300, false));
        const auto check = feed.read();
        recorder.exchangeEnded(check);
        recorder.writeChecked(feed.confirm(first, check));
        recorder.writeChecked(feed.confirm(second, check, false));
        for (int tick = 0; tick < 5; ++tick) {
            recorder.exchangeEnded(feed.read());
        }
        store.commitNow();
    }
};
