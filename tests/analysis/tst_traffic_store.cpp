// The traffic log's store: a ring of the last exchanges, and the session's counts by outcome.
#include "analysis/traffic_store.h"

#include <QTest>

#include <vector>

using kt::exchange::Outcome;
using kt::traffic::Entry;
using kt::traffic::Store;

// Appends made-up exchanges to a store and checks what it keeps and what it counts. The ring holds
// only the newest entries, reached by position from the oldest or by a sequence number that goes
// on rising as old ones drop out. The counts by outcome cover dropped entries too, while the
// counts by hour take in reads but not writes. Most cases use a ring of a few entries, so that it
// overflows after a handful of appends.
Q_DECLARE_METATYPE(std::vector<Outcome>)

namespace {

// An entry told apart by its send time.
Entry entryAt(std::int64_t sentAtMs, Outcome outcome = Outcome::Ok) {
    // Fields other than the send time and the outcome keep their defaults, which is enough where a
    // test only asks which entries survived.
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

// Both ends are included: range(6, 8) gives 6, 7, 8, the times left in a ring of three after eight
// appends.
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
        // Times start at 1 while sequence numbers start at 0, so the entry with sequence n has
        // time n + 1.
        for (int time = 1; time <= appended; ++time) {
            store.append(entryAt(time));
        }
        QCOMPARE(keptTimes(store), kept);
        QCOMPARE(store.appended(), static_cast<std::uint64_t>(appended));
        // The first sequence equals the number of entries pushed out. With 8 appended and 3 kept
        // it is 5, the entry sent at time 6. In an empty store it equals appended(), here 0.
        QCOMPARE(store.firstSequence(), static_cast<std::uint64_t>(appended) - kept.size());
        // An empty store has no entry to look up: appended() - 1 would wrap round to the largest
        // unsigned value, and front() and back() need an element.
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
        // Ten more push out times 1 to 10. The oldest kept is then time 11, whose sequence number
        // is 10.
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
        // Six outcomes go through a ring of two, which ends up with only the last CrcError and
        // NoReply. Counting the kept entries would give one NoReply and no Ok, not the two and
        // three expected here.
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
        // The casts rely on the outcomes having the values 0 to 6 in the order of the expected
        // lists. Another outcome needs a higher limit here and a longer list in every row.
        for (int outcome = 0; outcome < 7; ++outcome) {
            seen.push_back(store.count(static_cast<Outcome>(outcome)));
        }
        QCOMPARE(seen, counts);
        QVERIFY(store.size() <= 2);
    }

    // Reads as "minute:outcome" from the first, "w" before the minute for a write; the hours as
    // "reads/ok/no-reply/crc-error" each.
    void countsTheReadsOfEachHour_data() {
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QString>("hours");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("one hour") << "0:ok 10:no 59:ok"
                                  << "3/2/1/0";
        // An hour includes its first minute and excludes its end: minute 59 is in the first hour,
        // minute 60 opens the second.
        QTest::newRow("the hour's border: its first minute is the next hour's")
            << "0:ok 59:crc 60:ok"
            << "2/1/0/1 1/1/0/0";
        // Minute 130 falls in the third hour, from 120 to 179, so the second hour is listed with
        // zeros rather than left out.
        QTest::newRow("an hour without reads is there with none") << "0:ok 130:no"
                                                                  << "1/1/0/0 0/0/0/0 1/0/1/0";
        // The unanswered write adds neither to the reads nor to the no-reply count of its hour.
        QTest::newRow("writes are no reads") << "0:ok w5:no 6:ok"
                                             << "2/2/0/0";
        // Minute 70 has opened the second hour when the read at minute 30 arrives. It is counted
        // there, giving 2 reads, and the first hour stays as it was.
        QTest::newRow("a clock set back counts in the latest hour") << "0:ok 70:ok 30:no"
                                                                    << "1/1/0/0 2/1/1/0";
    }
    void countsTheReadsOfEachHour() {
        QFETCH(QString, reads);
        QFETCH(QString, hours);
        constexpr std::int64_t kStart = 1'767'225'600'000;
        Store store(4);
        // Skipping empty parts makes the empty string mean no reads at all. Each part is taken by
        // value because the "w" is cut off it below.
        for (QString read : reads.split(u' ', Qt::SkipEmptyParts)) {
            Entry entry;
            entry.purpose = kt::exchange::Purpose::Poll;
            if (read.startsWith(u'w')) {
                entry.purpose = kt::exchange::Purpose::Write;
                read.remove(0, 1);
            }
            const QStringList parts = read.split(u':');
            // The 7 ms put the first read off the full hour, so the check of fromMs below can tell
            // hours that start at the first exchange from hours of the clock.
            entry.sentAtMs = kStart + parts[0].toLongLong() * 60'000 + 7;
            // Any word other than "ok" and "no" becomes a CRC error, so a misspelt outcome in a
            // row is not reported as such.
            entry.outcome = parts[1] == QLatin1String("ok")   ? Outcome::Ok
                            : parts[1] == QLatin1String("no") ? Outcome::NoReply
                                                              : Outcome::CrcError;
            store.append(entry);
        }
        QStringList seen;
        for (const kt::traffic::HourCounts& hour : store.hours()) {
            // The size of seen is the index of this hour only until its text is added below, so
            // this check has to come first. The third hour must start two hours after the first,
            // which also shows that the hours have no gaps.
            QCOMPARE(hour.fromMs,
                     kStart + 7 + Store::kHourMs * static_cast<std::int64_t>(seen.size()));
            seen << QStringLiteral("%1/%2/%3/%4")
                        .arg(hour.reads)
                        .arg(hour.count(Outcome::Ok))
                        .arg(hour.count(Outcome::NoReply))
                        .arg(hour.count(Outcome::CrcError));
        }
        QCOMPARE(seen.join(u' '), hours);
    }

    // A reply longer than any asked for (noise on the line) is kept cut.
    void keepsTheStartOfALongReply() {
        Store store(2);
        Entry entry = entryAt(1);
        entry.received = QByteArray(5000, '\x55');
        store.append(entry);
        // The expected length follows the store's own constant, so changing the limit needs no
        // change here as long as it stays within the 5000 bytes appended.
        QCOMPARE(store.at(0).received, QByteArray(Store::kKeptReplyBytes, '\x55'));
    }
};

QTEST_GUILESS_MAIN(TestTrafficStore)
#include "tst_traffic_store.moc"
