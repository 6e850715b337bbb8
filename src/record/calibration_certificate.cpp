/*
 * Builds a calibration certificate as HTML from a stored record, lays it out with Qt's rich text
 * engine and paints it page by page to a PDF. The small helpers format and escape single values,
 * the section functions join them into tables, and certificateHtml puts the sections in order.
 * renderCertificate lays the document out, checks where the signatures fell and, if they parted
 * from the last table, lays it out again with a page break. writeCertificatePdf wraps that in a
 * file, and writeCertificates does so for a list of report numbers read from the database.
 */
#include "record/calibration_certificate.h"

#include "calibration/comparison_rules.h"
#include "calibration/traceability.h"
#include "core/number_rules.h"
#include "operations/register_table.h"
#include "record/certificate_statements.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimeZone>

#include <cmath>

namespace kt::record {

namespace {

using calibration::CalibrationRun;
using calibration::Comparison;
using calibration::InstrumentResult;
using calibration::Quantity;
using calibration::ReadingResult;
using calibration::UncertaintyBudget;
using calibration::Verdict;

// Must equal the context written out in each QT_TRANSLATE_NOOP, which has to be a literal there
// for the extraction tool. With a different context the lookup finds nothing and the source text
// appears.
constexpr char kContext[] = "kt::record::Certificate";

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// Serves as the heading on the first page, the text in each page's top margin and the title of the
// PDF.
const char* const kTitle = QT_TRANSLATE_NOOP("kt::record::Certificate", "KT4400R 校准证书");
// The headings that open the closing part, with and without the last table, and the last
// signature line: where the page check finds them.
const char* const kCorrectionsHeading = QT_TRANSLATE_NOOP("kt::record::Certificate", "修正值写入");
const char* const kResultsHeading = QT_TRANSLATE_NOOP("kt::record::Certificate", "校准结果");
// The page check takes the first place where this text occurs. The full-width colon keeps it apart
// from the operator's row among the identity facts, whose label is the same word without a colon.
const char* const kFirstSignature = QT_TRANSLATE_NOOP("kt::record::Certificate", "校准员：");
const char* const kLastSignature = QT_TRANSLATE_NOOP("kt::record::Certificate", "批准人：");
// No-break spaces as wide as a role's four characters, at the certificate's font size.
constexpr int kSignatureIndent = 14;
const char* const kCopyMark = QT_TRANSLATE_NOOP("kt::record::Certificate", "副本");

// Heads the uncertainty column in both the result table and the annex, so the two cannot come to
// differ.
const char* const kExpandedHeading = QT_TRANSLATE_NOOP("kt::record::Certificate", "U（k=2）");

const QString kFontFamily = QStringLiteral("WenQuanYi Zen Hei");
// The top and bottom strips are taken out of the printable area. A4 with 12 mm margins above and
// below leaves 273 mm, and these two strips leave 251 mm for the body.
constexpr double kHeaderMm = 12.0;
constexpr double kFooterMm = 10.0;

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Only the text is escaped; the tag and the attributes go in as markup and must be literals of the
// code. All values enter through one arg call, so a "%1" typed by an operator is not taken for a
// placeholder.
QString cell(const QString& text, const char* tag = "td", const QString& attributes = {}) {
    return QStringLiteral("<%1%2>%3</%1>")
        .arg(QLatin1String(tag), attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes,
             escaped(text));
}

// The fixed label width lines up the value columns of the separate fact tables.
QString factRow(const QString& label, const QString& value) {
    return QStringLiteral("<tr>") + cell(label, "th", QStringLiteral("width=\"22%\"")) +
           cell(value) + QStringLiteral("</tr>");
}

// Escapes its text like cell does, so callers pass plain text. The page break is a style on the
// heading itself, which carries everything after it to the new page.
QString heading(const QString& text, bool newPage = false) {
    return QStringLiteral("<h2%1>%2</h2>")
        .arg(newPage ? QStringLiteral(" style=\"page-break-before: always\"") : QString(),
             escaped(text));
}

// A time as the operator's clock showed it, with its offset from UTC.
QString timeText(qint64 at, int utcOffset) {
    // The run's stored offset is used, not the zone of the computer that prints, so a reprint
    // elsewhere shows the same times.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(at, QTimeZone(utcOffset));
    // The sign is taken off before dividing so that the remainder is not negative: 28800 seconds
    // give +08:00 and -12600 give 210 minutes, printed as -03:30.
    const int minutes = std::abs(utcOffset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" UTC%1%2:%3")
               .arg(utcOffset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int decimalsOf(Quantity quantity) {
    return registerRow(calibration::readingRow(quantity)).decimals;
}

using calibration::valueText;

// A missing value prints as a dash, so that it cannot be mistaken for a measured zero.
QString valueText(Quantity quantity, const std::optional<double>& value) {
    return value ? valueText(quantity, *value) : QStringLiteral("—");
}

QString quantityName(Quantity quantity) {
    // Labels may be padded with inner spaces for the window, as that of row 3 is; simplified()
    // folds such a run into one space.
    const int row = calibration::readingRow(quantity);
    return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "%1（%2）"))
        .arg(registerLabel(row).simplified(), registerUnit(row));
}

// A text in the certificate's red, which says what does not conform or is missing.
QString failing(const QString& text, const char* tag = "span") {
    // The tag decides whether the text stays within its line ("span") or forms a paragraph of its
    // own ("p"). The look comes from the "fail" class in the style sheet of certificateHtml.
    return QStringLiteral("<%1 class=\"fail\">%2</%1>").arg(QLatin1String(tag), escaped(text));
}

// Gives the words to print for a fact that may have been left empty. The result is not escaped
// yet; cell or escaped does that later.
QString entered(const QString& text) {
    return text.isEmpty() ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未填写）"))
                          : text;
}

QString dateText(qint64 at, int utcOffset) {
    // The offset can change the day: 17:30 UTC is already 01:30 of the next day at +08:00.
    return QDateTime::fromMSecsSinceEpoch(at, QTimeZone(utcOffset)).date().toString(Qt::ISODate);
}

// The date of issue: the run's end, when its certificates are first written.
QString issueDate(const CalibrationRun& run) {
    return dateText(run.endedAtMs, run.utcOffsetSeconds);
}

QString calibrationDates(const CalibrationRun& run) {
    const QString first = dateText(run.startedAtMs, run.utcOffsetSeconds);
    const QString last = issueDate(run);
    // A run within one day prints one date; a run across midnight prints both.
    return first == last ? first
                         : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "%1 至 %2"))
                               .arg(first, last);
}

