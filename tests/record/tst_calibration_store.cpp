// Calibrations in the record's file: a run read back as it was stored, report numbers, the
// link to the instrument and session the record knows, pruning, a locked file, and a file of
// the previous schema.
#include "calibration_fixture.h"
#include "commissioning_fixture.h"
#include "second_connection.h"

#include "record/calibration_store.h"
#include "record/record_schema.h"
#include "record/record_store.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kt::calibration;
using kt::record::CalibrationRecord;
using kt::record::RecordStore;

// QTest can carry a CalibrationRun in a data column and hand it to QFETCH only once its type is
// declared to the meta-type system. The macro specialises a Qt template, so it has to stand at
// global scope and before the first addColumn.
Q_DECLARE_METATYPE(kt::calibration::CalibrationRun)

namespace {

// A QCOMPARE that fails returns from this helper alone, not from the test function. Callers
// therefore ask QTest::currentTestFailed() after each call and return themselves.
void compareComparisons(const std::optional<Comparison>& got,
                        const std::optional<Comparison>& want) {
    // Presence is compared first: once this line passes, a present `want` means a present `got`,
    // so the dereferences below are defined. Two absent comparisons count as equal.
    QCOMPARE(got.has_value(), want.has_value());
    if (want) {
        QCOMPARE(got->reference, want->reference);
        QCOMPARE(got->reading, want->reading);
        QCOMPARE(got->error, want->error);
        QCOMPARE(got->verdict, want->verdict);
        QCOMPARE(got->settled, want->settled);
    }
}

// Every fact of the run and of its one instrument `want` as the record gave them back.
void compareRecord(const CalibrationRecord& got, const CalibrationRun& run,
                   const InstrumentResult& want) {
    // `run` is the whole run as it was handed in, `back` the run rebuilt for a single report. The
    // facts of the run are compared with `run`, those of the instrument with `want`.
    const CalibrationRun& back = got.run;
    QCOMPARE(back.startedAtMs, run.startedAtMs);
    QCOMPARE(back.endedAtMs, run.endedAtMs);
    QCOMPARE(back.utcOffsetSeconds, run.utcOffsetSeconds);
    QCOMPARE(back.operatorName, run.operatorName);
    QCOMPARE(back.device, run.device);
    QCOMPARE(back.comNumber, run.comNumber);
    QCOMPARE(back.baud, run.baud);
    QCOMPARE(back.reference.station, run.reference.station);
    QCOMPARE(back.reference.stationDeviceInfo, run.reference.stationDeviceInfo);
    QCOMPARE(back.standard.name, run.standard.name);
    QCOMPARE(back.standard.serialNumber, run.standard.serialNumber);
    QCOMPARE(back.standard.certificateNumber, run.standard.certificateNumber);
    QCOMPARE(back.standard.dueDate, run.standard.dueDate);
    QCOMPARE(back.standard.pastDue, run.standard.pastDue);
    QCOMPARE(back.settleSeconds, run.settleSeconds);
    QCOMPARE(back.adjusted, run.adjusted);
    QCOMPARE(back.aborted, run.aborted);
    // Tolerances and typed reference values are kept per quantity, so both arrays are walked by
    // the same index. A shifted or swapped quantity shows here even if the set of values is the
    // same.
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        QCOMPARE(back.rule.tolerances[q], run.rule.tolerances[q]);
        QCOMPARE(back.reference.typed[q], run.reference.typed[q]);
    }
    // A record read by its report number carries exactly one instrument, even if the run had
    // several. The list of the stored run is therefore not compared as a whole.
    QCOMPARE(back.instruments.size(), std::size_t{1});
    const InstrumentResult& instrument = got.instrument();
    QCOMPARE(instrument.station, want.station);
    QCOMPARE(instrument.deviceInfo, want.deviceInfo);
    QCOMPARE(instrument.name, want.name);
    QCOMPARE(instrument.answered, want.answered);
    QCOMPARE(instrument.scalingFactorAsFound, want.scalingFactorAsFound);
    QCOMPARE(instrument.scalingFactorAsLeft, want.scalingFactorAsLeft);
    QCOMPARE(instrument.verdict, want.verdict);
    // The loop below runs to the size of `want` and indexes both lists with it, so the sizes must
    // be known to be equal before it starts.
    QCOMPARE(instrument.readings.size(), want.readings.size());
    for (std::size_t r = 0; r < want.readings.size(); ++r) {
        const ReadingResult& a = instrument.readings[r];
        const ReadingResult& b = want.readings[r];
        QCOMPARE(a.quantity, b.quantity);
        // asFound is a plain Comparison and converts to a filled optional here, which lets one
        // helper serve both sides. asLeft is an optional itself and may be absent on both sides.
        compareComparisons(a.asFound, b.asFound);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(a.correction.before, b.correction.before);
        QCOMPARE(a.correction.proposed, b.correction.proposed);
        QCOMPARE(a.correction.written, b.correction.written);
        QCOMPARE(a.correction.confirmed, b.correction.confirmed);
        QCOMPARE(a.correction.refusal, b.correction.refusal);
        QCOMPARE(a.correctionAfter, b.correctionAfter);
        compareComparisons(a.asLeft, b.asLeft);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(a.errorGrew, b.errorGrew);
    }
}

