// The calibration certificate as the quality office gets it: the PDF's pages read back with
// poppler's pdftotext, each with its header and page line, the signature lines on the last page
// with the last table, the facts that must stand on it, and one file per instrument of a run.
#include "calibration_fixture.h"

#include "calibration/traceability.h"
#include "record/calibration_certificate.h"
#include "record/record_store.h"
#include "ui/translation.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kt::calibration;
using kt::record::CalibrationRecord;

namespace {

// Gives the tool's output, or an empty string with a warning if it can't be started, takes over 30
// seconds or ends with an error code. A check that some text is absent would pass on that empty
// string, so the tests pair such checks with one that needs text to be present.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of pdfinfo, skipping the label's six characters. It gives
// 0 if the tool failed or the line is missing, which the layout test rejects before its loop over
// the pages.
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
    // The same number as first and last page limits the output to that page, and the final "-"
    // sends it to standard output. Since all white space goes, an expected text that contains
    // spaces must pass through compact() before it is compared.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")})
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// Every number the PDF's pages show (readings, errors, tolerances, dates, times, stations, the
// report number's digits), each once, in the order of their values: the facts, whatever the
// language (whose longer words may take one more page, which repeats its header).
QStringList numbersIn(const QString& pdf) {
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QStringList numbers;
    // A sign, then digits joined by dots or colons, so 23.50 and 09:30 each stay whole. A date
    // falls apart: 2027-01-01 gives "2027" and "-01" twice. That does no harm, as both
    // certificates are cut up in the same way.
    const QRegularExpression number(QStringLiteral("[-±]?\\d+(?:[.:]\\d+)*"));
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
        numbers << match.captured();
    }
    // Repeats are dropped because a header repeated on one more page would otherwise make the
    // lists differ. The sort compares strings, which is enough to bring two equal sets into the
    // same order although the words around them differ.
    numbers.removeDuplicates();
    numbers.sort();
    return numbers;
}

// Takes out plain spaces only, the one kind of white space the expected texts contain; pageText()
// has already removed every kind from the page.
QString compact(QString text) {
    return text.remove(QLatin1Char(' '));
}

// Cuts a run down to the one instrument a certificate is about. The index counts from 0, so 0 is
// station 1. The run is copied first, so the caller's keeps all three instruments and can serve
// for further rows.
CalibrationRecord recordOf(const CalibrationRun& run, std::size_t instrument,
                           const QString& number) {
    CalibrationRecord record;
    record.reportNumber = number;
    record.run = run;
    record.run.instruments = {run.instruments[instrument]};
    return record;
}

} // namespace

// Lets the record be a column of test data, which addColumn and QFETCH need. It has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(kt::record::CalibrationRecord)

