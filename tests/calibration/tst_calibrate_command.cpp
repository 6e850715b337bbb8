// kt4400r-tool --calibrate, the real program against the virtual instrument's climate chamber
// on a pseudo-terminal: instruments with sensor errors against a reference station or typed
// values, a correction beyond its range, one applied the other way, and the command line's
// mistakes.

#include "headless_run.h"
#include "record/calibration_store.h"
#include "sim_process.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Runs the tool as a child process against a simulated instrument and judges it from outside: by
// its CSV on stdout, its messages on stderr, its exit status and the files it leaves. The
// table-driven tests take the simulator's options or the tool's arguments from their rows, while
// the others set up one situation each. Where a reference station is used it is station 9, which
// must be simulated beside the instruments unless its silence is the point. Exit status 0 stands
// for a passed run, 1 for one that failed or was aborted, and 2 for one refused before it began.
// Tests that look into the record open it over a connection of their own.
class TstCalibrateCommand : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a test's table by the _data suffix and runs the test once for each row, so the
    // two names must change together.
    void calibrates_data();
    void calibrates();
    void keepsTheRun_data();
    void keepsTheRun();
    void failsOnOneLine_data();
    void failsOnOneLine();
    void silentReferenceAborts();
    void implausibleReferenceWritesNothing();
    void endedBySigtermTellsItsWrites();
    void aRecordHeldByAnotherToolIsWaitedFor();
};

namespace {

// Two settling phases of two seconds and the writes take a few seconds; this is far more.
constexpr int kRunLimitMs = 60000;
// Goes in front of a row's own arguments in calibrates(), so a row that needs another settling
// time gives its own --settle after this one.
const QStringList kShortSettle{"--settle", "2"};
const QString kHeader =
    QStringLiteral("station,device_info,reading,reference,as_found,as_found_error,as_found_verdict,"
                   "correction_before,correction_after,as_left,as_left_error,as_left_verdict");

// Waits for the tool to end, so tests that must act while it runs start a QProcess themselves.
// Only keepsTheRun() gives a configHome, because it puts remembered settings there first.
HeadlessRun runTool(const QStringList& arguments, const QString& configHome = {}) {
    return runHeadless(QStringLiteral(KT4400R_TOOL_PATH), arguments, kRunLimitMs, configHome);
}

// The columns a line must show: station, reading, as_found_error, as_found_verdict,
// correction_after, as_left_error, as_left_verdict ("*" for any value).
bool matches(const QStringList& fields, const QStringList& expected) {
    // Positions in kHeader, counted from 0: the expected {"1", "temperature", "0.30", "pass", ...}
    // is held against fields 0, 2, 5 and 6, and so on. An expected line may hold seven entries at
    // most, since columns is indexed by the same i.
    const QList<int> columns{0, 2, 5, 6, 8, 10, 11};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // value() gives an empty string for a field that is not there, so a short line counts as a
        // mismatch instead of reading past the end.
        if (expected[i] != u"*" && fields.value(columns[i]) != expected[i]) {
            return false;
        }
    }
    // An expected line shorter than seven entries is compared only as far as it goes.
    return true;
}

