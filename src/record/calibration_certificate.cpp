#include "record/calibration_certificate.h"

#include "calibration/comparison_rules.h"
#include "core/number_rules.h"
#include "operations/register_table.h"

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
using calibration::Verdict;

constexpr char kContext[] = "kt::record::Certificate";

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

const char* const kTitle = QT_TRANSLATE_NOOP("kt::record::Certificate", "KT4400R 校准证书");
// The headings that open the closing part, with and without the last table, and the last
// signature line: where the page check finds them.
const char* const kCorrectionsHeading = QT_TRANSLATE_NOOP("kt::record::Certificate", "修正值写入");
const char* const kResultsHeading = QT_TRANSLATE_NOOP("kt::record::Certificate", "校准结果");
const char* const kLastSignature = QT_TRANSLATE_NOOP("kt::record::Certificate", "核验员：");

const QString kFontFamily = QStringLiteral("WenQuanYi Zen Hei");
constexpr double kHeaderMm = 12.0;
constexpr double kFooterMm = 10.0;

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString cell(const QString& text, const char* tag = "td", const QString& attributes = {}) {
    return QStringLiteral("<%1%2>%3</%1>")
        .arg(QLatin1String(tag), attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes,
             escaped(text));
}

QString factRow(const QString& label, const QString& value) {
    return QStringLiteral("<tr>") + cell(label, "th", QStringLiteral("width=\"22%\"")) +
           cell(value) + QStringLiteral("</tr>");
}

QString heading(const QString& text, bool newPage = false) {
    return QStringLiteral("<h2%1>%2</h2>")
        .arg(newPage ? QStringLiteral(" style=\"page-break-before: always\"") : QString(),
             escaped(text));
}

// A time as the operator's clock showed it, with its offset from UTC.
QString timeText(qint64 at, int utcOffset) {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(at, QTimeZone(utcOffset));
    const int minutes = std::abs(utcOffset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" UTC%1%2:%3")
               .arg(utcOffset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

using calibration::valueText;

QString valueText(Quantity quantity, const std::optional<double>& value) {
    return value ? valueText(quantity, *value) : QStringLiteral("—");
}

QString quantityName(Quantity quantity) {
    const int row = calibration::readingRow(quantity);
    return QStringLiteral("%1（%2）").arg(registerLabel(row).simplified(), registerUnit(row));
}

QString verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "合格"));
    case Verdict::Fail:
        break;
    case Verdict::NoData:
        return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无数据"));
    }
    return translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "不合格"));
}

QString verdictCell(const Comparison& comparison) {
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
    if (!comparison) {
        return QStringLiteral("<td colspan=\"4\">%1</td>")
            .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "未调整"))));
    }
    if (comparison->verdict == Verdict::NoData) {
        return QStringLiteral("<td colspan=\"3\"></td>") + verdictCell(*comparison);
    }
    return cell(valueText(quantity, comparison->reference)) +
           cell(valueText(quantity, comparison->reading)) +
           cell(valueText(quantity, comparison->error)) + verdictCell(*comparison);
}

double toleranceOf(const CalibrationRun& run, Quantity quantity) {
    return run.rule.tolerances[static_cast<std::size_t>(quantity)];
}

QString identityFacts(const CalibrationRecord& record) {
    const CalibrationRun& run = record.run;
    const InstrumentResult& instrument = record.instrument();
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "报告编号")),
                    record.reportNumber);
    html +=
        factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "仪表名称")),
                instrument.name.isEmpty()
                    ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（记录中未命名）"))
                    : instrument.name);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "设备信息")),
                    instrument.deviceInfo.isEmpty()
                        ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未读取到）"))
                        : instrument.deviceInfo);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "串口与波特率")),
                    translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "COM%1（%2），%3 bps"))
                        .arg(run.comNumber)
                        .arg(run.device)
                        .arg(run.baud));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "站号")),
                    QString::number(instrument.station));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准时间")),
                    timeText(run.startedAtMs, run.utcOffsetSeconds) + QStringLiteral(" — ") +
                        timeText(run.endedAtMs, run.utcOffsetSeconds));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "校准员")),
                    run.operatorName);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "稳定判据")),
                    translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                 "读数在 %1 s 的窗口内稳定后取平均值"))
                        .arg(run.settleSeconds));
    return html + QStringLiteral("</table>");
}

