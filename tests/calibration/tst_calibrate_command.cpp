// kt4400r-tool --calibrate, the real program against the virtual instrument's climate chamber
// on a pseudo-terminal: instruments with sensor errors against a reference station or typed
// values, a correction beyond its range, one applied the other way, and the command line's
// mistakes.

#include "headless_run.h"
#include "postgres_server.h"
#include "record/calibration_store.h"
#include "sim_process.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TstCalibrateCommand : public QObject {
    Q_OBJECT

private slots:
    void calibrates_data();
    void calibrates();
    void keepsTheRun_data();
    void keepsTheRun();
    void pushesTheRecord_data();
    void pushesTheRecord();
    void failsOnOneLine_data();
    void tracesToTheReferenceStationsOwnCalibration();
    void printsTheEnteredFactsOnTheCertificate();
    void decidesWithAGuardBand();
    void givesNoCertificateWithoutASerialNumber();
    void failsOnOneLine();
    void silentReferenceAborts();
    void implausibleReferenceWritesNothing();
    void endedBySigtermTellsItsWrites();
    void aRecordHeldByAnotherToolIsWaitedFor();
};

namespace {

// Two settling phases of two seconds and the writes take a few seconds; this is far more.
constexpr int kRunLimitMs = 60000;
const QStringList kShortSettle{"--settle", "2"};
const QString kHeader =
    QStringLiteral("station,device_info,reading,reference,as_found,as_found_error,as_found_verdict,"
                   "correction_before,correction_after,as_left,as_left_error,as_left_verdict,"
                   "as_left_reference,as_found_u,as_left_u");

HeadlessRun runTool(const QStringList& arguments, const QString& configHome = {}) {
    return runHeadless(QStringLiteral(KT4400R_TOOL_PATH), arguments, kRunLimitMs, configHome);
}

// The columns a line must show: station, reading, as_found_error, as_found_verdict,
// correction_after, as_left_error, as_left_verdict ("*" for any value).
bool matches(const QStringList& fields, const QStringList& expected) {
    const QList<int> columns{0, 2, 5, 6, 8, 10, 11};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i] != u"*" && fields.value(columns[i]) != expected[i]) {
            return false;
        }
    }
    return true;
}

// The certificate's text without white space, as pdftotext gives it.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput())
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// The report numbers the record at `path` holds, the latest first.
QStringList recordedNumbers(const QString& path) {
    QStringList numbers;
    {
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        database.setDatabaseName(path);
        if (database.open()) {
            for (const auto& summary : kt::record::calibrations(database)) {
                numbers << summary.reportNumber + u' ' + summary.deviceInfo;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return numbers;
}

QString number(int sequence) {
    return QStringLiteral("KT-%1-%2")
        .arg(QDate::currentDate().year())
        .arg(sequence, 6, 10, QLatin1Char('0'));
}

// A reference standard's file with everything its traceability needs, in `dir`.
QString writtenStandard(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("standard.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral("name = 温湿度标准器 HMT-330\nserial = S-1029\n"
                                  "certificate = JJ-2026-0815\ndue = %1\n"
                                  "uncertainty = 0.10,1.5,8,0.3\nk = 2\n")
                       .arg(QDate::currentDate().addYears(1).toString(Qt::ISODate))
                       .toUtf8());
    }
    return path;
}

} // namespace

// What --certificates and --record keep of a run: a certificate per instrument named by its
// report number, the same run in the record (the tool's own without --record, none and no
// certificate with --no-record), and a certificates' folder that cannot be made stopping the run
// before its first request.
void TstCalibrateCommand::keepsTheRun_data() {
    QTest::addColumn<bool>("certificates");
    QTest::addColumn<QString>("record"); // "given", "own" (no option) or "none" (--no-record)
    QTest::addColumn<bool>("writable");  // the certificates' folder can be made
    QTest::addColumn<int>("code");
    QTest::newRow("certificates and record") << true << "given" << true << 0;
    QTest::newRow("certificates in the tool's own record") << true << "own" << true << 0;
    QTest::newRow("no record, no certificate") << true << "none" << true << 0;
    QTest::newRow("record only") << false << "given" << true << 0;
    QTest::newRow("a folder that cannot be made") << true << "given" << false << 2;
}