// The certificate's text without white space, as pdftotext gives it.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // waitForFinished() also returns false when pdftotext cannot be started. The empty text then
    // makes the caller's contains() checks fail.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    // Line breaks and gaps in the PDF's layout could split a number or a word, so all white space
    // goes. A text searched for in the result must therefore hold none itself.
    return QString::fromUtf8(process.readAllStandardOutput())
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// The report numbers the record at `path` holds, the latest first.
QStringList recordedNumbers(const QString& path) {
    QStringList numbers;
    {
        // The inner block destroys this handle before removeDatabase() is called; Qt warns of a
        // connection still in use if a handle outlives it.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        database.setDatabaseName(path);
        // A record that cannot be opened yields an empty list, which the callers' comparison with
        // the expected numbers then reports.
        if (database.open()) {
            for (const auto& summary : kt::record::calibrations(database)) {
                // One entry joins number and instrument, for example "KT-2026-000002 KT4400R-002",
                // so a number given to the wrong instrument shows up too.
                numbers << summary.reportNumber + u' ' + summary.deviceInfo;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return numbers;
}

// Pads the sequence to six digits with zeros: in 2026, number(2) is "KT-2026-000002". The year
// comes from the clock at the time of the call.
QString number(int sequence) {
    return QStringLiteral("KT-%1-%2")
        .arg(QDate::currentDate().year())
        .arg(sequence, 6, 10, QLatin1Char('0'));
}

} // namespace

// What --certificates and --record keep of a run: a certificate per instrument named by its
// report number, the same run in the record, and a certificates' folder that cannot be made
// stopping the run before its first request.
void TstCalibrateCommand::keepsTheRun_data() {
    QTest::addColumn<bool>("certificates");
    QTest::addColumn<bool>("record");
    QTest::addColumn<bool>("writable"); // the certificates' folder can be made
    QTest::addColumn<int>("code");
    QTest::newRow("certificates and record") << true << true << true << 0;
    QTest::newRow("certificates without a record") << true << false << true << 0;
    QTest::newRow("record only") << false << true << true << 0;
    // Asks for a record as well, yet expects status 2, the same as for a mistake on the command
    // line.
    QTest::newRow("a folder that cannot be made") << true << true << false << 2;
}

void TstCalibrateCommand::keepsTheRun() {
    QFETCH(bool, certificates);
    QFETCH(bool, record);
    QFETCH(bool, writable);
    QFETCH(int, code);
    SimProcess instrument;
    // Station 2 reads 0.30 too high, which is within the tolerance, so the run still ends with
    // status 0.
    QVERIFY2(
        instrument.start({"--chamber", "--stations", "1,2,9", "--sensor-error", "2:0.30,0,0,0"}),
        qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    // Under a plain file no folder can be made.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    // Opening for writing creates the file, which must exist before the tool tries to make a
    // folder below it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // A path below a plain file fails whatever the user's rights are, whereas a write-protected
    // folder would not stop a test run as root.
    const QString folder = writable ? dir.filePath(QStringLiteral("certificates"))
                                    : blocker.fileName() + QStringLiteral("/certificates");
    const QString database = dir.filePath(QStringLiteral("record.sqlite"));
    QStringList arguments{"--calibrate", instrument.linkPath(), "--stations",
                          "1,2",         "--reference-station", "9"};
    if (certificates) {
        arguments << "--certificates" << folder;
    }
    if (record) {
        arguments << "--record" << database;
    }
    // The standard last entered in the calibration tab, past its due date.
    const QString configHome = dir.filePath(QStringLiteral("config"));
    {
        // The block ends before the tool starts because QSettings writes its pending values to the
        // file at the latest in its destructor. The group and key names must be those the tool
        // reads.
        QSettings remembered(configHome + QStringLiteral("/KT4400R/kt4400r-tool.conf"),
                             QSettings::IniFormat);
        remembered.beginGroup(QStringLiteral("calibration"));
        remembered.setValue(QStringLiteral("standardName"), QStringLiteral("参考温湿度计 RH-9"));
        remembered.setValue(QStringLiteral("standardSerial"), QStringLiteral("SN-4711"));
        remembered.setValue(QStringLiteral("standardDue"), QDate(2026, 6, 30));
    }
    const HeadlessRun run = runTool(arguments + kShortSettle, configHome);
    QCOMPARE(run.code, code);
    if (!writable) {
        // Not even the CSV header may appear, which shows that the run stopped before its output
        // began.
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("cannot write certificates into")),
                 qPrintable(run.err));
        return;
    }
    QCOMPARE(run.out.count(u'\n'), 9); // the header and two instruments' four readings
    if (record) {
        // Station 1 is finished first and gets number 1 of the new record, so the latest-first
        // list begins with station 2.
        QCOMPARE(recordedNumbers(database),
                 (QStringList{number(2) + QStringLiteral(" KT4400R-002"),
                              number(1) + QStringLiteral(" KT4400R-001")}));
    }
    // For a folder that does not exist entryList() is empty, so the row without --certificates
    // passes whether or not a folder was made. Sorting by name puts number 1 first, the reverse of
    // the record's order.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (!certificates) {
        QCOMPARE(files, QStringList());
        return;
    }
    // The numbers start at 1 in the row without --record as well, so certificates are numbered
    // even when no record is kept.
    QCOMPARE(files,
             (QStringList{number(1) + QStringLiteral(".pdf"), number(2) + QStringLiteral(".pdf")}));
    // files[1] is the certificate of station 2; the comparison above has made sure that there are
    // two.
    const QString text = pdfText(QDir(folder).filePath(files[1]));
    QVERIFY2(text.contains(number(2)) && text.contains(QStringLiteral("KT4400R-002")),
             qPrintable(text));
    // The standard's name is remembered with a space before "RH-9", which pdfText() removes, so
    // only the part without a space is looked for. The last text is the note on the certificate
    // that the standard is past its due date.
    QVERIFY2(text.contains(QStringLiteral("RH-9")) && text.contains(QStringLiteral("SN-4711")) &&
                 text.contains(QStringLiteral("已过有效期")),
             qPrintable(text));
}