QString referenceFacts(const CalibrationRun& run) {
    QString reference;
    if (run.reference.station) {
        reference =
            translated(
                QT_TRANSLATE_NOOP("kt::record::Certificate", "参考仪表：站号 %1，设备信息 %2"))
                .arg(*run.reference.station)
                .arg(run.reference.stationDeviceInfo.isEmpty()
                         ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未读取到）"))
                         : run.reference.stationDeviceInfo);
    } else {
        QStringList values;
        for (Quantity quantity : calibration::kQuantities) {
            values << QStringLiteral("%1 %2 %3")
                          .arg(registerLabel(calibration::readingRow(quantity)).simplified(),
                               valueText(quantity,
                                         run.reference.typed[static_cast<std::size_t>(quantity)]),
                               registerUnit(calibration::readingRow(quantity)));
        }
        reference = translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "输入的标准值：%1"))
                        .arg(values.join(QStringLiteral("，")));
    }
    const auto& standard = run.standard;
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考")), reference);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准器名称")),
                    standard.name);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准器编号")),
                    standard.serialNumber);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "检定/校准证书编号")),
                    standard.certificateNumber);
    const QString due =
        standard.dueDate.isValid()
            ? standard.dueDate.toString(Qt::ISODate)
            : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "（未填写）"));
    html += QStringLiteral("<tr>") +
            cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "有效期至")), "th") +
            QStringLiteral("<td>%1%2</td></tr>")
                .arg(escaped(due), standard.pastDue
                                       ? QStringLiteral(" <span class=\"fail\">%1</span>")
                                             .arg(escaped(translated(QT_TRANSLATE_NOOP(
                                                 "kt::record::Certificate", "已过有效期"))))
                                       : QString());
    html += QStringLiteral("</table>");
    if (standard.pastDue) {
        html += QStringLiteral("<p class=\"fail\">%1</p>")
                    .arg(escaped(translated(
                        QT_TRANSLATE_NOOP("kt::record::Certificate",
                                          "注意：标准器已过有效期，本次校准的结果不能溯源。"))));
    }
    return html;
}

QString resultTable(const CalibrationRecord& record) {
    const InstrumentResult& instrument = record.instrument();
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><thead><tr>") +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "项目")), "th",
                        QStringLiteral("rowspan=\"2\"")) +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "允许误差")), "th",
                        QStringLiteral("rowspan=\"2\"")) +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整前")), "th",
                        QStringLiteral("colspan=\"4\"")) +
                   cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "调整后")), "th",
                        QStringLiteral("colspan=\"4\"")) +
                   QStringLiteral("</tr><tr>");
    for (int side = 0; side < 2; ++side) {
        html += cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "标准值")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "示值")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "误差")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "判定")), "th");
    }
    html += QStringLiteral("</tr></thead>");
    for (const ReadingResult& reading : instrument.readings) {
        const Quantity quantity = reading.quantity;
        html += QStringLiteral("<tr>") + cell(quantityName(quantity)) +
                cell(QStringLiteral("±") + valueText(quantity, toleranceOf(record.run, quantity))) +
                comparisonCells(quantity, reading.asFound) +
                comparisonCells(quantity, reading.asLeft) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    const auto scaling = [](const std::optional<double>& value) {
        const int decimals = registerRow(calibration::kScalingFactorRow).decimals;
        return value ? rules::decimalText(std::llround(*value * std::pow(10.0, decimals)), decimals)
                     : QStringLiteral("—");
    };
    html += QStringLiteral("<p>%1</p>")
                .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                          "%1：调整前 %2，调整后 %3（不调整）"))
                                 .arg(registerLabel(calibration::kScalingFactorRow).simplified(),
                                      scaling(instrument.scalingFactorAsFound),
                                      scaling(instrument.scalingFactorAsLeft))));
    return html;
}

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
        QStringList notes;
        if (!correction.refusal.isEmpty()) {
            notes << correction.refusal;
        }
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
        const QString confirmed =
            !correction.written ? QStringLiteral("—")
            : correction.confirmed
                ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "已确认"))
            : !correction.echoed
                ? translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无回显"))
                : translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "读回不符"));
        html += QStringLiteral("<tr>") +
                cell(registerLabel(calibration::correctionRow(quantity)).simplified()) +
                cell(valueText(quantity, correction.before)) +
                cell(valueText(quantity, correction.proposed)) +
                cell(valueText(quantity, correction.written)) + cell(confirmed) +
                cell(valueText(quantity, reading.correctionAfter)) +
                cell(notes.isEmpty() ? QStringLiteral("—") : notes.join(QStringLiteral("；"))) +
                QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The one decision rule there is, stated under the results it decided.