// A standard uncertainty, two decimals finer than the reading.
QString uncertaintyText(Quantity quantity, double value) {
    // Small terms would vanish at the reading's own precision. One step of 0.01 divided by √12 is
    // about 0.0029, which two decimals would show as 0.00.
    return QString::number(value, 'f', decimalsOf(quantity) + 2);
}

QString verdictCell(const Comparison& comparison) {
    // Pass is the only verdict printed in the plain style; the others are marked as failing.
    if (comparison.verdict == Verdict::Pass) {
        return cell(verdictText(comparison.verdict));
    }
    // A comparison that did not settle fails for that reason, said with its verdict.
    const QString text =
        comparison.settled || comparison.verdict == Verdict::NoData
            ? verdictText(comparison.verdict)
            : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "未稳定，不合格"));
    return QStringLiteral("<td class=\"fail\">%1</td>").arg(escaped(text));
}

QString comparisonCells(Quantity quantity, const std::optional<Comparison>& comparison) {
    // Each branch fills exactly five columns, as the header's colspan of 5 for each side requires:
    // one cell across five, one across four with the verdict, or five single cells.
    if (!comparison) {
        return QStringLiteral("<td colspan=\"5\">%1</td>")
            .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "未调整"))));
    }
    // Without data the numbers stay blank, so that default values are not printed as results.
    if (comparison->verdict == Verdict::NoData) {
        return QStringLiteral("<td colspan=\"4\"></td>") + verdictCell(*comparison);
    }
    return cell(valueText(quantity, comparison->reference)) +
           cell(valueText(quantity, comparison->reading)) +
           cell(valueText(quantity, comparison->error)) +
           cell(valueText(quantity, comparison->uncertainty.expanded)) + verdictCell(*comparison);
}

double toleranceOf(const CalibrationRun& run, Quantity quantity) {
    // The quantity's enumeration value is the index, so the order of the enumeration and that of
    // the per-quantity arrays must agree.
    return run.rule.tolerances[static_cast<std::size_t>(quantity)];
}

// Facts that an operator may leave out go through entered or get a wording of their own, so each
// row shows something even when its source is empty.
QString identityFacts(const CalibrationRecord& record) {
    const CalibrationRun& run = record.run;
    const InstrumentResult& instrument = record.instrument();
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "报告编号")),
                    record.reportNumber);
    // The row appears only on a certificate that replaces an earlier one and names that one's
    // report number.
    if (!run.details.replaces.isEmpty()) {
        html += factRow(
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "替代证书")),
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "本证书替代报告编号 %1 的证书"))
                .arg(run.details.replaces));
    }
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "委托方")),
                    entered(run.details.customer));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "仪表编号")),
                    entered(instrument.serialNumber));
    html +=
        factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "仪表名称")),
                instrument.name.isEmpty()
                    ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（记录中未命名）"))
                    : instrument.name);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "型号与固件")),
                    instrument.deviceInfo.isEmpty()
                        ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未读取到）"))
                        : instrument.deviceInfo);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "接收时状态")),
                    entered(run.details.condition));
    // An empty place means that the work was done at the laboratory, whose address is printed
    // instead. trimmed() removes the space left over when that address is empty too.
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准地点")),
                    run.details.place.isEmpty()
                        ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "本实验室 %1"))
                              .arg(run.details.laboratoryAddress)
                              .trimmed()
                        : run.details.place);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "串口与波特率")),
                    translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "COM%1（%2），%3 bps"))
                        .arg(run.comNumber)
                        .arg(run.device)
                        .arg(run.baud));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "站号")),
                    QString::number(instrument.station));
    // The start and end are printed to the second with their offset, while the two rows after them
    // give dates only.
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准时间")),
                    timeText(run.startedAtMs, run.utcOffsetSeconds) + QStringLiteral(" — ") +
                        timeText(run.endedAtMs, run.utcOffsetSeconds));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准日期")),
                    calibrationDates(run));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "签发日期")),
                    issueDate(run));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准员")),
                    entered(run.operatorName));
    return html + QStringLiteral("</table>");
}

