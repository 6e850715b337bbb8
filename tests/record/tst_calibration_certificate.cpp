// The calibration certificate as the quality office gets it: the PDF's pages read back with
// poppler's pdftotext, each with its header and page line, the signature lines on the last page
// with the last table, the facts that must stand on it, and one file per instrument of a run.
#include "calibration_fixture.h"

#include "record/calibration_certificate.h"
#include "record/record_store.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kt::calibration;
using kt::record::CalibrationRecord;

namespace {

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

// The page's text without white space: pdftotext drops or adds spaces between Chinese
// characters and digits as it sees fit.
QString pageText(const QString& pdf, int page) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")})
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

QString compact(QString text) {
    return text.remove(QLatin1Char(' '));
}

CalibrationRecord recordOf(const CalibrationRun& run, std::size_t instrument,
                           const QString& number) {
    CalibrationRecord record;
    record.reportNumber = number;
    record.run = run;
    record.run.instruments = {run.instruments[instrument]};
    return record;
}

} // namespace

Q_DECLARE_METATYPE(kt::record::CalibrationRecord)

class TestCalibrationCertificate : public QObject {
    Q_OBJECT

private slots:
    void everyPageHasItsHeaderAndTheSignaturesStayWithTheLastTable_data() {
        QTest::addColumn<CalibrationRecord>("record");
        QTest::addColumn<QStringList>("shown");
        const CalibrationRun run = calibration_fixture::run();
        QTest::newRow("passes as left")
            << recordOf(run, 0, QStringLiteral("KT-2027-000001"))
            << QStringList{QStringLiteral("一号库房"),   QStringLiteral("KT4400R-001"),
                           QStringLiteral("已过有效期"), QStringLiteral("结论：合格"),
                           QStringLiteral("UTC+08:00"),  QStringLiteral("/dev/ttyUSB0")};
        QTest::newRow("error grew, correction refused")
            << recordOf(run, 1, QStringLiteral("KT-2027-000002"))
            << QStringList{QStringLiteral("修正后误差增大"), QStringLiteral("超出范围"),
                           QStringLiteral("结论：不合格")};
        CalibrationRun checked = run;
        checked.adjusted = false;
        checked.reference.station.reset();
        checked.reference.typed = calibration_fixture::kReference;
        checked.standard.pastDue = false;
        for (ReadingResult& reading : checked.instruments.front().readings) {
            reading.asLeft.reset();
            reading.correction.written.reset();
        }
        QTest::newRow("checked only, typed reference")
            << recordOf(checked, 0, QStringLiteral("KT-2027-000005"))
            << QStringList{QStringLiteral("输入的标准值：温度值 23.50 ℃"),
                           QStringLiteral("本次只检查，未写入修正值。"), QStringLiteral("未调整")};
        CalibrationRun unsettled = run;
        unsettled.instruments.front().readings[2].asLeft->settled = false;
        unsettled.instruments.front().readings[2].asLeft->verdict = Verdict::Fail;
        QTest::newRow("not settled as left")
            << recordOf(unsettled, 0, QStringLiteral("KT-2027-000006"))
            << QStringList{QStringLiteral("未稳定，不合格")};
        QTest::newRow("no answer") << recordOf(run, 2, QStringLiteral("KT-2027-000003"))
                                   << QStringList{QStringLiteral("仪表无应答")};
        // Longer notes move the end of the certificate over a page's end: with 3 and 29 the
        // signature lines would stand alone on the next page, were the closing part not moved.
        for (int lines : {3, 20, 29, 40}) {
            CalibrationRecord longer = recordOf(run, 1, QStringLiteral("KT-2027-000004"));
            for (ReadingResult& reading : longer.run.instruments.front().readings) {
                reading.correction.refusal =
                    QStringList(lines, QStringLiteral("读回的修正值与写入值不同，未确认"))
                        .join(QStringLiteral("；"));
            }
            QTest::addRow("notes of %d lines", lines) << longer << QStringList();
        }
    }