void TstCalibrateCommand::keepsTheRun() {
    QFETCH(bool, certificates);
    QFETCH(QString, record);
    QFETCH(bool, writable);
    QFETCH(int, code);
    SimProcess instrument;
    QVERIFY2(
        instrument.start({"--chamber", "--stations", "1,2,9", "--sensor-error", "2:0.30,0,0,0"}),
        qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    // Under a plain file no folder can be made.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QString folder = writable ? dir.filePath(QStringLiteral("certificates"))
                                    : blocker.fileName() + QStringLiteral("/certificates");
    // The standard last entered in the calibration tab, past its due date.
    const QString configHome = dir.filePath(QStringLiteral("config"));
    const QString database = record == u"own"
                                 ? configHome + QStringLiteral("/data/kt4400r-tool/record.sqlite")
                                 : dir.filePath(QStringLiteral("record.sqlite"));
    QStringList arguments{
        "--calibrate", instrument.linkPath(), "--stations", "1,2", "--reference-station",
        "9",           "--serials",           "1=A1,2=A2"};
    if (certificates) {
        arguments << "--certificates" << folder;
    }
    if (record == u"given") {
        arguments << "--record" << database;
    } else if (record == u"none") {
        arguments << "--no-record";
    }
    {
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
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("cannot write certificates into")),
                 qPrintable(run.err));
        return;
    }
    QCOMPARE(run.out.count(u'\n'), 9); // the header and two instruments' four readings
    if (record == u"none") {
        QVERIFY2(run.err.contains(QStringLiteral("no certificate is issued")), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(database));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        return;
    }
    {
        QCOMPARE(recordedNumbers(database),
                 (QStringList{number(2) + QStringLiteral(" KT4400R-002"),
                              number(1) + QStringLiteral(" KT4400R-001")}));
    }
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (!certificates) {
        QCOMPARE(files, QStringList());
        return;
    }
    QCOMPARE(files,
             (QStringList{number(1) + QStringLiteral(".pdf"), number(2) + QStringLiteral(".pdf")}));
    const QString text = pdfText(QDir(folder).filePath(files[1]));
    QVERIFY2(text.contains(number(2)) && text.contains(QStringLiteral("KT4400R-002")),
             qPrintable(text));
    // Against a reference station the standard remembered from the tab is not its concern.
    QVERIFY2(text.contains(QStringLiteral("参考仪表：站号9")) &&
                 !text.contains(QStringLiteral("RH-9")) &&
                 !text.contains(QStringLiteral("SN-4711")) &&
                 !text.contains(QStringLiteral("标准器")),
             qPrintable(text));
}