void TstCalibrateCommand::calibrates_data() {
    QTest::addColumn<QStringList>("sim");
    QTest::addColumn<QStringList>("calibrate"); // after --calibrate DEVICE
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<QStringList>>("lines"); // the columns matches() names, per line
    QTest::addColumn<QString>("said");             // a part of stderr; "" for nothing

    // The four errors of a station come in the order temperature, humidity, illuminance, moisture,
    // the same order as its CSV lines.
    const QStringList errors{"--sensor-error", "1:0.30,-2.00,8,0.50", "--sensor-error",
                             "2:-0.45,2.75,-6,-0.80"};
    // A correction is the error with its sign turned: a reading 0.30 too high gets -0.30 and is
    // left with 0.00. Errors within the tolerance are corrected too, as the "pass" as found on
    // every line shows. Station 9 has no sensor error, which lets the rows expect exact
    // differences.
    QTest::newRow("two instruments against a reference station")
        << QStringList{"--stations", "1,2,9"} + errors
        << QStringList{"--stations", "1,2", "--reference-station", "9"} << 0
        << QList<QStringList>{
               {"1", "temperature", "0.30", "pass", "-0.30", "0.00", "pass"},
               {"1", "humidity", "-2.00", "pass", "2.00", "0.00", "pass"},
               {"1", "illuminance", "8", "pass", "-8", "0", "pass"},
               {"1", "moisture", "0.50", "pass", "-0.50", "0.00", "pass"},
               {"2", "temperature", "-0.45", "pass", "0.45", "0.00", "pass"},
               {"2", "humidity", "2.75", "pass", "-2.75", "0.00", "pass"},
               {"2", "illuminance", "-6", "pass", "6", "0", "pass"},
               {"2", "moisture", "-0.80", "pass", "0.80", "0.00", "pass"},
           }
        << "";
    // Without adjustment nothing is written or read again, so the correction and as-left columns
    // stay empty. The verdict as found then decides: 0.70 fails where 0.45 passed in the row
    // above, and one failed quantity makes the status 1.
    QTest::newRow("as found only, one beyond its tolerance")
        << QStringList{"--stations", "1,9", "--sensor-error", "1:0.70,0,0,0"}
        << QStringList{"--stations", "1", "--reference-station", "9", "--no-adjust"} << 1
        << QList<QStringList>{
               {"1", "temperature", "0.70", "fail", "", "", ""},
               {"1", "humidity", "0.00", "pass", "", "", ""},
               {"1", "illuminance", "0", "pass", "", "", ""},
               {"1", "moisture", "0.00", "pass", "", "", ""},
           }
        << "";
    // The chamber holds 25.00 ℃, 50.00 %Rh, 500 Lux and 30.00 % within its slow wobble.
    QTest::newRow("typed reference values")
        << QStringList{"--stations", "3", "--sensor-error", "3:1.20,-4.00,-30,2.00"}
        << QStringList{"--stations", "3", "--reference", "25,50,500,30"} << 0
        << QList<QStringList>{
               {"3", "temperature", "*", "fail", "*", "*", "pass"},
               {"3", "humidity", "*", "fail", "*", "*", "pass"},
               {"3", "illuminance", "*", "fail", "*", "*", "pass"},
               {"3", "moisture", "*", "fail", "*", "*", "pass"},
           }
        << "";
    // An error of 12.00 would need -12.00, outside -10.00 to 10.00, so nothing is written: the
    // correction stays at 0.00 and the error as left is the one found. The illuminance error of
    // 1100 goes the same way, and the other two quantities still pass.
    QTest::newRow("an error beyond the correction's range")
        << QStringList{"--stations", "1,9", "--sensor-error", "1:12.00,0,1100,0"}
        << QStringList{"--stations", "1", "--reference-station", "9"} << 1
        << QList<QStringList>{
               {"1", "temperature", "12.00", "fail", "0.00", "12.00", "fail"},
               {"1", "humidity", "0.00", "pass", "0.00", "0.00", "pass"},
               {"1", "illuminance", "1100", "fail", "0", "1100", "fail"},
               {"1", "moisture", "0.00", "pass", "0.00", "0.00", "pass"},
           }
        << "station 1 temperature: 校准值 -12.00 超出范围（值范围为：-10.00到10.00），未写入";
    // Its error grew: the correction as found is written back, and the reading passes as left.
    QTest::newRow("a correction applied the other way")
        << QStringList{"--stations", "1,2,9", "--sensor-error", "2:0.40,0,0,0",
                       "--reversed-correction", "2"}
        << QStringList{"--stations", "1-2", "--reference-station", "9"} << 0
        << QList<QStringList>{
               {"1", "temperature", "0.00", "pass", "0.00", "0.00", "pass"},
               {"1", "humidity", "0.00", "pass", "0.00", "0.00", "pass"},
               {"1", "illuminance", "0", "pass", "0", "0", "pass"},
               {"1", "moisture", "0.00", "pass", "0.00", "0.00", "pass"},
               {"2", "temperature", "0.40", "pass", "0.00", "0.40", "pass"},
               {"2", "humidity", "0.00", "pass", "0.00", "0.00", "pass"},
               {"2", "illuminance", "0", "pass", "0", "0", "pass"},
               {"2", "moisture", "0.00", "pass", "0.00", "0.00", "pass"},
           }
        << "station 2 temperature: 写入 -0.40 后误差变大，修正值已恢复为 0.00";
    // Noise beyond tolerances this tight: the settling gives up after six windows of a second.
    QTest::newRow("readings that do not settle")
        << QStringList{"--stations", "1,9", "--drift"}
        << QStringList{"--stations", "1", "--reference-station", "9", "--tolerance",
                       "0.02,0.02,1,0.02", "--settle", "1"}
        << 1
        << QList<QStringList>{
               {"1", "temperature", "*", "fail", "0.00", "*", "fail"},
               {"1", "humidity", "*", "fail", "0.00", "*", "fail"},
               {"1", "illuminance", "*", "fail", "0", "*", "fail"},
               {"1", "moisture", "*", "fail", "0.00", "*", "fail"},
           }
        << "station 1 temperature: 读数在限定时间内未稳定，不合格";
    // Station 4 is not simulated. It still gets its four lines, with empty values and failed
    // verdicts, and station 1 is calibrated as usual; only a silent reference station ends the
    // whole run.
    QTest::newRow("an instrument that does not answer")
        << QStringList{"--stations", "1,9"}
        << QStringList{"--stations", "1,4", "--reference-station", "9"} << 1
        << QList<QStringList>{
               {"1", "temperature", "0.00", "pass", "0.00", "0.00", "pass"},
               {"1", "humidity", "0.00", "pass", "0.00", "0.00", "pass"},
               {"1", "illuminance", "0", "pass", "0", "0", "pass"},
               {"1", "moisture", "0.00", "pass", "0.00", "0.00", "pass"},
               {"4", "temperature", "", "fail", "", "", "fail"},
               {"4", "humidity", "", "fail", "", "", "fail"},
               {"4", "illuminance", "", "fail", "", "", "fail"},
               {"4", "moisture", "", "fail", "", "", "fail"},
           }
        << "station 4 does not answer";
}