// The most pairs a comparison of the instrument took.
int pairsOf(const InstrumentResult& instrument) {
    // Only the comparisons made before adjustment are counted. An instrument without readings
    // gives 0, and methodStatement receives that number.
    int pairs = 0;
    for (const ReadingResult& reading : instrument.readings) {
        pairs = std::max(pairs, reading.asFound.uncertainty.pairs);
    }
    return pairs;
}

// The reference's temperature and humidity over a window, as its comparisons averaged them.
QString climateOver(const InstrumentResult& instrument, bool asLeft) {
    QStringList values;
    for (const ReadingResult& reading : instrument.readings) {
        // Readings of the other quantities say nothing about the climate and are passed over.
        if (reading.quantity != Quantity::Temperature && reading.quantity != Quantity::Humidity) {
            continue;
        }
        // asFound is a plain value and asLeft an optional one. Wrapping the first gives both
        // branches one type, and the reference keeps the resulting copy alive to the end of the
        // loop body.
        const auto& comparison = asLeft ? reading.asLeft : std::optional(reading.asFound);
        if (comparison) {
            // The reference's value is printed, not the instrument's reading, since it stands for
            // the conditions in the chamber.
            values << valueText(reading.quantity, comparison->reference) +
                          registerUnit(calibration::readingRow(reading.quantity));
        }
    }
    // A dash appears when no temperature or humidity comparison exists for the window asked for.
    return values.isEmpty() ? QStringLiteral("—") : values.join(QStringLiteral("，"));
}

QString chamberText(const CalibrationRun& run) {
    QStringList values;
    bool enteredAny = false;
    for (Quantity quantity : calibration::kQuantities) {
        const auto index = static_cast<std::size_t>(quantity);
        // One figure above zero in either array is enough to print the whole list, in which the
        // others then appear as ±0. Only when all of them are zero does the sentence about figures
        // not entered replace the list.
        enteredAny = enteredAny || run.chamber.nonUniformity[index] > 0.0 ||
                     run.chamber.stability[index] > 0.0;
        values << translated(
                      QT_TRANSLATE_NOOP("kt::record::Certificate", "%1 均匀度 ±%2，波动度 ±%3"))
                      .arg(registerLabel(calibration::readingRow(quantity)).simplified(),
                           valueText(quantity, run.chamber.nonUniformity[index]),
                           valueText(quantity, run.chamber.stability[index]));
    }
    if (!enteredAny) {
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                            "箱体均匀度与波动度未输入，按 0 计入不确定度"));
    }
    return values.join(QStringLiteral("；"));
}

// Puts the method, the decision rule and the surroundings into one table. Here the rule is only
// named; decisionRule prints its full statement under the results.
QString methodAndEnvironment(const CalibrationRecord& record) {
    const CalibrationRun& run = record.run;
    const InstrumentResult& instrument = record.instrument();
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准方法")),
                    methodStatement(run, pairsOf(instrument)));
    html += factRow(
        translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "判定规则")),
        run.rule.acceptance == calibration::Acceptance::Simple
            ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "简单接受规则"))
            : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "保护带接受规则，w = U")));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "环境（调整前）")),
                    climateOver(instrument, false));
    // A run that only checked has no window after adjustment, so the row is left out instead of
    // showing a dash.
    if (run.adjusted) {
        html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "环境（调整后）")),
                        climateOver(instrument, true));
    }
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "室内环境")),
                    entered(run.details.roomConditions));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "恒温恒湿箱")),
                    chamberText(run));
    return html + QStringLiteral("</table>");
}

// An expanded uncertainty per quantity with its coverage factor, in one line.
QString expandedPerQuantity(const calibration::PerQuantity& uncertainty, double coverageFactor) {
    // The values follow the order of kQuantities and carry their units, since the quantities
    // themselves are not named in the line.
    QStringList values;
    for (Quantity quantity : calibration::kQuantities) {
        values << valueText(quantity, uncertainty[static_cast<std::size_t>(quantity)]) +
                      registerUnit(calibration::readingRow(quantity));
    }
    return QStringLiteral("U = %1（k = %2）")
        .arg(values.join(QStringLiteral("，")))
        .arg(coverageFactor);
}

// A golden instrument on the line: what it is and its own calibration.
QString stationRows(const CalibrationRun& run) {
    // The station is dereferenced below without a test, so this may be called only for a run whose
    // reference has one. referenceFacts makes that choice.
    const auto& reference = run.reference;
    QString html = factRow(
        translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考")),
        translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                     "参考仪表：站号 %1，设备信息 %2，仪表编号 %3"))
            .arg(*reference.station)
            .arg(reference.stationDeviceInfo.isEmpty()
                     ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未读取到）"))
                     : reference.stationDeviceInfo,
                 entered(reference.stationSerial)));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考仪表校准间隔")),
                    translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "%1 个月"))
                        .arg(run.details.calibrationIntervalMonths));
    // The two certificate rows need the reference instrument's own calibration. When none is
    // recorded they are left out, and referenceFacts prints the gaps in traceability after the
    // table.
    if (const auto& own = reference.stationCalibration) {
        html += factRow(
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考仪表校准证书")),
            QStringLiteral("%1（%2）").arg(own->reportNumber, own->date.toString(Qt::ISODate)));
        html += factRow(
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考仪表扩展不确定度")),
            expandedPerQuantity(own->expandedUncertainty, 2.0));
    }
    return html;
}