// A reference station traces the results only through a valid calibration of its own in the
// record: none at first, then the one it was given against a typed standard.
void TstCalibrateCommand::tracesToTheReferenceStationsOwnCalibration() {
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,2,3"}),
             qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("record.sqlite"));
    const QString standard = writtenStandard(dir);
    const QStringList againstG3{"--calibrate",
                                instrument.linkPath(),
                                "--stations",
                                "1,2",
                                "--reference-station",
                                "3",
                                "--reference-serial",
                                "G3",
                                "--serials",
                                "1=A1,2=A2",
                                "--record",
                                database,
                                "--operator",
                                "王工",
                                "--no-adjust"};
    const QString configHome = dir.filePath(QStringLiteral("config"));

    const QString untraced = dir.filePath(QStringLiteral("untraced"));
    HeadlessRun run =
        runTool(againstG3 + QStringList{"--certificates", untraced} + kShortSettle, configHome);
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QStringLiteral("参考仪表无有效校准，结果不可溯源")),
             qPrintable(run.err));
    QString text = pdfText(QDir(untraced).filePath(number(1) + QStringLiteral(".pdf")));
    QVERIFY2(text.contains(QStringLiteral("参考仪表无有效校准，结果不可溯源")) &&
                 text.contains(QStringLiteral("结论：结果不可溯源，不作符合性判定")) &&
                 text.contains(QStringLiteral("仪表编号A1")) &&
                 text.contains(QStringLiteral("王工")),
             qPrintable(text));

    run = runTool(QStringList{"--calibrate", instrument.linkPath(), "--stations", "3",
                              "--reference", "25,50,500,30", "--standard", standard, "--serials",
                              "3=G3", "--record", database, "--no-adjust"} +
                      kShortSettle,
                  configHome);
    QCOMPARE(run.code, 0);
    const QString g3 = number(3);

    const QString traced = dir.filePath(QStringLiteral("traced"));
    run = runTool(againstG3 + QStringList{"--certificates", traced} + kShortSettle, configHome);
    QCOMPARE(run.code, 0);
    QVERIFY2(!run.err.contains(QStringLiteral("不可溯源")), qPrintable(run.err));
    text = pdfText(QDir(traced).filePath(number(4) + QStringLiteral(".pdf")));
    QVERIFY2(text.contains(QStringLiteral("经参考仪表（编号G3，校准证书") + g3) &&
                 text.contains(QStringLiteral("结论：合格")) &&
                 !text.contains(QStringLiteral("不可溯源")),
             qPrintable(text));
}

// What the command line enters for the certificate stands on it: the place, the condition
// when received, the authoriser under its signature line and the reference's interval.
void TstCalibrateCommand::printsTheEnteredFactsOnTheCertificate() {
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,9"}),
             qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("certificates"));
    const HeadlessRun run = runTool(QStringList{"--calibrate",
                                                instrument.linkPath(),
                                                "--stations",
                                                "1",
                                                "--reference-station",
                                                "9",
                                                "--serials",
                                                "1=A1",
                                                "--no-adjust",
                                                "--operator",
                                                "王工",
                                                "--place",
                                                "二号恒温室",
                                                "--condition",
                                                "外壳有划痕，功能正常",
                                                "--authoriser",
                                                "李主任",
                                                "--interval-months",
                                                "6",
                                                "--certificates",
                                                folder} +
                                        kShortSettle,
                                    dir.filePath(QStringLiteral("config")));
    QCOMPARE(run.code, 0);
    const QString text = pdfText(QDir(folder).filePath(number(1) + QStringLiteral(".pdf")));
    for (const char* fact :
         {"校准地点二号恒温室", "接收时状态外壳有划痕，功能正常", "参考仪表校准间隔6个月"}) {
        QVERIFY2(text.contains(QString::fromUtf8(fact)), qPrintable(fact + (u'\n' + text)));
    }
    // Each name stands under its own signature line, the authoriser's last.
    const QRegularExpression signatures(
        QStringLiteral("校准员：_+日期：_+\\x{00A0}*王工核验员：_+日期：_+批准人：_+日期：_+"
                       "\\x{00A0}*李主任"));
    QVERIFY2(text.contains(signatures), qPrintable(text));
}