// Members are built in the order they are declared and destroyed in reverse. The folder must exist
// before the path is derived from it, and the store must be gone before the folder and the file in
// it are removed, so the order of the three fields matters.
struct OpenRecord {
    OpenRecord() : path(folder.filePath(QStringLiteral("record.sqlite"))) { store.open(path); }
    // Gives the report numbers of the stored run. An empty list has two meanings: the run could
    // not be stored, which also prints a warning, or it was aborted and got no numbers. A test
    // that has to tell these apart calls storeCalibration itself and looks at the optional.
    std::vector<QString> keep(const CalibrationRun& run, std::optional<qint64> session = {}) {
        // A QSqlDatabase is a handle, so this copy works on the store's own connection and opens
        // no new one.
        QSqlDatabase database = store.database();
        QString error;
        auto numbers = kt::record::storeCalibration(database, run, session, &error);
        if (!numbers) {
            qWarning("not stored: %s", qPrintable(error));
            return {};
        }
        return *numbers;
    }
    QTemporaryDir folder;
    QString path;
    RecordStore store;
};

} // namespace

class TestCalibrationStore : public QObject {
    Q_OBJECT

private slots:
    void aRunIsReadBackAsItWasStored_data() {
        QTest::addColumn<CalibrationRun>("run");
        QTest::newRow("reference station, adjusted") << calibration_fixture::run();
        CalibrationRun typed = calibration_fixture::run();
        // The station and its device information are cleared together with the typed values being
        // set, so that this row describes a reference that came from the operator alone.
        typed.reference.station.reset();
        typed.reference.stationDeviceInfo.clear();
        typed.reference.typed = calibration_fixture::kReference;
        typed.standard.pastDue = false;
        // A default QDate is null. It has to come back null and not as some first day of a
        // calendar.
        typed.standard.dueDate = QDate();
        QTest::newRow("typed reference, no due date") << typed;
        CalibrationRun checked = calibration_fixture::run();
        checked.adjusted = false;
        for (InstrumentResult& instrument : checked.instruments) {
            // The checked-only row empties each optional of the as-left side and of the
            // correction. They must be read back as absent: a zero in their place would look like
            // a measured or written value of 0.
            instrument.scalingFactorAsLeft.reset();
            for (ReadingResult& reading : instrument.readings) {
                reading.asLeft.reset();
                reading.correction.proposed.reset();
                reading.correction.written.reset();
                reading.correction.confirmed = false;
                reading.correctionAfter.reset();
            }
        }
        QTest::newRow("checked only") << checked;
        // A reprint says what the first print said: that these readings did not settle.
        CalibrationRun unsettled = calibration_fixture::run();
        // The two flags are cleared on different sides and in different instruments: as-found in
        // the second reading of the first, as-left in the fourth reading of the second. A flag
        // stored for the wrong side, reading or instrument makes the comparison fail. The arrow on
        // asLeft needs a value there, which the fixture has to provide.
        unsettled.instruments[0].readings[1].asFound.settled = false;
        unsettled.instruments[1].readings[3].asLeft->settled = false;
        QTest::newRow("not settled") << unsettled;
    }