void TstCalibrateCommand::calibrates() {
    QFETCH(QStringList, sim);
    QFETCH(QStringList, calibrate);
    QFETCH(int, code);
    QFETCH(QList<QStringList>, lines);
    QFETCH(QString, said);
    SimProcess instrument;
    // Every row runs in the simulated chamber, so the rows list only the stations and their
    // faults.
    QVERIFY2(instrument.start(QStringList{"--chamber"} + sim), qPrintable(instrument.failure()));

    const HeadlessRun run =
        runTool(QStringList{"--calibrate", instrument.linkPath()} + kShortSettle + calibrate);
    // Text that ends in a line break splits into a last, empty element. Empty output still gives
    // one element, so takeLast() has something to take.
    QStringList out = run.out.split(u'\n');
    QCOMPARE(out.takeLast(), QString()); // the last line's end
    // takeFirst() also removes the header, leaving only data lines in out. The isEmpty() test has
    // to come first because takeFirst() must not be called on an empty list.
    QVERIFY2(!out.isEmpty() && out.takeFirst() == kHeader, qPrintable(run.out + run.err));
    // Must hold before the loop, which indexes out by the positions in lines.
    QCOMPARE(out.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = out[i].split(u',');
        // Checked apart from matches(), which looks at seven columns only and would not notice an
        // extra or missing one elsewhere.
        QCOMPARE(fields.size(), 12);
        QVERIFY2(matches(fields, lines[i]), qPrintable(QStringLiteral("line %1: %2, expected %3")
                                                           .arg(i + 1)
                                                           .arg(out[i], lines[i].join(u','))));
    }
    // A row that expects no message demands a silent stderr, so an unexpected warning fails the
    // test as well.
    if (said.isEmpty()) {
        QCOMPARE(run.err, QString());
    } else {
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
    // Compared last: a failed check leaves the function, so a wrong line is reported with its text
    // before a wrong status can hide it.
    QCOMPARE(run.code, code);
}

void TstCalibrateCommand::failsOnOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // Valid on its own, so in the rows that add it the option under test is the only mistake.
    const QStringList good{"--stations", "1", "--reference-station", "9"};
    // The one row that fails on the device itself. The others name /dev/null, which exists, and
    // expect the message to name the option at fault.
    QTest::newRow("no such device")
        << QStringList{"--calibrate", "/dev/kt4400r-no-such-port"} + good
        << "cannot open /dev/kt4400r-no-such-port";
    QTest::newRow("no stations") << QStringList{"--calibrate", "/dev/null", "--reference-station",
                                                "9"}
                                 << "--stations";
    // The station list names station 1 twice; the four reference values are well formed, so they
    // cannot be the cause.
    QTest::newRow("a bad station list")
        << QStringList{"--calibrate", "/dev/null", "--stations", "1,1", "--reference", "1,2,3,4"}
        << "--stations";
    QTest::newRow("no reference") << QStringList{"--calibrate", "/dev/null", "--stations", "1"}
                                  << "--reference";
    // good already names a reference station, so the typed values make a second reference; exactly
    // one of the two kinds must be given.
    QTest::newRow("two references")
        << QStringList{"--calibrate", "/dev/null", "--reference", "25,50,500,30"} + good
        << "--reference";
    // Station 2 lies inside the range 1-3, so the range has to be expanded before the reference
    // can be compared with it.
    QTest::newRow("the reference among the instruments")
        << QStringList{"--calibrate", "/dev/null", "--stations", "1-3", "--reference-station", "2"}
        << "--reference-station";
    // One value is needed for each of the four quantities, and the moisture is left out here.
    QTest::newRow("three typed values")
        << QStringList{"--calibrate", "/dev/null", "--stations", "1", "--reference", "25,50,500"}
        << "--reference";
    QTest::newRow("a negative tolerance")
        << QStringList{"--calibrate", "/dev/null", "--tolerance", "0.5,-3,10,1"} + good
        << "--tolerance";
    // Together with the row above it fixes the limit: a tolerance must be greater than 0.
    QTest::newRow("a tolerance of 0")
        << QStringList{"--calibrate", "/dev/null", "--tolerance", "0.5,0,10,1"} + good
        << "--tolerance";
    QTest::newRow("no settling window")
        << QStringList{"--calibrate", "/dev/null", "--settle", "0"} + good << "--settle";
    QTest::newRow("baud not offered")
        << QStringList{"--calibrate", "/dev/null", "--baud", "1200"} + good << "--baud";
    QTest::newRow("an unknown adjustment")
        << QStringList{"--calibrate", "/dev/null", "--adjust", "some"} + good << "--adjust";
    // The expected text leaves out the dashes, so the message may show the option's name with or
    // without them.
    QTest::newRow("an unknown option")
        << QStringList{"--calibrate", "/dev/null", "--frobnicate"} + good << "frobnicate";
}