QString decisionRule() {
    return QStringLiteral("<p>%1</p>")
        .arg(escaped(translated(
            QT_TRANSLATE_NOOP("kt::record::Certificate",
                              "判定规则：简单接受规则，|误差| ≤ 允许误差 判为合格，否则判为不合格"
                              "（误差 = 示值 − 标准值，不计测量不确定度）。"))));
}

QString signatureLines() {
    QString html;
    for (const char* role :
         {QT_TRANSLATE_NOOP("kt::record::Certificate", "校准员："), kLastSignature}) {
        html +=
            QStringLiteral("<p class=\"sign\">%1 ____________________　　%2 ______________</p>")
                .arg(escaped(translated(role)),
                     escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "日期："))));
    }
    return html;
}

// `closingOnNewPage` starts the closing part (the last table, the rule, the verdict and the
// signatures) on a page of its own.
QString certificateHtml(const CalibrationRecord& record, bool closingOnNewPage) {
    const CalibrationRun& run = record.run;
    const InstrumentResult& instrument = record.instrument();
    QString html = QStringLiteral(
        "<html><head><style>"
        "body { font-size: 9pt; } h1 { font-size: 16pt; } h2 { font-size: 11pt; }"
        "table { border-collapse: collapse; } th, td { border: 1px solid #444; padding: 3px; }"
        "th { background: #e8e8e8; text-align: left; } .fail { font-weight: bold; color: #b00000; }"
        ".verdict { font-size: 13pt; font-weight: bold; } .sign { margin-top: 18px; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>%1</h1>").arg(escaped(translated(kTitle)));
    html += identityFacts(record);
    html += heading(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "参考与标准器")));
    html += referenceFacts(run);
    if (instrument.answered) {
        html += heading(translated(kResultsHeading));
        html += resultTable(record);
        html += decisionRule();
        html += heading(translated(kCorrectionsHeading), closingOnNewPage);
        html += correctionTable(record);
        if (!run.adjusted) {
            html += QStringLiteral("<p>%1</p>")
                        .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate",
                                                                  "本次只检查，未写入修正值。"))));
        }
    } else {
        html += heading(translated(kResultsHeading), closingOnNewPage);
        html += QStringLiteral("<p class=\"fail\">%1</p>")
                    .arg(escaped(translated(QT_TRANSLATE_NOOP(
                        "kt::record::Certificate", "仪表无应答，未能校准，未写入修正值。"))));
        html += decisionRule();
    }
    html += QStringLiteral("<p class=\"verdict\">%1%2</p>")
                .arg(escaped(translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "结论："))),
                     instrument.verdict == Verdict::Pass
                         ? escaped(verdictText(Verdict::Pass))
                         : QStringLiteral("<span class=\"fail\">%1</span>")
                               .arg(escaped(verdictText(Verdict::Fail))));
    html += signatureLines();
    return html + QStringLiteral("</body></html>");
}

