// The traffic log's store: a ring of the last exchanges, and the session's counts by outcome.
#include "analysis/traffic_store.h"

#include <QTest>

#include <vector>

using kt::exchange::Outcome;
using kt::traffic::Entry;
using kt::traffic::Store;

Q_DECLARE_METATYPE(std::vector<Outcome>)

namespace {

// An entry told apart by its send time.
Entry entryAt(std::int64_t sentAtMs, Outcome outcome = Outcome::Ok) {
    Entry entry;
    entry.sentAtMs = sentAtMs;
    entry.outcome = outcome;
    return entry;
}

// The send times of the kept entries, oldest first.
std::vector<std::int64_t> keptTimes(const Store& store) {
    std::vector<std::int64_t> times;
    for (std::size_t index = 0; index < store.size(); ++index) {
        times.push_back(store.at(index).sentAtMs);
    }
    return times;
}

std::vector<std::int64_t> range(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> values;
    for (std::int64_t value = first; value <= last; ++value) {
        values.push_back(value);
    }
    return values;
}

} // namespace

class TestTrafficStore : public QObject {
    Q_OBJECT

private slots:
    void keepsTheLastOnesOldestFirst_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("appended");
        QTest::addColumn<std::vector<std::int64_t>>("kept");
        QTest::newRow("empty") << 3 << 0 << std::vector<std::int64_t>{};
        QTest::newRow("below the cap") << 3 << 2 << range(1, 2);
        QTest::newRow("at the cap") << 3 << 3 << range(1, 3);
        QTest::newRow("one past: the oldest out") << 3 << 4 << range(2, 4);
        QTest::newRow("round the ring twice and more") << 3 << 8 << range(6, 8);
        QTest::newRow("a cap of one") << 1 << 5 << range(5, 5);
    }
    void keepsTheLastOnesOldestFirst() {
        QFETCH(int, capacity);
        QFETCH(int, appended);
        QFETCH(std::vector<std::int64_t>, kept);
        Store store(static_cast<std::size_t>(capacity));
        for (int time = 1; time <= appended; ++time) {
            store.append(entryAt(time));
        }
        QCOMPARE(keptTimes(store), kept);
        QCOMPARE(store.appended(), static_cast<std::uint64_t>(appended));
        QCOMPARE(store.firstSequence(), static_cast<std::uint64_t>(appended) - kept.size());
        if (!kept.empty()) {
            QCOMPARE(store.bySequence(store.firstSequence()).sentAtMs, kept.front());
            QCOMPARE(store.bySequence(store.appended() - 1).sentAtMs, kept.back());
        }
    }

    void keepsOneHundredThousandAndNoMore() {
        Store store;
        QCOMPARE(store.capacity(), std::size_t{100'000});
        for (int time = 1; time <= 100'000; ++time) {
            store.append(entryAt(time));
        }
        QCOMPARE(store.size(), std::size_t{100'000});
        QCOMPARE(store.at(0).sentAtMs, 1);
        for (int time = 100'001; time <= 100'010; ++time) {
            store.append(entryAt(time));
        }
        QCOMPARE(store.size(), std::size_t{100'000});
        QCOMPARE(store.at(0).sentAtMs, 11);
        QCOMPARE(store.at(99'999).sentAtMs, 100'010);
        QCOMPARE(store.firstSequence(), std::uint64_t{10});
    }

    // The counts are the session's: those pushed out of the ring still count.
    void countsEveryOutcomeOfTheSession_data() {
        QTest::addColumn<std::vector<Outcome>>("outcomes");
        QTest::addColumn<std::vector<std::uint64_t>>("counts"); // in the order of Outcome
        QTest::newRow("none") << std::vector<Outcome>{}
                              << std::vector<std::uint64_t>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("one of each")
            << std::vector<Outcome>{Outcome::Ok,           Outcome::CrcError,
                                    Outcome::WrongStation, Outcome::WrongFunction,
                                    Outcome::Exception,    Outcome::Short,
                                    Outcome::NoReply}
            << std::vector<std::uint64_t>{1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("more than the ring keeps")
            << std::vector<Outcome>{Outcome::Ok, Outcome::NoReply,  Outcome::Ok,
                                    Outcome::Ok, Outcome::CrcError, Outcome::NoReply}
            << std::vector<std::uint64_t>{3, 1, 0, 0, 0, 0, 2};
    }
    void countsEveryOutcomeOfTheSession() {
        QFETCH(std::vector<Outcome>, outcomes);
        QFETCH(std::vector<std::uint64_t>, counts);
        Store store(2);
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
            store.append(entryAt(static_cast<std::int64_t>(index), outcomes[index]));
        }
        std::vector<std::uint64_t> seen;
        for (int outcome = 0; outcome < 7; ++outcome) {
            seen.push_back(store.count(static_cast<Outcome>(outcome)));
        }
        QCOMPARE(seen, counts);
        QVERIFY(store.size() <= 2);
    }
};

QTEST_GUILESS_MAIN(TestTrafficStore)
#include "tst_traffic_store.moc"