// Guarded acceptance: an error of 0.46 ℃ within the 0.5 ℃ tolerance but beyond 0.5 - U (U
// about 0.11 with the standard's 0.10) is a conditional pass, which fails the exit status.
void TstCalibrateCommand::decidesWithAGuardBand() {
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "1", "--sensor-error", "1:0.46,0,0,0"}),
             qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    const QStringList calibrate{"--calibrate", instrument.linkPath(), "--stations",
                                "1",           "--reference",         "25,50,500,30",
                                "--standard",  writtenStandard(dir),  "--no-adjust"};
    const QString configHome = dir.filePath(QStringLiteral("config"));
    for (const auto& [rule, verdict, code] :
         {std::tuple{"guarded", "conditional-pass", 1}, std::tuple{"simple", "pass", 0}}) {
        const HeadlessRun run =
            runTool(calibrate + QStringList{"--decision", QString::fromLatin1(rule)} + kShortSettle,
                    configHome);
        const QStringList temperature = run.out.split(u'\n').value(1).split(u',');
        QCOMPARE(temperature.value(2), QStringLiteral("temperature"));
        QCOMPARE(temperature.value(5), QStringLiteral("0.46"));
        QCOMPARE(temperature.value(6), QString::fromLatin1(verdict));
        QCOMPARE(temperature.value(13), QStringLiteral("0.11"));
        QCOMPARE(run.code, code);
    }
}

void TstCalibrateCommand::givesNoCertificateWithoutASerialNumber() {
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,2"}),
             qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("certificates"));
    const HeadlessRun run =
        runTool(QStringList{"--calibrate", instrument.linkPath(), "--stations", "1,2",
                            "--reference", "25,50,500,30", "--standard", writtenStandard(dir),
                            "--serials", "2=A2", "--certificates", folder, "--no-adjust"} +
                    kShortSettle,
                dir.filePath(QStringLiteral("config")));
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(u'\n'), 9); // both are calibrated and reported
    QVERIFY2(run.err.contains(QStringLiteral("station 1: 未填写仪表编号：不出具证书")),
             qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("station 2")), qPrintable(run.err));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{number(2) + QStringLiteral(".pdf")});
}

// With a shared record's server the run's record is pushed before the command exits; with the
// server away it exits with its status all the same, within its bounded wait, saying that the
// rows wait.
void TstCalibrateCommand::pushesTheRecord_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("server reachable") << true;
    QTest::newRow("server away") << false;
}

void TstCalibrateCommand::pushesTheRecord() {
    QFETCH(bool, reachable);
    PostgresServer server;
    if (reachable) {
        QVERIFY2(server.start(), qPrintable(server.error()));
    }
    SimProcess instrument;
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,9"}),
             qPrintable(instrument.failure()));
    const QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("record.sqlite"));
    // A closed port on this machine stands for a server that is away.
    const QString uri =
        reachable ? server.uri() : QStringLiteral("postgresql://bench@127.0.0.1:1/kt");
    const HeadlessRun run = runTool(
        QStringList{"--calibrate", instrument.linkPath(), "--stations", "1", "--reference-station",
                    "9", "--record", database, "--record-server", uri, "--bench", "工位丙"} +
            kShortSettle,
        dir.filePath(QStringLiteral("config")));
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QStringList recorded = recordedNumbers(database);
    QCOMPARE(recorded.size(), 1);
    if (!reachable) {
        QVERIFY2(run.err.contains(QStringLiteral("wait to be pushed")), qPrintable(run.err));
        return;
    }
    QVERIFY2(!run.err.contains(QStringLiteral("wait to be pushed")), qPrintable(run.err));
    const auto onServer =
        server.sql(QStringLiteral("SELECT c.report_number || ' ' || c.device_info FROM"
                                  " kt4400r.calibration c JOIN kt4400r.calibration_run r ON"
                                  " r.bench = c.bench AND r.id = c.run_id WHERE"
                                  " r.bench_name = '工位丙'"));
    QVERIFY2(onServer, qPrintable(server.error()));
    QCOMPARE(onServer->trimmed(), recorded.front());
}