// A typed reference standard: its identity, due date and uncertainty as entered.
QString standardRows(const CalibrationRun& run) {
    // The typed values are joined into a single row, each with its quantity's name and unit, and
    // the facts of the standard follow one to a row.
    QStringList values;
    for (Quantity quantity : calibration::kQuantities) {
        values << QStringLiteral("%1 %2 %3")
                      .arg(registerLabel(calibration::readingRow(quantity)).simplified(),
                           valueText(quantity,
                                     run.reference.typed[static_cast<std::size_t>(quantity)]),
                           registerUnit(calibration::readingRow(quantity)));
    }
    QString html =
        factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考")),
                translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "输入的标准值：%1"))
                    .arg(values.join(QStringLiteral("，"))));
    const auto& standard = run.standard;
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准器名称")),
                    standard.name);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准器编号")),
                    standard.serialNumber);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "检定/校准证书编号")),
                    standard.certificateNumber);
    // A null QDate is not valid and would format as empty text, so the due date gets the wording
    // for an empty fact instead.
    const QString due =
        standard.dueDate.isValid()
            ? standard.dueDate.toString(Qt::ISODate)
            : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未填写）"));
    // Written out instead of calling factRow, which would escape the markup of the red warning.
    // The date and the warning are therefore escaped one by one.
    html += QStringLiteral("<tr>") +
            cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "有效期至")), "th") +
            QStringLiteral("<td>%1%2</td></tr>")
                .arg(escaped(due), standard.pastDue
                                       ? QStringLiteral(" <span class=\"fail\">%1</span>")
                                             .arg(escaped(translated(QT_TRANSLATE_NOOP(
                                                 "kt::record::Certificate", "已过有效期"))))
                                       : QString());
    // A standard without an uncertainty shows as not filled in; a zero here would claim a perfect
    // standard.
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准器扩展不确定度")),
                    standard.uncertainty
                        ? expandedPerQuantity(*standard.uncertainty, standard.coverageFactor)
                        : entered({}));
    return html;
}

// Only what belongs to the run's kind of reference, then its traceability.
QString referenceFacts(const CalibrationRun& run) {
    // Exactly one kind of reference is described, chosen by whether the run names a reference
    // station.
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\">") +
                   (run.reference.station ? stationRows(run) : standardRows(run)) +
                   QStringLiteral("</table>");
    const QString traced = traceabilityStatement(run);
    // A statement of traceability ends the section. Only when it is empty are the gaps listed,
    // each as a red paragraph, so the certificate never shows both.
    if (!traced.isEmpty()) {
        return html + QStringLiteral("<p>%1</p>").arg(escaped(traced));
    }
    for (const QString& gap : calibration::traceabilityOf(run).gaps) {
        html += failing(gap, "p");
    }
    if (run.reference.station) {
        return html; // its one gap says so
    }
    // For a typed standard the listed gaps are followed by their consequence, that the results are
    // not traceable.
    return html + failing(translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                       "标准器信息不全或已过有效期，结果不可溯源")),
                          "p");
}

QString resultTable(const CalibrationRecord& record) {
    const InstrumentResult& instrument = record.instrument();
    // The header takes two rows. The first two cells span both, and each of the two groups spans
    // five columns, so a body row must fill 2 + 5 + 5 = 12 columns.
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><thead><tr>") +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "项目")), "th",
                        QStringLiteral("rowspan=\"2\"")) +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "允许误差")), "th",
                        QStringLiteral("rowspan=\"2\"")) +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整前")), "th",
                        QStringLiteral("colspan=\"5\"")) +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整后")), "th",
                        QStringLiteral("colspan=\"5\"")) +
                   QStringLiteral("</tr><tr>");
    // One pass for each side, before and after adjustment, in the order in which comparisonCells
    // fills them.
    for (int side = 0; side < 2; ++side) {
        html += cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准值")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "示值")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "误差")), "th") +
                cell(translated(kExpandedHeading), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "判定")), "th");
    }
    html += QStringLiteral("</tr></thead>");
    // An instrument that was not adjusted keeps the same number of columns: its missing asLeft
    // becomes one cell across the right-hand group.
    for (const ReadingResult& reading : instrument.readings) {
        const Quantity quantity = reading.quantity;
        html += QStringLiteral("<tr>") + cell(quantityName(quantity)) +
                cell(QStringLiteral("±") + valueText(quantity, toleranceOf(record.run, quantity))) +
                comparisonCells(quantity, reading.asFound) +
                comparisonCells(quantity, reading.asLeft) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // The factor is scaled to a whole number of its last decimal, as decimalText expects. With
    // four decimals 1.05 becomes 10500; llround is needed because the product may lie just below
    // that number and a cast would then lose a unit.
    const auto scaling = [](const std::optional<double>& value) {
        const int decimals = registerRow(calibration::kScalingFactorRow).decimals;
        return value ? rules::decimalText(std::llround(*value * std::pow(10.0, decimals)), decimals)
                     : QStringLiteral("—");
    };
    // The scaling factor stands below the table because it is not compared with a reference: it
    // has no tolerance, error or verdict, only its value before and after.
    html += QStringLiteral("<p>%1</p>")
                .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                          "%1：调整前 %2，调整后 %3（不调整）"))
                                 .arg(registerLabel(calibration::kScalingFactorRow).simplified(),
                                      scaling(instrument.scalingFactorAsFound),
                                      scaling(instrument.scalingFactorAsLeft))));
    return html;
}

