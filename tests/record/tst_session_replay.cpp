// An earlier session read back from a real record for the trend: its register reads with their
// readings, the failed ones as failures, its writes with their parameter; and the record tab's
// button that shows it in the trend tab of the whole program.
#include "exchange_feed.h"
#include "recording_sink.h"

#include "record/record_queries.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "record/session_replay.h"
#include "trend/trend_view.h"
#include "ui/program.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using kt::exchange::Ended;
using kt::exchange::Outcome;
using kt::exchange::Purpose;

struct Collected : kt::exchange::Observer {
    void exchangeEnded(const Ended& ended) override { exchanges.push_back(ended); }
    std::vector<Ended> exchanges;
};

// A session at station 1 through the real recorder: its device information, a poll, an
// unanswered poll, an exception reply, a write, and a single read after it, then as many polls
// reading 25.00 ℃ as asked; a poll of station 7 on the same line between them.
struct RecordedSession {
    explicit RecordedSession(int laterPolls = 0)
        : path(folder.filePath(QStringLiteral("record.sqlite"))) {
        kt::record::RecordStore store;
        store.open(path);
        kt::record::Recorder recorder(store, {QDateTime::currentMSecsSinceEpoch(), 28800,
                                              QStringLiteral("王工"), QStringLiteral("1.0.0")});
        recorder.exchangeEnded(feed.deviceInfo(QStringLiteral("KT4400R-TH, V2.1")));
        sent.push_back(feed.read());
        sent.push_back(feed.noReply());
        feed.station = 7;
        recorder.exchangeEnded(feed.read());
        feed.station = 1;
        Ended exception = feed.noReply();
        exception.outcome = Outcome::Exception;
        exception.exceptionCode = 2;
        sent.push_back(exception);
        sent.push_back(feed.write(0, 1.5, 150));
        feed.registers[0] = 2400;
        sent.push_back(feed.read(Purpose::Read));
        for (const Ended& ended : sent) {
            recorder.exchangeEnded(ended);
        }
        feed.registers[0] = 2500;
        for (int poll = 0; poll < laterPolls; ++poll) {
            recorder.exchangeEnded(feed.read());
        }
        store.commitNow();
    }

    QTemporaryDir folder;
    QString path;
    ExchangeFeed feed;
    std::vector<Ended> sent;
};

qint64 millisecondsOf(kt::exchange::WallClock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

qint64 visitOf(const QSqlDatabase& database, const QString& title) {
    for (const kt::record::InstrumentSummary& instrument : kt::record::instruments(database)) {
        if (instrument.title() == title) {
            return kt::record::sessionsOf(database, instrument.id).at(0).visitId;
        }
    }
    return -1;
}

} // namespace

class TestSessionReplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theSessionsReadsAndWritesComeBack() {
        RecordedSession session;
        kt::record::RecordStore store;
        store.open(session.path);
        Collected collected;
        const auto part = kt::record::replaySession(
            store.database(), visitOf(store.database(), QStringLiteral("KT4400R-TH, V2.1")),
            collected);
        QVERIFY(part.has_value());
        QCOMPARE(part->handed, session.sent.size());
        QVERIFY(part->complete);
        const std::vector<Ended>& back = collected.exchanges;
        QCOMPARE(back.size(), session.sent.size());
        for (std::size_t index = 0; index < back.size(); ++index) {
            const Ended& sent = session.sent[index];
            QCOMPARE(back[index].request.id, sent.request.id);
            QCOMPARE(back[index].request.purpose, sent.request.purpose);
            QCOMPARE(back[index].request.frame, sent.request.frame);
            QCOMPARE(millisecondsOf(back[index].request.sentAt),
                     millisecondsOf(sent.request.sentAt));
            QCOMPARE(back[index].request.device, QStringLiteral("/dev/pts/77"));
            QCOMPARE(back[index].outcome, sent.outcome);
            QCOMPARE(back[index].roundTripMs, 30.0);
        }

        const auto* asFound =
            std::get_if<std::vector<kt::exchange::RegisterReading>>(&back[0].payload);
        QVERIFY(asFound != nullptr);
        QCOMPARE(asFound->size(), std::size_t{10});
        QCOMPARE(asFound->at(0).value, 23.45);
        QCOMPARE(asFound->at(0).text, QStringLiteral("23.45"));
        QCOMPARE(asFound->at(1).value, 55.12);
        QCOMPARE(asFound->at(2).raw, 1200);

        QVERIFY(std::holds_alternative<std::monostate>(back[1].payload));
        QCOMPARE(back[2].exceptionCode, std::optional<std::uint8_t>(2));
        QCOMPARE(back[3].request.parameter, 0);
        QCOMPARE(back[3].request.typed, 1.5);
        QCOMPARE(back[3].request.secondField(), 150);