    void aRunIsReadBackAsItWasStored() {
        QFETCH(CalibrationRun, run);
        OpenRecord record;
        const auto numbers = record.keep(run);
        // There is one number per instrument, in the order of the run's instruments. The loop
        // relies on this when it pairs numbers[i] with run.instruments[i].
        QCOMPARE(numbers.size(), run.instruments.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const auto back = kt::record::readCalibration(record.store.database(), numbers[i]);
            QVERIFY2(back, qPrintable(numbers[i]));
            QCOMPARE(back->reportNumber, numbers[i]);
            // Only an instrument that answered is linked to an entry of the instrument table. One
            // that stayed silent still has its report, but without an instrument id.
            QCOMPARE(back->instrumentId.has_value(), run.instruments[i].answered);
            compareRecord(*back, run, run.instruments[i]);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        // The list holds one row per instrument, not per run. Whether the standard was past due is
        // a fact of the run, so looking at the first row is enough.
        const auto listed = kt::record::calibrations(record.store.database());
        QCOMPARE(listed.size(), run.instruments.size());
        QCOMPARE(listed.front().standardPastDue, run.standard.pastDue);
        // The record started empty and the run took only a few numbers, so this one was never
        // given. Asking for it yields an empty result and not a default record.
        QVERIFY(!kt::record::readCalibration(record.store.database(),
                                             QStringLiteral("KT-2027-999999")));
    }

    void reportNumbersAreUniqueAndCountOnWithinTheYear() {
        OpenRecord record;
        const auto first = record.keep(calibration_fixture::run());
        // The same run stored again is not taken for a duplicate: it gets rows and numbers of its
        // own.
        const auto second = record.keep(calibration_fixture::run());
        // 00:10 on 1 January at +08:00 is still 2026 in UTC: the operator's year counts.
        const auto newYear = record.keep(
            calibration_fixture::run(QDateTime(QDate(2027, 1, 1), QTime(0, 10), QTimeZone(28800))));
        // This run is stored last but belongs to 2026, and 23:50 at +08:00 is 15:50 UTC on the
        // same day. Its numbers start at 000001 although 2027 has already reached 000009, so each
        // year has its own count, whatever the order of storing.
        const auto lastYear = record.keep(calibration_fixture::run(
            QDateTime(QDate(2026, 12, 31), QTime(23, 50), QTimeZone(28800))));
        // The fixture run has three instruments, so four runs take twelve numbers: 1 to 3, 4 to 6
        // and 7 to 9 in 2027, then 1 to 3 in 2026.
        const std::vector<QString> want = {
            QStringLiteral("KT-2027-000001"), QStringLiteral("KT-2027-000002"),
            QStringLiteral("KT-2027-000003"), QStringLiteral("KT-2027-000004"),
            QStringLiteral("KT-2027-000005"), QStringLiteral("KT-2027-000006"),
            QStringLiteral("KT-2027-000007"), QStringLiteral("KT-2027-000008"),
            QStringLiteral("KT-2027-000009"), QStringLiteral("KT-2026-000001"),
            QStringLiteral("KT-2026-000002"), QStringLiteral("KT-2026-000003")};
        QStringList got;
        for (const auto* numbers : {&first, &second, &newYear, &lastYear}) {
            got += QStringList(numbers->begin(), numbers->end());
        }
        // Both sides are turned into a QStringList because QCOMPARE then names the first index
        // that differs.
        QCOMPARE(got, QStringList(want.begin(), want.end()));
        // A separate connection sees only what has been committed to the file, so the count below
        // is of stored rows and not of an open transaction.
        SecondConnection look(record.path);
        QCOMPARE(look.value(QStringLiteral("SELECT count(DISTINCT report_number) FROM calibration"))
                     .toInt(),
                 12);
    }

    void aCalibrationBelongsToTheInstrumentAndSessionTheRecordKnows() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        Commissioning::write(path); // KT4400R-TH, V2.1 at station 1
        RecordStore store;
        store.open(path);
        const qint64 known =
            SecondConnection(path)
                .value(QStringLiteral(
                    "SELECT id FROM instrument WHERE device_info = 'KT4400R-TH, V2.1'"))
                .toLongLong();
        // A query without a row would convert to 0, so this stops the test before it goes on with
        // an id that belongs to no instrument.
        QVERIFY(known > 0);
        // The record's name is set here and the run's own name is cleared further down. The
        // certificate can then take its name only from the record.
        QVERIFY(store.nameInstrument(known, QStringLiteral("三号车间")));
        kt::record::Recorder recorder(store, {QDateTime::currentMSecsSinceEpoch(), 28800,
                                              QStringLiteral("王工"), QStringLiteral("1.0.0")});
        ExchangeFeed feed;
        // The exchange carries the same device information that the run is given below, so the
        // session and the calibration speak of one instrument.
        recorder.exchangeEnded(feed.deviceInfo(QStringLiteral("KT4400R-TH, V2.1")));

        CalibrationRun run = calibration_fixture::run();
        // With one instrument left there is one report number, and numbers->front() is the whole
        // result.
        run.instruments.resize(1);
        run.instruments.front().deviceInfo = QStringLiteral("KT4400R-TH, V2.1");
        run.instruments.front().name.clear();
        QString error;
        // recordCalibration takes the store and no session id, unlike storeCalibration, which is
        // told the session. The link it sets is compared below with the session the store itself
        // reports.
        const auto numbers = kt::record::recordCalibration(store, run, &error);
        QVERIFY2(numbers, qPrintable(error));
        QVERIFY(store.sessionId());

        const auto back = kt::record::readCalibration(store.database(), numbers->front());
        QVERIFY(back);
        QCOMPARE(back->instrumentId, std::optional<qint64>(known));
        QCOMPARE(back->sessionId, store.sessionId());
        QCOMPARE(back->instrument().name, QStringLiteral("三号车间"));
        // Still a single entry: the calibration used the one that commissioning had made, found by
        // its device information, and added none.
        QCOMPARE(SecondConnection(path).count(QStringLiteral("instrument")), 1);

        // Joined to another entry, it is listed with that one.
        const qint64 other =
            SecondConnection(path)
                .value(QStringLiteral("INSERT INTO instrument(identity) VALUES('port:COM9/9')"
                                      " RETURNING id"))
                .toLongLong();
        QVERIFY(other > 0);
        // After the join the calibration linked to `known` is found by asking for `other`, so the
        // first argument is the entry the joined ones are listed under.
        QVERIFY(store.joinInstruments(other, known));
        const auto listed = kt::record::calibrations(store.database(), other);
        QCOMPARE(listed.size(), std::size_t{1});
        QCOMPARE(listed.front().reportNumber, numbers->front());
        // No entry has the id after the newest one. An empty list here shows that the filter is
        // applied, since the record does hold a calibration.
        QVERIFY(kt::record::calibrations(store.database(), other + 1).empty());
    }