void TstCalibrateCommand::failsOnOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const HeadlessRun run = runTool(arguments);
    // Status 2 sets a refused command line apart from a calibration that ran and failed, which
    // ends with 1.
    QCOMPARE(run.code, 2);
    QCOMPARE(run.out, QString());
    // Counts line breaks, so the message must end with one and must not be followed by a usage
    // text.
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

// A reference station that does not answer ends the run before anything is compared or written:
// no CSV line, one line on stderr, exit status 1.
void TstCalibrateCommand::silentReferenceAborts() {
    SimProcess instrument;
    // Only station 1 is simulated, so requests to station 9 get no answer.
    QVERIFY2(instrument.start({"--chamber", "--stations", "1"}), qPrintable(instrument.failure()));
    const HeadlessRun run = runTool(QStringList{"--calibrate", instrument.linkPath(), "--stations",
                                                "1", "--reference-station", "9"} +
                                    kShortSettle);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QStringLiteral("参考站无应答")), qPrintable(run.err));
    QCOMPARE(run.code, 1);
}

// A typed reference that every instrument misses by more than ten tolerances (50 typed for
// 500 Lux) is refused before anything is written, with the quantity and the values.
void TstCalibrateCommand::implausibleReferenceWritesNothing() {
    SimProcess instrument;
    // The chamber's 25.00, 50.00 and 30.00 agree with three of the typed values, so the
    // illuminance alone, about 450 Lux off on both stations, can cause the refusal.
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,2"}),
             qPrintable(instrument.failure()));
    const HeadlessRun run = runTool(QStringList{"--calibrate", instrument.linkPath(), "--stations",
                                                "1-2", "--reference", "25,50,50,30"} +
                                    kShortSettle);
    QCOMPARE(run.out, QString());
    // The space after 50 is part of the check: without it a message that gave the reference as 500
    // would match too.
    QVERIFY2(run.err.contains(QStringLiteral("implausible")) &&
                 run.err.contains(QStringLiteral("光照度 参考值 50 ")),
             qPrintable(run.err));
    // This is the text that endedBySigtermTellsItsWrites() demands after a write, so its absence
    // here means that the tool reports none.
    QVERIFY2(!run.err.contains(QStringLiteral("corrections changed")), qPrintable(run.err));
    QCOMPARE(run.code, 1);
}