void TstCalibrateCommand::calibrates_data() {
    QTest::addColumn<QStringList>("sim");
    QTest::addColumn<QStringList>("calibrate"); // after --calibrate DEVICE
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<QStringList>>("lines"); // the columns matches() names, per line
    QTest::addColumn<QString>("said");             // a part of stderr; "" for nothing

    const QStringList errors{"--sensor-error", "1:0.30,-2.00,8,0.50", "--sensor-error",
                             "2:-0.45,2.75,-6,-0.80"};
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
    QVERIFY2(instrument.start(QStringList{"--chamber"} + sim), qPrintable(instrument.failure()));

    // Kept in the tool's own record, in a data folder of the test's.
    const QTemporaryDir home;
    const HeadlessRun run = runTool(
        QStringList{"--calibrate", instrument.linkPath()} + kShortSettle + calibrate, home.path());
    QStringList out = run.out.split(u'\n');
    QCOMPARE(out.takeLast(), QString()); // the last line's end
    QVERIFY2(!out.isEmpty() && out.takeFirst() == kHeader, qPrintable(run.out + run.err));
    QCOMPARE(out.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = out[i].split(u',');
        QCOMPARE(fields.size(), 15);
        QVERIFY2(matches(fields, lines[i]), qPrintable(QStringLiteral("line %1: %2, expected %3")
                                                           .arg(i + 1)
                                                           .arg(out[i], lines[i].join(u','))));
    }
    if (said.isEmpty()) {
        QCOMPARE(run.err,
                 QStringLiteral("kt4400r-tool: 调试记录保存在 %1/data/kt4400r-tool/record.sqlite\n")
                     .arg(home.path()));
    } else {
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
    QCOMPARE(run.code, code);
}

void TstCalibrateCommand::failsOnOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    const QStringList good{"--stations", "1", "--reference-station", "9"};
    QTest::newRow("no such device")
        << QStringList{"--calibrate", "/dev/kt4400r-no-such-port"} + good
        << "cannot open /dev/kt4400r-no-such-port";
    QTest::newRow("no stations") << QStringList{"--calibrate", "/dev/null", "--reference-station",
                                                "9"}
                                 << "--stations";
    QTest::newRow("a bad station list")
        << QStringList{"--calibrate", "/dev/null", "--stations", "1,1", "--reference", "1,2,3,4"}
        << "--stations";
    QTest::newRow("no reference") << QStringList{"--calibrate", "/dev/null", "--stations", "1"}
                                  << "--reference";
    QTest::newRow("two references")
        << QStringList{"--calibrate", "/dev/null", "--reference", "25,50,500,30"} + good
        << "--reference";
    QTest::newRow("the reference among the instruments")
        << QStringList{"--calibrate", "/dev/null", "--stations", "1-3", "--reference-station", "2"}
        << "--reference-station";
    QTest::newRow("three typed values")
        << QStringList{"--calibrate", "/dev/null", "--stations", "1", "--reference", "25,50,500"}
        << "--reference";
    QTest::newRow("a negative tolerance")
        << QStringList{"--calibrate", "/dev/null", "--tolerance", "0.5,-3,10,1"} + good
        << "--tolerance";
    QTest::newRow("a tolerance of 0")
        << QStringList{"--calibrate", "/dev/null", "--tolerance", "0.5,0,10,1"} + good
        << "--tolerance";
    QTest::newRow("no settling window")
        << QStringList{"--calibrate", "/dev/null", "--settle", "0"} + good << "--settle";
    QTest::newRow("baud not offered")
        << QStringList{"--calibrate", "/dev/null", "--baud", "1200"} + good << "--baud";
    QTest::newRow("an unknown adjustment")
        << QStringList{"--calibrate", "/dev/null", "--adjust", "some"} + good << "--adjust";
    QTest::newRow("an unknown option")
        << QStringList{"--calibrate", "/dev/null", "--frobnicate"} + good << "frobnicate";
    QTest::newRow("a rule of another name")
        << QStringList{"--calibrate", "/dev/null", "--decision", "strict"} + good << "--decision";
    QTest::newRow("a station's serial number twice")
        << QStringList{"--calibrate", "/dev/null", "--serials", "1=A1,1=B1"} + good << "--serials";
    QTest::newRow("a reference serial without a reference station")
        << QStringList{"--calibrate", "/dev/null",    "--stations",         "1",
                       "--reference", "25,50,500,30", "--reference-serial", "G3"}
        << "--reference-serial";
    QTest::newRow("an interval of no months")
        << QStringList{"--calibrate", "/dev/null", "--interval-months", "0"} + good
        << "--interval-months";
    QTest::newRow("an interval that is not a number")
        << QStringList{"--calibrate", "/dev/null", "--interval-months", "twelve"} + good
        << "--interval-months";
    QTest::newRow("a standard's file that is not there")
        << QStringList{"--calibrate", "/dev/null", "--standard", "/nonexistent/standard.txt"} + good
        << "/nonexistent/standard.txt";
}