// Follows each quantity's correction from the value found, through the proposal and the value
// written, to the value held afterwards. The certificate's last table must be this one, because
// the page check measures where the last table ends.
QString correctionTable(const CalibrationRecord& record) {
    QString html =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><thead><tr>") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "修正参数")), "th") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整前")), "th") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "建议值")), "th") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "写入值")), "th") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "读回确认")), "th") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整后")), "th") +
        cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "说明")), "th") +
        QStringLiteral("</tr></thead>");
    for (const ReadingResult& reading : record.instrument().readings) {
        const Quantity quantity = reading.quantity;
        const auto& correction = reading.correction;
        // Several remarks can apply to one correction, such as a refusal and a restored value, so
        // they are collected and joined in the last cell.
        QStringList notes;
        if (!correction.refusal.isEmpty()) {
            notes << correction.refusal;
        }
        // A restored correction already says that the error grew, so the separate remark about
        // growth is given only when nothing was restored.
        if (correction.restored) {
            notes << translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                  "修正后误差增大，修正值已恢复为 %1（%2）"))
                         .arg(valueText(quantity, correction.restored),
                              correction.restoreConfirmed
                                  ? translated(
                                        QT_TRANSLATE_NOOP("kt::record::Certificate", "读回已确认"))
                                  : translated(
                                        QT_TRANSLATE_NOOP("kt::record::Certificate", "读回不符")));
        } else if (reading.errorGrew) {
            notes << translated(
                QT_TRANSLATE_NOOP("kt::record::Certificate", "修正后误差增大，判为不合格"));
        }
        // The order of the tests matters. Nothing written gives a dash, and a confirmed read-back
        // counts even when the write was not echoed. Only an unconfirmed write is then told apart
        // as having no echo or a differing read-back.
        const QString confirmed =
            !correction.written ? QStringLiteral("—")
            : correction.confirmed
                ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "已确认"))
            : !correction.echoed
                ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无回显"))
                : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "读回不符"));
        html +=
            QStringLiteral("<tr>") +
            cell(registerLabel(calibration::correctionRow(quantity)).simplified()) +
            cell(valueText(quantity, correction.before)) +
            cell(valueText(quantity, correction.proposed)) +
            cell(valueText(quantity, correction.written)) + cell(confirmed) +
            cell(valueText(quantity, reading.correctionAfter)) +
            cell(notes.isEmpty()
                     ? QStringLiteral("—")
                     : notes.join(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "；")))) +
            QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The decision rule, stated under the results it decided.
QString decisionRule(const CalibrationRun& run) {
    // The full wording depends on the acceptance rule alone, so it is also printed for an
    // instrument that did not answer.
    return QStringLiteral("<p>%1</p>").arg(escaped(ruleStatement(run.rule.acceptance)));
}

QString budgetCells(Quantity quantity, const UncertaintyBudget& budget) {
    QString cells = cell(QString::number(budget.pairs));
    // The terms must stand in the order of the column headings in budgetTable. With the quantity,
    // the stage, the number of pairs and the expanded value, these seven make up the eleven
    // columns.
    for (const double term :
         {budget.repeatability, budget.reference, budget.resolution, budget.referenceResolution,
          budget.nonUniformity, budget.stability, budget.combined}) {
        cells += cell(uncertaintyText(quantity, term));
    }
    // The expanded uncertainty is printed at the reading's own precision, as in the result table,
    // and not with the two further decimals of its components.
    return cells + cell(valueText(quantity, budget.expanded));
}