        const auto* afterWrite =
            std::get_if<std::vector<kt::exchange::RegisterReading>>(&back[4].payload);
        QVERIFY(afterWrite != nullptr);
        QCOMPARE(afterWrite->at(0).value, 24.0);
        QCOMPARE(afterWrite->at(4).raw, 150);
    }

    // Parts of two, each after the last one's request, hand over the same exchanges.
    // A read from register 8 comes back as it was read: each register's value by its own row
    // (the scaling factor 1.0000), the box's text as the window showed it.
    void aReadFromALaterRegisterComesBackByItsOwnRows() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        ExchangeFeed feed;
        feed.registers[8] = 10000;
        {
            kt::record::RecordStore store;
            store.open(path);
            kt::record::Recorder recorder(store, {QDateTime::currentMSecsSinceEpoch(), 28800,
                                                  QStringLiteral("王工"), QStringLiteral("1.0.0")});
            recorder.exchangeEnded(feed.deviceInfo(QStringLiteral("KT4400R-TH, V2.1")));
            recorder.exchangeEnded(feed.read(Purpose::Read, 2, 8));
            store.commitNow();
        }
        kt::record::RecordStore store;
        store.open(path);
        Collected collected;
        QVERIFY(kt::record::replaySession(
            store.database(), visitOf(store.database(), QStringLiteral("KT4400R-TH, V2.1")),
            collected));
        QCOMPARE(collected.exchanges.size(), std::size_t{1});
        const auto* readings = std::get_if<std::vector<kt::exchange::RegisterReading>>(
            &collected.exchanges[0].payload);
        QVERIFY(readings != nullptr);
        QCOMPARE(readings->size(), std::size_t{2});
        QCOMPARE(readings->at(0).value, 1.0);
        QCOMPARE(readings->at(0).text, QStringLiteral("100.00"));
    }

    // A span of the session, whichever instrument: the exchanges sent in it, in order, found
    // by their time in a record that holds earlier sessions too.
    void aSpanOfTheSessionComesBack() {
        RecordedSession session(200);
        {
            // A later session of the same instrument in the same file.
            kt::record::RecordStore store;
            store.open(session.path);
            kt::record::Recorder later(store, {QDateTime::currentMSecsSinceEpoch() + 1000, 28800,
                                               QStringLiteral("李工"), QStringLiteral("1.0.0")});
            later.exchangeEnded(session.feed.read());
            store.commitNow();
        }
        kt::record::RecordStore store;
        store.open(session.path);
        QSqlQuery ofVisit(store.database());
        ofVisit.prepare(QStringLiteral("SELECT session_id FROM visit WHERE id = ?"));
        ofVisit.addBindValue(visitOf(store.database(), QStringLiteral("KT4400R-TH, V2.1")));
        QVERIFY(ofVisit.exec() && ofVisit.next());
        const qint64 sessionId = ofVisit.value(0).toLongLong();
        // The 200 later polls end 50 ms before the feed's clock; the one after them is the
        // later session's.
        const qint64 end = millisecondsOf(session.feed.now) - 50;
        // In parts of four, each after the one before.
        Collected collected;
        std::vector<std::size_t> parts;
        for (qint64 after = -1;;) {
            const auto part = kt::record::replaySpan(store.database(), sessionId, end - 150 * 50,
                                                     end - 140 * 50, collected, 4, after);
            QVERIFY(part.has_value());
            parts.push_back(part->handed);
            after = part->lastSeq;
            if (part->complete) {
                break;
            }
        }
        QCOMPARE(parts, (std::vector<std::size_t>{4, 4, 2}));
        QCOMPARE(collected.exchanges.size(), std::size_t{10});
        for (std::size_t index = 0; index < collected.exchanges.size(); ++index) {
            const Ended& ended = collected.exchanges[index];
            QCOMPARE(millisecondsOf(ended.request.sentAt),
                     end - 150 * 50 + static_cast<qint64>(index) * 50);
            QCOMPARE(ended.request.purpose, Purpose::Poll);
            QCOMPARE(ended.request.device, QStringLiteral("/dev/pts/77"));
            const auto* readings =
                std::get_if<std::vector<kt::exchange::RegisterReading>>(&ended.payload);
            QVERIFY(readings != nullptr);
            QCOMPARE(readings->at(0).value, 25.0);
        }
        // The whole session, the other instrument's poll and the writes included; not the
        // later session's read.
        Collected whole;
        QCOMPARE(kt::record::replaySpan(store.database(), sessionId, 0, end + 60'000, whole, 1000)
                     ->handed,
                 session.sent.size() + 1 + 200);
        QCOMPARE(
            kt::record::replaySpan(store.database(), sessionId, end + 1, end + 60'000, whole, 1000)
                ->handed,
            std::size_t{0});
    }

    void thePartsFollowOneAnother() {
        RecordedSession session;
        kt::record::RecordStore store;
        store.open(session.path);
        const qint64 visit = visitOf(store.database(), QStringLiteral("KT4400R-TH, V2.1"));
        Collected collected;
        qint64 after = -1;
        std::vector<std::size_t> sizes;
        for (bool complete = false; !complete && sizes.size() < 10;) {
            const auto part =
                kt::record::replaySession(store.database(), visit, collected, after, 2);
            QVERIFY(part.has_value());
            sizes.push_back(part->handed);
            after = part->lastSeq;
            complete = part->complete;
        }
        QCOMPARE(sizes, (std::vector<std::size_t>{2, 2, 1}));
        QCOMPARE(collected.exchanges.size(), session.sent.size());
        for (std::size_t index = 0; index < session.sent.size(); ++index) {
            QCOMPARE(collected.exchanges[index].request.id, session.sent[index].request.id);
        }
    }

    void anUnknownSessionIsNoneAndNothingIsHanded() {
        RecordedSession session;
        kt::record::RecordStore store;
        store.open(session.path);
        Collected collected;
        QCOMPARE(kt::record::replaySession(store.database(), 999, collected), std::nullopt);
        QVERIFY(collected.exchanges.empty());
    }

    // The whole program recording to the file: the record tab's button shows the chosen
    // session, longer than a part, in the trend tab, brought up, with the recorded values and
    // no value for the failed reads.
    void theRecordTabShowsASessionInTheTrend() {
        const int laterPolls = kt::record::kReplayPartSize + 100;
        RecordedSession session(laterPolls);
        RecordingSink messages;
        kt::Program program(&messages);
        program.recordTo(session.path);
        kt::record::RecordView& recordView = program.recordView();
        recordView.refresh();
        QTableWidget* instruments = recordView.instrumentList();
        for (int row = 0; row < instruments->rowCount(); ++row) {
            if (instruments->item(row, 0)->text() == QStringLiteral("KT4400R-TH, V2.1")) {
                instruments->setCurrentCell(row, 0);
            }
        }
        QCOMPARE(recordView.sessionList()->count(), 1);
        QVERIFY(recordView.trendButton()->isEnabled());
        QTest::mouseClick(recordView.trendButton(), Qt::LeftButton);

        QVERIFY(program.analysis().isVisible());
        QCOMPARE(program.analysis().tabs()->currentIndex(), program.trendTab());
        auto* trend =
            qobject_cast<kt::trend::TrendView*>(program.analysis().tabs()->currentWidget());
        QVERIFY(trend != nullptr);
        QVERIFY(trend->showingEarlierSession());
        QVERIFY(trend->findChild<QLabel*>(QStringLiteral("trendSessionTitle"))
                    ->text()
                    .contains(QStringLiteral("KT4400R-TH, V2.1")));
        // The two reads before the polls, and the polls.
        const std::size_t readsWithValues = 2 + std::size_t(laterPolls);
        QTRY_VERIFY_WITH_TIMEOUT(
            (trend->redrawNow(), trend->figuresInView(0).count == readsWithValues), 5000);
        const kt::trend::SpanStatistics temperature = trend->figuresInView(0);
        // The failed reads are no value (never a 0).
        QCOMPARE(temperature.minimum, double(23.45f));
        QCOMPARE(temperature.maximum, 25.0);
        QCOMPARE(temperature.last, 25.0);
    }

    // The record closes between two parts (as when its file is moved aside): the trend keeps
    // what was read and says that the rest could not be.
    void aSessionThatCannotBeReadWholeSaysSo() {
        RecordedSession session(kt::record::kReplayPartSize + 100);
        RecordingSink messages;
        kt::Program program(&messages);
        program.recordTo(session.path);
        kt::record::RecordView& recordView = program.recordView();
        recordView.refresh();
        QTableWidget* instruments = recordView.instrumentList();
        for (int row = 0; row < instruments->rowCount(); ++row) {
            if (instruments->item(row, 0)->text() == QStringLiteral("KT4400R-TH, V2.1")) {
                instruments->setCurrentCell(row, 0);
            }
        }
        QTest::mouseClick(recordView.trendButton(), Qt::LeftButton);
        auto* trend =
            qobject_cast<kt::trend::TrendView*>(program.analysis().tabs()->currentWidget());
        QVERIFY(trend != nullptr);
        auto* title = trend->findChild<QLabel*>(QStringLiteral("trendSessionTitle"));
        QVERIFY(!title->text().contains(QStringLiteral("没能读完")));
        // The first part was read at once; the next one finds the record closed.
        program.recordStore().disable(QStringLiteral("closed"));
        QTRY_VERIFY(title->text().contains(QStringLiteral("没能读完")));
        QVERIFY2(title->text().contains(QStringLiteral("KT4400R-TH, V2.1")),
                 qPrintable(title->text()));
        trend->redrawNow();
        QVERIFY(trend->figuresInView(0).count > 0);
        QVERIFY(trend->figuresInView(0).count < std::size_t(kt::record::kReplayPartSize));
    }
};

QTEST_MAIN(TestSessionReplay)
#include "tst_session_replay.moc"