class TestCalibrationCertificate : public QObject {
    Q_OBJECT

private slots:
    // Each row is a record and the facts its certificate must show. The variants are copies of one
    // run changed by hand, and some build on an earlier variant, so their order matters. Nothing
    // recalculates a verdict here: a row that needs another one sets it itself.
    void everyPageHasItsHeaderAndTheSignaturesStayWithTheLastTable_data() {
        QTest::addColumn<CalibrationRecord>("record");
        QTest::addColumn<QStringList>("shown");
        const CalibrationRun run = calibration_fixture::run();
        // The fixture's typed standard is past due, yet this row expects a pass: the run was made
        // against a reference station with a calibration of its own, so the standard must not
        // count.
        QTest::newRow("passes as left")
            << recordOf(run, 0, QStringLiteral("KT-2027-000001"))
            << QStringList{QStringLiteral("一号库房"),
                           QStringLiteral("KT4400R-001"),
                           QStringLiteral("参考仪表校准证书KT-2026-000123（2026-06-01）"),
                           QStringLiteral("参考仪表校准间隔12 个月"),
                           QStringLiteral("参考仪表扩展不确定度U = "),
                           QStringLiteral("结论：合格"),
                           QStringLiteral("UTC+08:00"),
                           QStringLiteral("/dev/ttyUSB0"),
                           QStringLiteral("华东计量校准实验室"),
                           QStringLiteral("上海市浦东新区张江路 100 号"),
                           QStringLiteral("委托方粮库二分库"),
                           QStringLiteral("仪表编号A1"),
                           QStringLiteral("型号与固件KT4400R-001"),
                           QStringLiteral("校准日期2027-01-01"),
                           QStringLiteral("签发日期2027-01-01"),
                           QStringLiteral("KT4400R 示值比较法 KT-CAL-01 第 2 版"),
                           QStringLiteral("环境（调整前）23.50℃，45.00%Rh"),
                           QStringLiteral("经参考仪表（编号 G-0009，校准证书 KT-2026-000123，"
                                          "校准日期 2026-06-01）溯源"),
                           QStringLiteral("U（k=2）"),
                           QStringLiteral("附表：测量不确定度分量"),
                           QStringLiteral("重复性 s/√n"),
                           QStringLiteral("保护带 w = 0"),
                           QStringLiteral("李主任")};
        QTest::newRow("error grew, correction refused")
            << recordOf(run, 1, QStringLiteral("KT-2027-000002"))
            << QStringList{QStringLiteral("修正后误差增大"), QStringLiteral("超出范围"),
                           QStringLiteral("结论：不合格")};
        // Turns the run into one that only checked: no station but typed reference values, no
        // as-left comparisons and no written corrections. The standard is made valid again
        // because, with typed values, it is what the result rests on.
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
        // Differs from the row before only in this flag, so the changed conclusion comes from the
        // standard alone. The instrument keeps its Pass verdict, and the certificate must still
        // decline to state conformity.
        CalibrationRun pastDue = checked;
        pastDue.standard.pastDue = true;
        QTest::newRow("typed reference, standard past due")
            << recordOf(pastDue, 0, QStringLiteral("KT-2027-000008"))
            << QStringList{QStringLiteral("参考与标准器"), QStringLiteral("已过有效期"),
                           QStringLiteral("标准器已过有效期"),
                           QStringLiteral("结论：结果不可溯源，不作符合性判定")};
        // The counterpart for a reference station: without its calibration the chain is broken,
        // although the instrument's own verdict is still Pass.
        CalibrationRun untraced = run;
        untraced.reference.stationCalibration.reset();
        QTest::newRow("not traceable")
            << recordOf(untraced, 0, QStringLiteral("KT-2027-000006"))
            << QStringList{QStringLiteral("参考仪表无有效校准，结果不可溯源"),
                           QStringLiteral("结论：结果不可溯源，不作符合性判定")};
        CalibrationRun guarded = run;
        guarded.rule.acceptance = Acceptance::Guarded;
        // Set by hand, since the fixture judges by the plain tolerance and yields only Pass or
        // Fail.
        guarded.instruments.front().verdict = Verdict::ConditionalPass;
        guarded.details.replaces = QStringLiteral("KT-2027-000001");
        QTest::newRow("guarded, conditional, amended")
            << recordOf(guarded, 0, QStringLiteral("KT-2027-000007"))
            << QStringList{QStringLiteral("保护带接受规则（ILAC-G8:09/2019 第 4.2.2 条），保护带 w "
                                          "= U（k = 2，约 95 %）"),
                           QStringLiteral("结论：有条件合格"),
                           QStringLiteral("本证书替代报告编号 KT-2027-000001 的证书")};
        CalibrationRun unsettled = run;
        // Index 2 is illuminance, left with an error of 2.0 against a tolerance of 50. The reading
        // therefore fails only because it did not settle, and the certificate has to say so.
        unsettled.instruments.front().readings[2].asLeft->settled = false;
        unsettled.instruments.front().readings[2].asLeft->verdict = Verdict::Fail;
        QTest::newRow("not settled as left")
            << recordOf(unsettled, 0, QStringLiteral("KT-2027-000009"))
            << QStringList{QStringLiteral("未稳定，不合格")};
        // Station 3 has no readings, so this row covers a certificate without results. The check
        // for the last table's header is skipped for it.
        QTest::newRow("no answer") << recordOf(run, 2, QStringLiteral("KT-2027-000003"))
                                   << QStringList{QStringLiteral("仪表无应答")};
        // Longer notes move the end of the certificate over a page's end: with 3 and 29 the
        // signature lines would stand alone on the next page, were the closing part not moved.
        for (int lines : {3, 20, 29, 40}) {
            // Starts from station 2, and every one of its four readings gets the long note, so the
            // text grows by four notes at a time.
            CalibrationRecord longer = recordOf(run, 1, QStringLiteral("KT-2027-000004"));
            for (ReadingResult& reading : longer.run.instruments.front().readings) {
                reading.correction.refusal =
                    QStringList(lines, QStringLiteral("读回的修正值与写入值不同，未确认"))
                        .join(QStringLiteral("；"));
            }
            // addRow builds the row's name from the count. The list of facts is empty because
            // these rows are about page breaks; the checks made on every page still apply.
            QTest::addRow("notes of %d lines", lines) << longer << QStringList();
        }
    }