    void aCalibratedInstrumentOutlivesPruningItsSession() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        Commissioning::write(path, 40); // plain polling of station 7 on COM1, 40 days ago
        RecordStore store;
        store.open(path);
        // The lowest id is the polling session, the one old enough to be pruned. It is remembered
        // now because the last check asks for it after it is gone.
        const qint64 session = SecondConnection(path)
                                   .value(QStringLiteral("SELECT min(id) FROM session"))
                                   .toLongLong();
        CalibrationRun run = calibration_fixture::run();
        // Without device information the instrument is identified by port and station. COM number
        // 1 and station 7 give port:COM1/7, the identity of the instrument that was polled.
        run.comNumber = 1;
        run.instruments.resize(1);
        run.instruments.front().station = 7;
        run.instruments.front().deviceInfo.clear(); // known by port and station
        QSqlDatabase database = store.database();
        QString error;
        const auto numbers = kt::record::storeCalibration(database, run, session, &error);
        QVERIFY2(numbers, qPrintable(error));

        // The result is the number of sessions removed. Only the polling session of 40 days ago is
        // past the limit of 30 days and without a write, hence 1.
        QCOMPARE(store.prune(30), std::optional<int>(1));
        const auto back = kt::record::readCalibration(store.database(), numbers->front());
        QVERIFY(back);
        // Pruning empties the link to the session but leaves the calibration and its instrument
        // link in place. A report must stay readable after its session has gone.
        QVERIFY(!back->sessionId);
        QVERIFY(back->instrumentId);
        SecondConnection look(path);
        QCOMPARE(look.value(QStringLiteral("SELECT identity FROM instrument WHERE id = %1")
                                .arg(*back->instrumentId))
                     .toString(),
                 QStringLiteral("port:COM1/7"));
        QCOMPARE(
            look.value(QStringLiteral("SELECT count(*) FROM session WHERE id = %1").arg(session))
                .toInt(),
            0);
    }

    // A run that ended before its as-left comparison is kept with what it reached and its
    // reason, gets no report number (and takes none from the runs after it), and is listed.
    void anAbortedRunKeepsWhatItReachedWithoutANumber_data() {
        QTest::addColumn<CalibrationRun>("run");
        QTest::addColumn<int>("readings"); // the readings kept of the first instrument
        CalibrationRun stopped = calibration_fixture::run();
        stopped.aborted = AbortReason::Terminated;
        for (InstrumentResult& instrument : stopped.instruments) {
            for (ReadingResult& reading : instrument.readings) {
                reading.asLeft.reset();
                reading.correctionAfter.reset();
            }
        }
        // Stopped after the first write: its echo checked, its read-back not seen.
        ReadingResult& written = stopped.instruments[0].readings[0];
        // Echoed and confirmed are separate facts: the echo answers the write itself, the
        // confirmation needs the value read back. This is the state between the two.
        written.correction.echoed = true;
        written.correction.confirmed = false;
        // Counting starts at 1 so that reading 0 keeps the single write this instrument received
        // before the stop.
        for (std::size_t r = 1; r < kQuantityCount; ++r) {
            stopped.instruments[0].readings[r].correction.written.reset();
            stopped.instruments[0].readings[r].correction.confirmed = false;
        }
        // QTest wants a streamed value to have exactly the type of its column, so kQuantityCount
        // has to stay an int for this row.
        QTest::newRow("ended by a signal after a write") << stopped << kQuantityCount;
        CalibrationRun silent = calibration_fixture::run();
        silent.aborted = AbortReason::ReferenceSilent;
        for (InstrumentResult& instrument : silent.instruments) {
            // Without any comparison there are no reading rows, yet each instrument still gets its
            // row in the calibration table, as the count in the test requires.
            instrument.readings.clear();
        }
        QTest::newRow("the reference silent before any comparison") << silent << 0;
    }

    void anAbortedRunKeepsWhatItReachedWithoutANumber() {
        QFETCH(CalibrationRun, run);
        QFETCH(int, readings);
        OpenRecord record;
        QSqlDatabase database = record.store.database();
        QString error;
        // The run is stored twice because several rows without a number must be able to stand side
        // by side. SQLite treats NULLs as distinct even in a unique column, which an empty text
        // would not be.
        for (int twice = 0; twice < 2; ++twice) {
            const auto numbers = kt::record::storeCalibration(database, run, {}, &error);
            // A present but empty list means the run was kept without numbers, while an absent one
            // means it was not kept. Both have to be checked, in this order.
            QVERIFY2(numbers, qPrintable(error));
            QVERIFY(numbers->empty());
        }
        SecondConnection look(record.path);
        QCOMPARE(look.value(QStringLiteral("SELECT count(*) FROM calibration"
                                           " WHERE report_number IS NULL"))
                     .toInt(),
                 2 * int(run.instruments.size()));
        // The file holds the word that recordWord gives for the reason, not the number of the
        // enum. Reordering the enum thus leaves stored files readable, but changing a word does
        // not.
        QCOMPARE(
            look.value(QStringLiteral("SELECT DISTINCT aborted FROM calibration_run")).toString(),
            QString::fromLatin1(recordWord(*run.aborted)));
        QCOMPARE(look.value(QStringLiteral("SELECT count(*) FROM calibration_reading r JOIN"
                                           " calibration c ON c.id = r.calibration_id"
                                           " WHERE c.station = 1"))
                     .toInt(),
                 2 * readings);
        if (readings > 0) {
            // In SQL, joining text with NULL gives NULL, so the expected text also proves that all
            // four columns are filled. A written value of -0.72 with echo 1 and confirmed 0 is the
            // write that was answered and never read back.
            QCOMPARE(
                look.value(QStringLiteral("SELECT correction_before || '>' || correction_written ||"
                                          " ' echo ' || correction_echoed || ' confirmed ' ||"
                                          " correction_confirmed FROM calibration_reading r JOIN"
                                          " calibration c ON c.id = r.calibration_id WHERE"
                                          " c.station = 1 AND r.quantity = 'temperature'"))
                    .toString(),
                QStringLiteral("0.1>-0.72 echo 1 confirmed 0"));
        }
        const auto listed = kt::record::calibrations(database);
        // Runs without a number are listed as well, one row per instrument and run. Their number
        // comes back empty, and QCOMPARE takes a null and an empty QString as equal.
        QCOMPARE(listed.size(), 2 * run.instruments.size());
        QCOMPARE(listed.front().aborted, run.aborted);
        QCOMPARE(listed.front().reportNumber, QString());
        // The numbers go on from the last run that got one.
        QCOMPARE(record.keep(calibration_fixture::run()).front(), QStringLiteral("KT-2027-000001"));
    }

    // The file of the step before aborted runs: its calibrations keep their numbers and rows,
    // settled as they were printed, and aborted runs can be added beside them.
    void aFileBeforeAbortedRunsKeepsItsCalibrations() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        {
            // The inner scope ends this connection before the store opens the same file and
            // upgrades it.
            SecondConnection old(path);
            QSqlDatabase database = old.database();
            QString error;
            // The third argument stops the migration one version early, which leaves a file
            // without the columns for aborted runs.
            QVERIFY2(kt::record::migrate(database, &error, kt::record::schemaVersion() - 1),
                     qPrintable(error));
            // The rows are written in plain SQL because storeCalibration writes the current
            // schema, which this file does not have yet. The start is 09:30 on 1 January 2027 at
            // +08:00, so the run belongs to the year in its report number.
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO calibration_run(id, started_at, ended_at, utc_offset, operator,"
                " device, com, baud, reference_device_info, standard_name, standard_serial,"
                " standard_certificate, standard_due, standard_past_due, decision_rule,"
                " settle_seconds, adjusted) VALUES(1, 1798767000000, 1798767432000, 28800, '王工',"
                " '/dev/ttyUSB0', 3, 9600, '', '', '', '', '', 0, 'simple', 10, 1)")));
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO calibration(id, run_id, report_number, station, device_info,"
                " instrument_name, answered, verdict) VALUES(1, 1, 'KT-2027-000007', 1,"
                " 'KT4400R-001', '', 1, 'pass')")));
            // The errors are reading minus reference: 23.9 - 23.5 = 0.4 as found and 23.6 - 23.5 =
            // 0.1 as left. No column says whether the readings settled, since this schema has
            // none.
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO calibration_reading(calibration_id, quantity, found_reference,"
                " found_reading, found_error, found_verdict, correction_before,"
                " correction_confirmed, correction_refusal, left_reference, left_reading,"
                " left_error, left_verdict, error_grew) VALUES(1, 'temperature', 23.5, 23.9, 0.4,"
                " 'pass', 0, 0, '', 23.5, 23.6, 0.1, 'pass', 0)")));
        }
        RecordStore store;
        store.open(path);
        QVERIFY2(store.recording(), qPrintable(store.status()));
        const auto back =
            kt::record::readCalibration(store.database(), QStringLiteral("KT-2027-000007"));
        QVERIFY(back);
        // An upgraded run must come back with no reason at all. Any value in its place would turn
        // a finished calibration into an aborted one.
        QVERIFY(!back->run.aborted);
        QCOMPARE(back->instrument().readings.size(), std::size_t{1});
        QVERIFY(back->instrument().readings[0].asFound.settled);
        QVERIFY(back->instrument().readings[0].asLeft->settled);
        CalibrationRun aborted = calibration_fixture::run();
        aborted.aborted = AbortReason::Stopped;
        QSqlDatabase database = store.database();
        QString error;
        // Two aborted runs in a row go in before a finished one. They show that the upgraded table
        // accepts rows without a number repeatedly, and that they do not move the count.
        QVERIFY2(kt::record::storeCalibration(database, aborted, {}, &error), qPrintable(error));
        QVERIFY2(kt::record::storeCalibration(database, aborted, {}, &error), qPrintable(error));
        const auto numbers =
            kt::record::storeCalibration(database, calibration_fixture::run(), {}, &error);
        QVERIFY2(numbers, qPrintable(error));
        // The old file ended at 000007 and the aborted runs took nothing, so the next finished run
        // of that year gets 000008.
        QCOMPARE(numbers->front(), QStringLiteral("KT-2027-000008"));
        // A calibrated instrument is still kept from deletion.
        SecondConnection look(path);
        // SQLite drops a table's triggers and indexes together with the table. An upgrade that
        // rebuilds a table has to create them again, and if it did not, this name would be missing
        // from sqlite_master.
        QCOMPARE(look.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE"
                                           " name = 'calibrated_instrument_kept'"))
                     .toInt(),
                 1);
    }

    void aLockedRecordKeepsNothingAndGivesNoNumber() {
        OpenRecord record;
        SecondConnection other(record.path);
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. The
        // store can still have the file open, but it cannot write to it.
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QSqlDatabase database = record.store.database();
        QString error;
        // The flag starts false, so a true value below can only have come from the call.
        bool locked = false;
        QVERIFY(!kt::record::storeCalibration(database, calibration_fixture::run(), {}, &error,
                                              &locked));
        QVERIFY(!error.isEmpty());
        // Said as a lock, so that the run is kept again once the file is free.
        QVERIFY(locked);
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        // Counted after the rollback, this shows that the refused attempt left no row behind.
        QCOMPARE(other.count(QStringLiteral("calibration_run")), 0);
        // The first number is still free: a run that could not be stored does not use one up, so
        // no gap appears in the reports.
        QCOMPARE(record.keep(calibration_fixture::run()).front(), QStringLiteral("KT-2027-000001"));
    }

    void aFileOfThePreviousSchemaTakesCalibrationsKeepingItsRows() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record.sqlite"));
        {
            SecondConnection old(path);
            QSqlDatabase database = old.database();
            QString error;
            // The version before calibrations were kept.
            QVERIFY2(kt::record::migrate(database, &error, 3), qPrintable(error));
            QVERIFY(old.exec(QStringLiteral(
                "INSERT INTO session(id, started_at, utc_offset, operator, tool_version)"
                " VALUES(1, 1767225600000, 28800, '李工', '0.9.0')")));
            // The id is 5 and not 1, so that a link to 5 later on can only mean that this row was
            // found, and not that a new entry was made.
            QVERIFY(old.exec(QStringLiteral("INSERT INTO instrument(id, identity, device_info,"
                                            " com, station, name) VALUES(5, 'info:KT4400R-001',"
                                            " 'KT4400R-001', 3, 1, '旧名')")));
            // The query has to fail here. It proves that the file has no calibration table yet and
            // that the upgrade below has something to do.
            QVERIFY(!old.exec(QStringLiteral("SELECT count(*) FROM calibration")));
        }
        RecordStore store;
        store.open(path);
        QVERIFY2(store.recording(), qPrintable(store.status()));
        SecondConnection look(path);
        // SQLite keeps user_version in the header of the file, and the migration records there how
        // far it got.
        QCOMPARE(look.value(QStringLiteral("PRAGMA user_version")).toInt(),
                 kt::record::schemaVersion());
        QCOMPARE(look.value(QStringLiteral("SELECT operator FROM session WHERE id = 1")).toString(),
                 QStringLiteral("李工"));

        QSqlDatabase database = store.database();
        QString error;
        const auto numbers =
            kt::record::storeCalibration(database, calibration_fixture::run(), 1, &error);
        QVERIFY2(numbers, qPrintable(error));
        const auto back = kt::record::readCalibration(store.database(), numbers->front());
        QVERIFY(back);
        // The instrument is recognised by the device information already in the file, so its
        // history before and after the upgrade stays under one entry.
        QCOMPARE(back->instrumentId, std::optional<qint64>(5));
        QCOMPARE(back->sessionId, std::optional<qint64>(1));
        // The run named the instrument: its name stands on the certificate.
        QCOMPARE(back->instrument().name, QStringLiteral("一号库房"));
    }
};

// The guiless main starts a QCoreApplication only, so the test runs without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCalibrationStore)
#include "tst_calibration_store.moc"