    void everyPageHasItsHeaderAndTheSignaturesStayWithTheLastTable() {
        QFETCH(CalibrationRecord, record);
        QFETCH(QStringList, shown);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("certificate.pdf"));
        QVERIFY(kt::record::writeCertificatePdf(record, pdf));
        const int pages = pageCount(pdf);
        QVERIFY(pages >= 1);
        QString whole;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pageText(pdf, page);
            QVERIFY2(text.contains(QStringLiteral("KT4400R校准证书")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("报告编号：") + record.reportNumber),
                     qPrintable(text));
            QVERIFY2(
                text.contains(compact(QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages))),
                qPrintable(text));
            const bool last = page == pages;
            for (const char* signature : {"校准员：", "核验员：", "日期："}) {
                QVERIFY2(
                    text.contains(QString::fromUtf8(signature)) == last,
                    qPrintable(QStringLiteral("page %1 of %2: %3").arg(page).arg(pages).arg(text)));
            }
            if (last) {
                // The last table's header row stands on every page the table reaches.
                if (record.instrument().answered) {
                    QVERIFY2(text.contains(QStringLiteral("修正参数")), qPrintable(text));
                }
            }
            whole += text;
        }
        shown << QStringLiteral("判定规则：简单接受规则，|误差| ≤ 允许误差 判为合格");
        for (const QString& fact : shown) {
            QVERIFY2(whole.contains(compact(fact)),
                     qPrintable(fact + QStringLiteral("\n") + whole));
        }
    }

    // Figures a little below zero are printed as the zero they round to, never "-0.00".
    void noFigureIsMinusZero() {
        using calibration_fixture::reading;
        CalibrationRun run = calibration_fixture::run();
        run.instruments = {
            calibration_fixture::instrument(1, QStringLiteral("KT4400R-001"),
                                            {reading(Quantity::Temperature, -0.001, -0.004, -0.002),
                                             reading(Quantity::Humidity, -0.01, -0.04, -0.02),
                                             reading(Quantity::Illuminance, -0.1, -0.4, -0.2),
                                             reading(Quantity::Moisture, -0.001, -0.004, -0.002)})};
        run.instruments.front().scalingFactorAsLeft = -0.00001;
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("certificate.pdf"));
        QVERIFY(kt::record::writeCertificatePdf(recordOf(run, 0, QStringLiteral("KT-2027-000009")),
                                                pdf));
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("0.00")));
        const QRegularExpression minusZero(QStringLiteral("-0(\\.0*)?(?![.0-9])"));
        QVERIFY2(!text.contains(minusZero), qPrintable(text));
    }

    void aRunGivesOneCertificateAnInstrumentNamedByItsReportNumber() {
        QTemporaryDir folder;
        kt::record::RecordStore store;
        store.open(folder.filePath(QStringLiteral("record.sqlite")));
        const CalibrationRun run = calibration_fixture::run();
        QString error;
        const auto numbers = kt::record::recordCalibration(store, run, &error);
        QVERIFY2(numbers, qPrintable(error));
        const QString into = folder.filePath(QStringLiteral("certificates"));
        const auto written =
            kt::record::writeCertificates(store.database(), *numbers, into, &error);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(written->size(), 3);
        for (std::size_t i = 0; i < numbers->size(); ++i) {
            const QString path = written->at(static_cast<qsizetype>(i));
            QCOMPARE(QFileInfo(path).fileName(), numbers->at(i) + QStringLiteral(".pdf"));
            const QString text = pageText(path, 1);
            QVERIFY2(text.contains(QStringLiteral("报告编号：") + numbers->at(i)) &&
                         text.contains(QStringLiteral("站号%1").arg(run.instruments[i].station)),
                     qPrintable(text));
        }
        QVERIFY(!kt::record::writeCertificates(store.database(), {QStringLiteral("KT-1999-000001")},
                                               into, &error));
        QVERIFY2(error.contains(QStringLiteral("KT-1999-000001")), qPrintable(error));
    }
};

QTEST_MAIN(TestCalibrationCertificate)
#include "tst_calibration_certificate.moc"