    // Writes the certificate, then looks at it page by page for what each page must carry, and at
    // the joined text for the row's facts. The joined text also serves the checks on what must not
    // appear anywhere.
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
            // The page's text is passed as the message of the checks below, so a failure shows
            // what was really printed.
            const QString text = pageText(pdf, page);
            QVERIFY2(text.contains(QStringLiteral("KT4400R校准证书")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("报告编号：") + record.reportNumber),
                     qPrintable(text));
            // The page count comes from pdfinfo, so this compares the printed total with the real
            // one. The expected line is compacted because the page's text has no spaces.
            QVERIFY2(
                text.contains(compact(QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages))),
                qPrintable(text));
            for (const char* statement :
                 {"本证书结果仅对所校准的仪表有效", "未经本实验室书面批准，不得部分复制本证书"}) {
                QVERIFY2(text.contains(QString::fromUtf8(statement)), qPrintable(text));
            }
            const bool last = page == pages;
            for (const char* signature : {"校准员：", "核验员：", "日期："}) {
                // Comparing with `last` checks both directions: each label must stand on the last
                // page and on no other. The colon belongs to the label, so a date printed as
                // "校准日期2027-01-01" on an earlier page is not taken for a signature line. The
                // page's text is the last argument, so a percent sign in it is not read as a
                // placeholder.
                QVERIFY2(
                    text.contains(QString::fromUtf8(signature)) == last,
                    qPrintable(QStringLiteral("page %1 of %2: %3").arg(page).arg(pages).arg(text)));
            }
            if (last) {
                // The last table's header row stands on every page the table reaches.
                if (record.instrument().answered) {
                    // Finding this header on the last page shows that part of the table came along
                    // with the signatures. An instrument that did not answer has no such table.
                    QVERIFY2(text.contains(QStringLiteral("修正参数")), qPrintable(text));
                }
            }
            whole += text;
        }
        // Added here rather than in each row, as it holds for every run under the simple rule. The
        // guarded row names its own rule among its facts.
        if (record.run.rule.acceptance == Acceptance::Simple) {
            shown << QStringLiteral("判定规则：简单接受规则，|误差| ≤ 允许误差 判为合格");
        }
        // A run against a reference station shows nothing of a typed standard.
        if (record.run.reference.station) {
            QVERIFY2(!whole.contains(QStringLiteral("标准器")), qPrintable(whole));
        }
        // Covers every row without traceability, whatever verdict its instrument carries. The
        // colon matters: "结论：不合格" does not contain "结论：合格", so a plain failure is not caught by
        // mistake.
        if (!kt::calibration::traceabilityOf(record.run).traceable()) {
            QVERIFY2(!whole.contains(QStringLiteral("结论：合格")), qPrintable(whole));
        }
        // Pages are joined with their headers between them, so a fact is found only if it stands
        // whole on one page.
        for (const QString& fact : shown) {
            QVERIFY2(whole.contains(compact(fact)),
                     qPrintable(fact + QStringLiteral("\n") + whole));
        }
    }

    // A reprint is the same document marked "副本" with the original date of issue.
    void marksAReprint() {
        // Both files come from the same record, so any difference between them is due to the
        // reprint option.
        const CalibrationRecord record =
            recordOf(calibration_fixture::run(), 0, QStringLiteral("KT-2027-000001"));
        QTemporaryDir folder;
        const QString original = folder.filePath(QStringLiteral("original.pdf"));
        const QString reprint = folder.filePath(QStringLiteral("reprint.pdf"));
        QVERIFY(kt::record::writeCertificatePdf(record, original));
        QVERIFY(
            kt::record::writeCertificatePdf(record, reprint, kt::record::CertificateCopy::Reprint));
        QVERIFY(!pageText(original, 1).contains(QStringLiteral("副本")));
        const int pages = pageCount(reprint);
        // The added mark must not push the content onto another page, or the reprint would no
        // longer match the original page for page.
        QCOMPARE(pages, pageCount(original));
        for (int page = 1; page <= pages; ++page) {
            // Title and mark are expected without a gap because pageText() removes the space or
            // line break between them. Every page is checked, so a single sheet can't pass for the
            // original.
            QVERIFY2(pageText(reprint, page).contains(QStringLiteral("KT4400R校准证书副本")),
                     qPrintable(pageText(reprint, page)));
        }
        QVERIFY2(pageText(reprint, 1).contains(QStringLiteral("副本（原件签发日期2027-01-01）")),
                 qPrintable(pageText(reprint, 1)));
    }

    // In English the same numbers stand on the certificate, and what the operator typed as typed.
    void englishCertificateCarriesTheSameFacts_data() {
        QTest::addColumn<CalibrationRecord>("record");
        const CalibrationRun run = calibration_fixture::run();
        QTest::newRow("passes as left") << recordOf(run, 0, QStringLiteral("KT-2027-000001"));
        QTest::newRow("error grew") << recordOf(run, 1, QStringLiteral("KT-2027-000002"));
        QTest::newRow("no answer") << recordOf(run, 2, QStringLiteral("KT-2027-000003"));
    }

    // Prints one record in both languages and compares the numbers instead of the words, so no
    // list of English texts has to be kept here.
    void englishCertificateCarriesTheSameFacts() {
        QFETCH(CalibrationRecord, record);
        QTemporaryDir folder;
        const QString chinese = folder.filePath(QStringLiteral("zh_CN.pdf"));
        const QString english = folder.filePath(QStringLiteral("en.pdf"));
        QVERIFY(kt::record::writeCertificatePdf(record, chinese));
        {
            // The block ends the English translations before the next row, which begins by writing
            // a Chinese certificate in the same process.
            const kt::Translations translations(kt::Language::English);
            QVERIFY(kt::record::writeCertificatePdf(record, english));
        }
        const QStringList numbers = numbersIn(chinese);
        // Two failed extractions would give two empty lists, which compare equal; this rules that
        // out.
        QVERIFY(!numbers.isEmpty());
        QCOMPARE(numbersIn(english), numbers);
        const QString text = pageText(english, 1);
        QVERIFY2(text.contains(QStringLiteral("KT4400RCalibrationCertificate")), qPrintable(text));
        // A serial number and a device's own description are data, not wording, so they must come
        // through untranslated.
        for (const QString& typed :
             {record.run.reference.stationSerial, record.instrument().deviceInfo}) {
            QVERIFY2(text.contains(compact(typed)), qPrintable(typed + u'\n' + text));
        }
    }

    // Figures a little below zero are printed as the zero they round to, never "-0.00".
    void noFigureIsMinusZero() {
        using calibration_fixture::reading;
        // The corrections come out below zero as well: for temperature, -0.002 less an error of
        // -0.001 is -0.001. So errors, proposed and written values and the correction afterwards
        // all put a tiny negative figure on the page. The errors also grow, from 0.001 to 0.004,
        // which makes the verdict Fail, but this test doesn't look at it.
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
        // Uses the tool directly because the white space is needed: with it removed, a figure
        // would run into the next one and the pattern could no longer tell where it ends.
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Makes sure there are figures to look at, since the check for absence below would pass on
        // an empty text.
        QVERIFY(text.contains(QStringLiteral("0.00")));
        // Matches a minus and a zero with nothing but zeros after the point. "-0.00" matches;
        // "-0.02" doesn't, because a digit follows wherever the match tries to stop. "-01" in a
        // date and "-000009" in the report number are passed over for the same reason.
        const QRegularExpression minusZero(QStringLiteral("-0(\\.0*)?(?![.0-9])"));
        QVERIFY2(!text.contains(minusZero), qPrintable(text));
    }

    // Goes through a real store: the run is recorded, which yields the report numbers, and the
    // certificates are then written from the database by those numbers, not from the run in
    // memory.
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
        // The numbers, the written paths and the run's instruments must all be in the same order.
        // The station on the page shows that a number wasn't given to the wrong instrument.
        for (std::size_t i = 0; i < numbers->size(); ++i) {
            const QString path = written->at(static_cast<qsizetype>(i));
            QCOMPARE(QFileInfo(path).fileName(), numbers->at(i) + QStringLiteral(".pdf"));
            const QString text = pageText(path, 1);
            QVERIFY2(text.contains(QStringLiteral("报告编号：") + numbers->at(i)) &&
                         text.contains(QStringLiteral("站号%1").arg(run.instruments[i].station)),
                     qPrintable(text));
        }
        // Printed again: beside the first, never over it.
        for (const char16_t* copy : {u"-副本-2.pdf", u"-副本-3.pdf"}) {
            // The same number is asked for twice more. The copies are counted with the original as
            // the first, so they end in 2 and 3.
            const auto again =
                kt::record::writeCertificates(store.database(), {numbers->front()}, into, &error);
            QVERIFY2(again, qPrintable(error));
            QCOMPARE(QFileInfo(again->front()).fileName(),
                     numbers->front() + QString::fromUtf16(copy));
        }
        // Three originals and two copies. A copy written over an existing file would leave fewer.
        QCOMPARE(QDir(into).entryList(QDir::Files).size(), 5);
        // An unknown number must make the call fail, and the message has to name it so that the
        // user knows which one was meant.
        QVERIFY(!kt::record::writeCertificates(store.database(), {QStringLiteral("KT-1999-000001")},
                                               into, &error));
        QVERIFY2(error.contains(QStringLiteral("KT-1999-000001")), qPrintable(error));
    }
};

// The include after this is needed because the class with Q_OBJECT is defined in a source file, so
// its generated code has to be compiled along with it.
QTEST_MAIN(TestCalibrationCertificate)
#include "tst_calibration_certificate.moc"