int pageAt(const QTextDocument& document, qreal y) {
    return static_cast<int>(y / document.pageSize().height());
}

// The page on which the block holding `text` starts, -1 when there is none.
int pageOf(const QTextDocument& document, const QString& text) {
    const QTextCursor found = document.find(text);
    if (found.isNull()) {
        return -1;
    }
    return pageAt(document, document.documentLayout()->blockBoundingRect(found.block()).top());
}

const QTextTable* lastTable(const QTextDocument& document) {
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
    const int signatures = pageOf(document, translated(kLastSignature));
    if (!hasTable) {
        return signatures == pageOf(document, translated(kResultsHeading));
    }
    const QTextTable* table = lastTable(document);
    if (table == nullptr) {
        return false;
    }
    const QRectF rect = document.documentLayout()->frameBoundingRect(
        const_cast<QTextTable*>(table)); // the layout takes a frame it does not change
    return signatures == pageAt(document, rect.bottom() - 1);
}

void layOut(QTextDocument& document, const QString& html, QPagedPaintDevice& device,
            const QSizeF& body) {
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(QFont(kFontFamily, 9));
    document.setDocumentMargin(0);
    document.setPageSize(body);
    document.setHtml(html);
}

} // namespace

void renderCertificate(const CalibrationRecord& record, QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter));
    const double dotsPerMm = device.logicalDpiY() / 25.4;
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double header = kHeaderMm * dotsPerMm;
    const double footer = kFooterMm * dotsPerMm;
    const QSizeF body(paint.width(), paint.height() - header - footer);

    // The closing part starts a page of its own when that keeps the signature lines with the
    // end of the last table.
    const bool hasTable = record.instrument().answered;
    QTextDocument document;
    layOut(document, certificateHtml(record, false), device, body);
    if (!signaturesWithLastTable(document, hasTable)) {
        layOut(document, certificateHtml(record, true), device, body);
    }

    QPainter painter(&device);
    const QFont margin(kFontFamily, 8);
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            device.newPage();
        }
        painter.setFont(margin);
        painter.setPen(Qt::black);
        const QRectF top(0, 0, paint.width(), header * 0.7);
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, translated(kTitle));
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter,
                         translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "报告编号：%1"))
                             .arg(record.reportNumber));
        painter.drawLine(QPointF(0, header * 0.7), QPointF(paint.width(), header * 0.7));
        painter.drawText(
            QRectF(0, paint.height() - footer * 0.8, paint.width(), footer * 0.8),
            Qt::AlignHCenter | Qt::AlignBottom,
            translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "第 %1 页 / 共 %2 页"))
                .arg(page + 1)
                .arg(pages));

        painter.save();
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.translate(0, header - shown.top());
        // A table's outer border lies on the body's edge: the clip leaves it whole.
        painter.setClipRect(shown.adjusted(-dotsPerMm, 0, dotsPerMm, 0));
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

bool writeCertificatePdf(const CalibrationRecord& record, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(translated(kTitle) + QLatin1Char(' ') + record.reportNumber);
        writer.setCreator(QStringLiteral("kt4400r-tool"));
        renderCertificate(record, writer);
    }
    return file.flush() && file.error() == QFileDevice::NoError;
}

QString certificateFileName(const QString& reportNumber) {
    return reportNumber + QStringLiteral(".pdf");
}

std::optional<QStringList> writeCertificates(const QSqlDatabase& database,
                                             const std::vector<QString>& reportNumbers,
                                             const QString& folder, QString* error) {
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
        const QString path = QDir(folder).filePath(certificateFileName(number));
        if (!writeCertificatePdf(*record, path)) {
            *error = translated(QT_TRANSLATE_NOOP("kt::record::Certificate", "无法写入校准证书 %1"))
                         .arg(path);
            return std::nullopt;
        }
        written << path;
    }
    return written;
}

} // namespace kt::record