// SIGTERM while the run settles as left, after its writes: the run ends as a stop does, says
// so and which corrections it changed, with their values and confirmations, and exits with 1.
void TstCalibrateCommand::endedBySigtermTellsItsWrites() {
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "2,9", "--sensor-error", "2:0.25,0,0,0"}),
             qPrintable(instrument.failure()));
    QTemporaryDir folder;
    const QString traffic = folder.filePath(QStringLiteral("traffic.csv"));
    const QString database = folder.filePath(QStringLiteral("record.sqlite"));
    // Started directly and not through runTool(), because the signal has to reach the tool while
    // it is running.
    QProcess tool;
    tool.start(QStringLiteral(KT4400R_TOOL_PATH),
               QStringList{"--calibrate", instrument.linkPath(), "--stations", "2",
                           "--reference-station", "9", "--settle", "2", "--traffic-log", traffic,
                           "--record", database});
    QVERIFY(tool.waitForStarted(10000));
    // Device information, then two seconds' settling as found, then the writes; the as-left
    // settling takes two seconds more.
    QTest::qWait(3200);
    // At 3.2 seconds the writes should be done and the as-left settling, which lasts until after 4
    // seconds, still going on. A tool that had already ended would make the signal meaningless.
    QCOMPARE(tool.state(), QProcess::Running);
    // On Unix terminate() sends SIGTERM, which a program can catch; kill() would leave it no
    // chance to report.
    tool.terminate();
    QVERIFY(tool.waitForFinished(10000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // A process that dies of an uncaught signal is reported as CrashExit, so NormalExit shows that
    // the tool handled SIGTERM and ended by itself.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("已中止")), qPrintable(err));
    // The error of 0.25 gives the correction -0.25. "(confirmed)" can only appear once the value
    // has been read back, so the signal has to arrive after that step too.
    QVERIFY2(err.contains(QStringLiteral(
                 "station 2 corrections changed: temperature 0.00 -> -0.25 (confirmed)")),
             qPrintable(err));
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QString());
    // The traffic file holds the calibration's exchanges, its writes among them.
    QFile file(traffic);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(file.readAll());
    for (const char* purpose : {"calibration-device-info", "calibration-read", "calibration-write",
                                "calibration-read-back"}) {
        // The purpose doubles as the failure message and so tells which kind of exchange is absent
        // from the file.
        QVERIFY2(lines.contains(QLatin1String(purpose)), purpose);
    }
    // The record holds the run as aborted, with no report number, and its write.
    {
        // The handle and the query below both live in this block, so that they are gone before the
        // connection is removed.
        QSqlDatabase record =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aborted"));
        record.setDatabaseName(database);
        QVERIFY(record.open());
        const auto listed = kt::record::calibrations(record);
        QCOMPARE(listed.size(), std::size_t{1});
        QCOMPARE(listed.front().aborted, std::optional<kt::calibration::AbortReason>(
                                             kt::calibration::AbortReason::Terminated));
        QCOMPARE(listed.front().reportNumber, QString());
        QSqlQuery written(record);
        // Only one instrument was calibrated, so the quantity is enough to find its reading.
        QVERIFY(written.exec(QStringLiteral(
            "SELECT correction_before, correction_written, correction_echoed,"
            " correction_confirmed FROM calibration_reading WHERE quantity = 'temperature'")));
        // A query that has just been run stands before its first row, so next() must succeed
        // before value() can be read.
        QVERIFY(written.next());
        QCOMPARE(written.value(0).toDouble(), 0.0);
        // -0.25 has an exact binary form, so storing it as a floating-point number does not change
        // it.
        QCOMPARE(written.value(1).toDouble(), -0.25);
        // The echo of the write and the confirmation by reading back are kept as separate flags,
        // and both must be set.
        QVERIFY(written.value(2).toBool() && written.value(3).toBool());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("aborted"));
    // --export-record lists the calibration's write as it lists the main window's.
    const QString writes = folder.filePath(QStringLiteral("writes.csv"));
    // A second run of the tool, without an instrument, reads the record that the aborted run left
    // behind.
    const HeadlessRun exported = runTool({"--export-record", writes, "--record", database});
    QCOMPARE(exported.code, 0);
    QFile csv(writes);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The header and one write: the other three quantities had no error and so needed no
    // correction. SkipEmptyParts drops the empty piece after the last line break.
    QCOMPARE(rows.size(), 2);
    const QStringList fields = rows[1].split(u',');
    // station, the value typed (the correction sent), and the read-back's confirmation
    QCOMPARE((QStringList{fields.value(3), fields.value(7), fields.value(10).trimmed()}),
             (QStringList{"2", "-0.25", "yes"}));
}