// The annex: each comparison's standard uncertainties, combined and expanded.
QString budgetTable(const CalibrationRecord& record) {
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><thead><tr>");
    // The names are marked for extraction here and translated in the loop, because
    // QT_TRANSLATE_NOOP itself leaves the literal as it is.
    for (const char* column :
         {QT_TRANSLATE_NOOP("kt::record::Certificate", "项目"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "阶段"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "n"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "重复性 s/√n"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "参考 U/k"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "仪表分辨力"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "参考分辨力"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "箱体均匀度"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "箱体波动度"),
          QT_TRANSLATE_NOOP("kt::record::Certificate", "合成 u_c"), kExpandedHeading}) {
        html += cell(translated(column), "th");
    }
    html += QStringLiteral("</tr></thead>");
    // A comparison without data has no budget.
    for (const ReadingResult& reading : record.instrument().readings) {
        if (reading.asFound.verdict != Verdict::NoData) {
            html += QStringLiteral("<tr>") + cell(quantityName(reading.quantity)) +
                    cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整前"))) +
                    budgetCells(reading.quantity, reading.asFound.uncertainty) +
                    QStringLiteral("</tr>");
        }
        // A quantity gets a second row only when it was compared again after the adjustment and
        // that comparison has data, so a reading contributes between zero and two rows.
        if (reading.asLeft && reading.asLeft->verdict != Verdict::NoData) {
            html += QStringLiteral("<tr>") + cell(quantityName(reading.quantity)) +
                    cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整后"))) +
                    budgetCells(reading.quantity, reading.asLeft->uncertainty) +
                    QStringLiteral("</tr>");
        }
    }
    html += QStringLiteral("</table>");
    // The note tells the reader how the terms were derived and must stay in step with the rules
    // that fill UncertaintyBudget. By them a chamber half-width of 0.30 enters as 0.30 / √3, about
    // 0.1732, and terms of 0.03 and 0.04 combine to 0.05, which expands to 0.10.
    return html +
           QStringLiteral("<p>%1</p>")
               .arg(escaped(translated(QT_TRANSLATE_NOOP(
                   "kt::record::Certificate",
                   "各分量为标准不确定度，按方和根合成；分辨力按一个分度值 / √12，箱体均匀度与"
                   "波动度按半宽 / √3（矩形分布）；U = k·u_c，k = 2（约 95 %），按示值的分度值"
                   "向上修约。"))));
}

// The signature lines, each with the name entered for it printed under it.
QString signatureLines(const CalibrationRun& run) {
    QString html;
    // The first and the last role must keep their constants, since the page check measures from
    // the one to the other. The middle role has no name in the record, so its line is left for
    // handwriting.
    const std::pair<const char*, QString> roles[] = {
        {kFirstSignature, run.operatorName},
        {QT_TRANSLATE_NOOP("kt::record::Certificate", "核验员："), QString()},
        {kLastSignature, run.details.authoriser}};
    // Rich text folds ordinary and ideographic spaces: no-break spaces move the name under
    // the start of its line, past the role's four characters.
    const QString underTheLine(kSignatureIndent, QChar::Nbsp);
    for (const auto& [role, name] : roles) {
        // The name under its line in the same block, so that the two never part at a page.
        html +=
            QStringLiteral("<p class=\"sign\">%1 ____________________　　%2 "
                           "______________%3</p>")
                .arg(escaped(translated(role)),
                     escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "日期："))),
                     name.isEmpty() ? QString()
                                    : QStringLiteral("<br/>%1%2").arg(underTheLine, escaped(name)));
    }
    return html;
}

// `closingOnNewPage` starts the closing part (the last table, the rule, the verdict and the
// signatures) on a page of its own.
QString certificateHtml(const CalibrationRecord& record, CertificateCopy copy,
                        bool closingOnNewPage) {
    const CalibrationRun& run = record.run;
    const InstrumentResult& instrument = record.instrument();
    // The class names used by the helpers are defined here. Qt's rich text supports only a subset
    // of HTML and CSS, so a new style needs to be one that it knows.
    QString html = QStringLiteral(
        "<html><head><style>"
        "body { font-size: 9pt; } h1 { font-size: 16pt; } h2 { font-size: 11pt; }"
        "table { border-collapse: collapse; } th, td { border: 1px solid #444; padding: 3px; }"
        "th { background: #e8e8e8; text-align: left; } .fail { font-weight: bold; color: #b00000; }"
        ".verdict { font-size: 13pt; font-weight: bold; } .sign { margin-top: 18px; }"
        ".lab { font-size: 11pt; font-weight: bold; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>%1</h1>").arg(escaped(translated(kTitle)));
    html += QStringLiteral("<p class=\"lab\">%1</p><p>%2</p>")
                .arg(escaped(entered(run.details.laboratoryName)),
                     escaped(entered(run.details.laboratoryAddress)));
    // A reprint repeats the original's date of issue, taken from the end of the run, and so does
    // not appear as a new certificate.
    if (copy == CertificateCopy::Reprint) {
        html += failing(
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "副本（原件签发日期 %1）"))
                .arg(issueDate(run)),
            "p");
    }
    html += identityFacts(record);
    html += heading(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "方法与环境")));
    html += methodAndEnvironment(record);
    html += heading(run.reference.station
                        ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考仪表"))
                        : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考与标准器")));
    html += referenceFacts(run);
    // An instrument that never answered has no results, budget or corrections, so all three tables
    // are left out. renderCertificate passes the same flag to the page check, which then looks for
    // the results heading instead of a table.
    if (instrument.answered) {
        html += heading(translated(kResultsHeading));
        html += resultTable(record);
        html += decisionRule(run);
        html += heading(
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "附表：测量不确定度分量")));
        html += budgetTable(record);
        // The closing part starts at this heading, so the requested page break goes here and
        // leaves the results and the annex where they were. No table may be added after the
        // correction table, or the page check would measure that one.
        html += heading(translated(kCorrectionsHeading), closingOnNewPage);
        html += correctionTable(record);
        if (!run.adjusted) {
            html += QStringLiteral("<p>%1</p>")
                        .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                                  "本次只检查，未写入修正值。"))));
        }
    } else {
        // Without tables the results heading opens the closing part and takes the page break in
        // place of the corrections heading.
        html += heading(translated(kResultsHeading), closingOnNewPage);
        html += QStringLiteral("<p class=\"fail\">%1</p>")
                    .arg(escaped(translated(QT_TRANSLATE_NOOP(
                        "kt::record::Certificate", "仪表无应答，未能校准，未写入修正值。"))));
        html += decisionRule(run);
    }
    const QString conclusion = conclusionText(run, instrument.verdict);
    // The conclusion is printed plainly only when the instrument passed and its reference is
    // traceable. A pass against an untraceable reference is still shown in red.
    const bool conforms =
        instrument.verdict == Verdict::Pass && calibration::traceabilityOf(run).traceable();
    // conclusion is escaped exactly once on either path: directly when it conforms, otherwise
    // inside failing.
    html += QStringLiteral("<p class=\"verdict\">%1%2</p>")
                .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "结论："))),
                     conforms ? escaped(conclusion) : failing(conclusion));
    html += signatureLines(run);
    return html + QStringLiteral("</body></html>");
}