void TstCalibrateCommand::failsOnOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const HeadlessRun run = runTool(arguments);
    QCOMPARE(run.code, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

// A reference station that does not answer ends the run before anything is compared or written:
// no CSV line, one line on stderr, exit status 1.
void TstCalibrateCommand::silentReferenceAborts() {
    SimProcess instrument;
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
    QVERIFY2(instrument.start({"--chamber", "--stations", "1,2"}),
             qPrintable(instrument.failure()));
    const HeadlessRun run = runTool(QStringList{"--calibrate", instrument.linkPath(), "--stations",
                                                "1-2", "--reference", "25,50,50,30"} +
                                    kShortSettle);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QStringLiteral("implausible")) &&
                 run.err.contains(QStringLiteral("光照度 参考值 50 ")),
             qPrintable(run.err));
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
    QProcess tool;
    tool.start(QStringLiteral(KT4400R_TOOL_PATH),
               QStringList{"--calibrate", instrument.linkPath(), "--stations", "2",
                           "--reference-station", "9", "--settle", "2", "--traffic-log", traffic,
                           "--record", database});
    QVERIFY(tool.waitForStarted(10000));
    // Device information, then two seconds' settling as found, then the writes; the as-left
    // settling takes two seconds more.
    QTest::qWait(3200);
    QCOMPARE(tool.state(), QProcess::Running);
    tool.terminate();
    QVERIFY(tool.waitForFinished(10000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("已中止")), qPrintable(err));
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
        QVERIFY2(lines.contains(QLatin1String(purpose)), purpose);
    }
    // The record holds the run as aborted, with no report number, and its write.
    {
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
        QVERIFY(written.exec(QStringLiteral(
            "SELECT correction_before, correction_written, correction_echoed,"
            " correction_confirmed FROM calibration_reading WHERE quantity = 'temperature'")));
        QVERIFY(written.next());
        QCOMPARE(written.value(0).toDouble(), 0.0);
        QCOMPARE(written.value(1).toDouble(), -0.25);
        QVERIFY(written.value(2).toBool() && written.value(3).toBool());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("aborted"));
    // --export-record lists the calibration's write as it lists the main window's.
    const QString writes = folder.filePath(QStringLiteral("writes.csv"));
    const HeadlessRun exported = runTool({"--export-record", writes, "--record", database});
    QCOMPARE(exported.code, 0);
    QFile csv(writes);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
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
    QProcess tool;
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(database);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(hold.exec(QStringLiteral("CREATE TABLE held(x)")));
        tool.start(QStringLiteral(KT4400R_TOOL_PATH),
                   QStringList{"--calibrate", instrument.linkPath(), "--stations", "1",
                               "--reference-station", "9", "--settle", "2", "--record", database});
        QVERIFY(tool.waitForStarted(10000));
        // Longer than the whole run takes: a run that opened its record only at its end lost it.
        QTest::qWait(7000);
        QCOMPARE(tool.state(), QProcess::Running);
        QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QVERIFY(tool.waitForFinished(kRunLimitMs));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(recordedNumbers(database), QStringList{number(1) + QStringLiteral(" KT4400R-001")});
    QVERIFY2(!err.contains(QStringLiteral("cannot keep")), qPrintable(err));
}

QTEST_GUILESS_MAIN(TstCalibrateCommand)
#include "tst_calibrate_command.moc"