// A record another tool holds when the run starts is waited for, never a lost run: the run
// starts once it is free and is kept with its report numbers.
void TstCalibrateCommand::aRecordHeldByAnotherToolIsWaitedFor() {
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,9"}),
             qPrintable(instrument.failure()));
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("record.sqlite"));
    // Declared outside the block because the tool has to outlive the connection that holds the
    // record. If a check fails and leaves the function early, QProcess's destructor kills the
    // tool.
    QProcess tool;
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(database);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take none until the
        // first statement that needs it. The tool is started only after this has succeeded.
        QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(hold.exec(QStringLiteral("CREATE TABLE held(x)")));
        tool.start(QStringLiteral(KT4400R_TOOL_PATH),
                   QStringList{"--calibrate", instrument.linkPath(), "--stations", "1",
                               "--reference-station", "9", "--settle", "2", "--record", database});
        QVERIFY(tool.waitForStarted(10000));
        // Longer than the whole run takes: a run that opened its record only at its end lost it.
        QTest::qWait(7000);
        // Still running after 7 seconds, although a run with two settling phases of 2 seconds
        // would be over, so the tool must be waiting for the record.
        QCOMPARE(tool.state(), QProcess::Running);
        // Frees the lock and takes back the table made above, so the tool finds the record without
        // it.
        QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The calibration itself begins only now, so the full time limit applies from here.
    QVERIFY(tool.waitForFinished(kRunLimitMs));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 0);
    // The run that waited gets the first number, so the wait has neither used one up nor left a
    // second entry.
    QCOMPARE(recordedNumbers(database), QStringList{number(1) + QStringLiteral(" KT4400R-001")});
    QVERIFY2(!err.contains(QStringLiteral("cannot keep")), qPrintable(err));
}

// Gives the tests a QCoreApplication, whose event loop QTest::qWait() runs, without needing a
// display.
QTEST_GUILESS_MAIN(TstCalibrateCommand)
#include "tst_calibrate_command.moc"