int pageAt(const QTextDocument& document, qreal y) {
    // The layout measures y through the whole document without restarting on each page. With pages
    // 1000 high, y = 2500 lies on page 2, counted from 0.
    return static_cast<int>(y / document.pageSize().height());
}

// The page on which the block holding `text` starts (or ends), -1 when there is none.
int pageOf(const QTextDocument& document, const QString& text, bool end = false) {
    // find returns the first match from the start of the document, so a text looked up here must
    // not occur earlier in the certificate.
    const QTextCursor found = document.find(text);
    if (found.isNull()) {
        return -1;
    }
    const QRectF block = document.documentLayout()->blockBoundingRect(found.block());
    // A bottom edge that falls exactly on a page boundary still belongs to the page above. With
    // pages 1000 high a block ending at 2000 would count as page 2; one unit less gives page 1.
    return pageAt(document, end ? block.bottom() - 1 : block.top());
}

const QTextTable* lastTable(const QTextDocument& document) {
    // Rich text tables are frames directly under the root frame. The loop keeps overwriting the
    // result, so it ends with the last one, or with null when the document has none.
    const QTextTable* last = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            last = table;
        }
    }
    return last;
}

// Whether the signature lines stand on the page where the last table ends (where the
// certificate has none, on the page of the closing heading).
bool signaturesWithLastTable(const QTextDocument& document, bool hasTable) {
    const int signatures = pageOf(document, translated(kFirstSignature));
    // The first line's start and the last line's end must share a page; otherwise the signatures
    // themselves are split, and the table no longer matters.
    if (signatures != pageOf(document, translated(kLastSignature), true)) {
        return false;
    }
    // For an instrument without an answer the tables of facts are still in the document, so
    // lastTable would find one of those. The heading of the closing part is compared instead.
    if (!hasTable) {
        return signatures == pageOf(document, translated(kResultsHeading));
    }
    const QTextTable* table = lastTable(document);
    if (table == nullptr) {
        return false;
    }
    const QRectF rect = document.documentLayout()->frameBoundingRect(
        const_cast<QTextTable*>(table)); // the layout takes a frame it does not change
    // The end of the table counts, not its start: a long correction table may begin on an earlier
    // page as long as its last rows stand with the signatures.
    return signatures == pageAt(document, rect.bottom() - 1);
}

void layOut(QTextDocument& document, const QString& html, QPagedPaintDevice& device,
            const QSizeF& body) {
    // The device comes first so that point sizes are converted at its resolution. Measured for the
    // screen, the text would not fit a page size given in the device's dots.
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(QFont(kFontFamily, 9));
    // The page margins are already part of the device's layout; the document's default margin
    // would narrow the body further.
    document.setDocumentMargin(0);
    // The page size is what makes the document break into pages, and pageAt divides by its height.
    document.setPageSize(body);
    // setHtml replaces the earlier content, so the same document can be laid out a second time.
    document.setHtml(html);
}

} // namespace

// Works in two stages: the text is first laid out at body size, possibly twice, and then each page
// is painted between its header and footer.
void renderCertificate(const CalibrationRecord& record, QPagedPaintDevice& device,
                       CertificateCopy copy) {
    // Set before anything is measured or painted, because the sizes below are read back from this
    // layout and the painter starts on the page it describes.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter));
    // Converts millimetres to device dots. At 1200 dots per inch a millimetre is about 47.2 dots
    // and the 12 mm header about 567.
    const double dotsPerMm = device.logicalDpiY() / 25.4;
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double header = kHeaderMm * dotsPerMm;
    const double footer = kFooterMm * dotsPerMm;
    // The document's pages are only as high as the space between header and footer, so each of
    // them maps to one sheet.
    const QSizeF body(paint.width(), paint.height() - header - footer);

    // The closing part starts a page of its own when that keeps the signature lines with the
    // end of the last table.
    const bool hasTable = record.instrument().answered;
    QTextDocument document;
    // The first attempt lets the text flow without a forced break, which avoids a partly empty
    // page when the signatures already stand with the table.
    layOut(document, certificateHtml(record, copy, false), device, body);
    // The second layout is used as it comes and is not checked again, so a closing part longer
    // than one page simply runs on.
    if (!signaturesWithLastTable(document, hasTable)) {
        layOut(document, certificateHtml(record, copy, true), device, body);
    }

    QPainter painter(&device);
    const QFont margin(kFontFamily, 8);
    // Read only after the final layout, since the page break can add a page and the footer prints
    // the total.
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        // The painter opens the first page itself; a call here for page 0 would leave a blank
        // sheet in front.
        if (page > 0) {
            device.newPage();
        }
        painter.setFont(margin);
        painter.setPen(Qt::black);
        // The text takes the upper 70 % of the header strip, the line is drawn at its lower edge,
        // and the rest separates it from the body.
        const QRectF top(0, 0, paint.width(), header * 0.7);
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                         copy == CertificateCopy::Reprint
                             ? translated(kTitle) + QStringLiteral("　") + translated(kCopyMark)
                             : translated(kTitle));
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter,
                         translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "报告编号：%1"))
                             .arg(record.reportNumber));
        painter.drawLine(QPointF(0, header * 0.7), QPointF(paint.width(), header * 0.7));
        // The two statements every certificate carries stand on each of its pages.
        painter.drawText(QRectF(0, paint.height() - footer, paint.width(), footer * 0.5),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         fixedStatements().join(QStringLiteral("；")));
        // The footer strip is split in half: the fixed statements stand in the upper part and the
        // page number in the lower. Pages count from 0 in the loop and from 1 in print.
        painter.drawText(
            QRectF(0, paint.height() - footer * 0.5, paint.width(), footer * 0.5),
            Qt::AlignHCenter | Qt::AlignBottom,
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "第 %1 页 / 共 %2 页"))
                .arg(page + 1)
                .arg(pages));

        // The shift and the clip apply only to the body. restore() removes them, so that the next
        // page's header and footer are drawn in sheet coordinates.
        painter.save();
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        // Moves the wanted slice of the document under the header. For page 2 with a body 1000
        // high the slice starts at y = 2000, and the shift of header - 2000 places that point at
        // the header's lower edge.
        painter.translate(0, header - shown.top());
        // A table's outer border lies on the body's edge: the clip leaves it whole.
        painter.setClipRect(shown.adjusted(-dotsPerMm, 0, dotsPerMm, 0));
        QAbstractTextDocumentLayout::PaintContext context;
        // Limits the drawing to the slice of this page, so that the layout can pass over what lies
        // outside it.
        context.clip = shown;
        // Without this the text would take its colour from the application's palette, and a dark
        // theme would print light text on white paper.
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

bool writeCertificatePdf(const CalibrationRecord& record, const QString& path,
                         CertificateCopy copy) {
    // An existing file at this path is overwritten. Callers that must keep earlier copies get
    // their path from freeCertificatePath first.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    {
        // The inner scope destroys the writer before the file is flushed and tested, so everything
        // it has to write has been handed to the file by then.
        QPdfWriter writer(&file);
        writer.setTitle(translated(kTitle) + QLatin1Char(' ') + record.reportNumber);
        writer.setCreator(QStringLiteral("kt4400r-tool"));
        renderCertificate(record, writer, copy);
    }
    // Buffered data may fail to reach the disk only at this point, for instance when it is full,
    // so both the flush and the file's error state decide the result.
    return file.flush() && file.error() == QFileDevice::NoError;
}

QString certificateFileName(const QString& reportNumber) {
    return reportNumber + QStringLiteral(".pdf");
}

QString freeCertificatePath(const QString& folder, const QString& reportNumber) {
    const QDir into(folder);
    QString path = into.filePath(certificateFileName(reportNumber));
    // The first copy has the plain name and later ones are numbered from 2: for report R1 the
    // names tried are R1.pdf, R1-副本-2.pdf and R1-副本-3.pdf. The name is only looked up and not
    // reserved.
    for (int copy = 2; QFileInfo::exists(path); ++copy) {
        path = into.filePath(QStringLiteral("%1-副本-%2.pdf").arg(reportNumber).arg(copy));
    }
    return path;
}

// Works through the numbers in order and stops at the first one that is unknown or cannot be
// written, with the reason in error. Certificates written before that remain in the folder
// although nullopt is returned. A number listed twice gives a second file under a copy name.
std::optional<QStringList> writeCertificates(const QSqlDatabase& database,
                                             const std::vector<QString>& reportNumbers,
                                             const QString& folder, QString* error) {
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        *error = translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无法建立文件夹 %1"))
                     .arg(folder);
        return std::nullopt;
    }
    QStringList written;
    for (const QString& number : reportNumbers) {
        const auto record = readCalibration(database, number);
        if (!record) {
            *error = translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                  "记录中没有报告编号为 %1 的校准"))
                         .arg(number);
            return std::nullopt;
        }
        const QString path = freeCertificatePath(folder, number);
        if (!writeCertificatePdf(*record, path)) {
            *error = translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无法写入校准证书 %1"))
                         .arg(path);
            return std::nullopt;
        }
        // Only paths whose file was completely written are collected, so the returned list has one
        // entry for each requested number.
        written << path;
    }
    return written;
}

} // namespace kt::record
