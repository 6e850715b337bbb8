/*
 * Builds a session's report as one HTML string and turns it into A4 pages or a PDF file.
 * reportHtml appends the sections in reading order, from the facts table through readings, writes,
 * address changes, line losses and corrections to the signature lines, and takes its values from
 * the SessionRecord without changing it. renderReport lays that string out on a paged device, and
 * writeReportPdf supplies a PDF writer over a file as that device. Session text is HTML-escaped
 * exactly once on its way in, either by cell() or on a finished sentence just before it is placed
 * in its paragraph.
 */
#include "record/record_report.h"

#include "modbus/instrument_protocol.h"
#include "operations/register_table.h"
#include "record/recorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace kt::record {

namespace {

// Looks the text up at run time in the context "kt::record::Report". Callers wrap their literals
// in QT_TRANSLATE_NOOP with this same context, since the translation tools can't extract a text
// that arrives here as a variable; a different context there would leave the text untranslated.
QString translated(const char* text) {
    return QCoreApplication::translate("kt::record::Report", text);
}

const QString kReportFontFamily = QStringLiteral("WenQuanYi Zen Hei");

// Takes plain text and escapes it here, so "a<b" becomes "<td>a&lt;b</td>"; text escaped
// beforehand would show its entities on the page. The tag goes in as it is and must be a bare
// element name. Both values go into one arg() call, so a "%1" inside the text stays as written.
QString cell(const QString& text, const char* tag = "td") {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text.toHtmlEscaped());
}

QString factRow(const QString& label, const QString& value) {
    return QStringLiteral("<tr>") + cell(label, "th") + cell(value) + QStringLiteral("</tr>");
}

// One correction in words: when, by whom, what it was and what it became.
QString editText(const SessionRecord& session, const EditEntry& edit) {
    const QString when = session.clockText(edit.at);
    // A join carries no before and after values into its sentence, so it returns before the
    // wording that needs them.
    if (edit.what == QLatin1String("join")) {
        return translated(QT_TRANSLATE_NOOP("kt::record::Report", "%1 %2：合并仪表条目"))
            .arg(when, edit.editor);
    }
    // Any kind of edit other than "join" and "operator" is worded as a change of the instrument's
    // name, so a new kind needs a branch of its own here.
    const QString field = edit.what == QLatin1String("operator")
                              ? translated(QT_TRANSLATE_NOOP("kt::record::Report", "操作人员"))
                              : translated(QT_TRANSLATE_NOOP("kt::record::Report", "仪表名称"));
    // All five values are filled in by a single arg() call: a name that itself contains "%5" is
    // printed literally and not replaced by the next value. The result is still plain text, and
    // the caller escapes it.
    return translated(QT_TRANSLATE_NOOP("kt::record::Report", "%1 %2：%3由“%4”改为“%5”"))
        .arg(when, edit.editor, field, edit.previous, edit.value);
}

} // namespace

QString reportHtml(const SessionRecord& session) {
    QString html = QStringLiteral(
        "<html><head><style>"
        "body { font-size: 10pt; } h1 { font-size: 16pt; } h2 { font-size: 12pt; }"
        "table { border-collapse: collapse; } th, td { border: 1px solid #444; padding: 3px; }"
        "th { background: #e8e8e8; text-align: left; } .note { font-weight: bold; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>%1</h1>")
                .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "KT4400R 仪表调试报告"))
                         .toHtmlEscaped());

    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\">");
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Report", "工具版本")),
                    QStringLiteral("kt4400r-tool ") + session.toolVersion);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Report", "调试时间")),
                    session.timeText(session.firstSeen) + QStringLiteral(" — ") +
                        session.timeText(session.lastSeen));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Report", "操作人员")),
                    session.operatorName);
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Report", "串口与波特率")),
                    translated(QT_TRANSLATE_NOOP("kt::record::Report", "COM%1（%2），%3 bps"))
                        .arg(session.com)
                        .arg(session.device)
                        .arg(session.baud));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Report", "站号")),
                    QString::number(session.station));
    html += factRow(translated(QT_TRANSLATE_NOOP("kt::record::Report", "设备信息")),
                    session.deviceInfo.isEmpty()
                        ? translated(QT_TRANSLATE_NOOP("kt::record::Report", "（本次未读取）"))
                        : session.deviceInfo);
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h2>%1</h2>")
                .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "调试前后读数"))
                         .toHtmlEscaped());
    // Either reading can be absent, and then words stand in place of the time; the table below
    // leaves the matching column blank.
    auto readTime = [&](const std::optional<RegisterSnapshot>& read) {
        return read ? session.clockText(read->at)
                    : translated(QT_TRANSLATE_NOOP("kt::record::Report", "无完整读数"));
    };
    html += QStringLiteral("<p>%1</p>")
                .arg(translated(
                         QT_TRANSLATE_NOOP("kt::record::Report", "调试前读数：%1；调试后读数：%2"))
                         .arg(readTime(session.asFound), readTime(session.asLeft))
                         .toHtmlEscaped());
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><tr>") +
            cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "项目")), "th") +
            cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "单位")), "th") +
            cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "调试前")), "th") +
            cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "调试后")), "th") +
            QStringLiteral("</tr>");
    // The row number is the key shared by label, unit and both snapshots. A missing snapshot still
    // yields an empty cell, which keeps the four columns aligned. simplified() turns line breaks
    // and runs of spaces in a label into single spaces.
    for (int row = 0; row < kRecordedRows; ++row) {
        html += QStringLiteral("<tr>") + cell(registerLabel(row).simplified()) +
                cell(registerUnit(row)) +
                cell(session.asFound ? session.asFound->text(row) : QString()) +
                cell(session.asLeft ? session.asLeft->text(row) : QString()) +
                QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    html +=
        QStringLiteral("<h2>%1</h2>")
            .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "参数写入")).toHtmlEscaped());
    if (session.writes.empty()) {
        html += QStringLiteral("<p>%1</p>")
                    .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "本次没有写入参数。"))
                             .toHtmlEscaped());
    } else {
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><tr>") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "时间")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "参数")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "输入值")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "发送值")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "仪表应答")), "th") +
                cell(translated(QT_TRANSLATE_NOOP("kt::record::Report", "读回确认")), "th") +
                QStringLiteral("</tr>");
        for (const WriteEntry& write : session.writes) {
            html +=
                QStringLiteral("<tr>") + cell(session.clockText(write.at)) +
                cell(registerLabel(protocol::kFirstParameterRow + write.parameter).simplified()) +
                cell(write.typedText) + cell(QString::number(write.sent)) +
                cell(write.answered
                         ? translated(QT_TRANSLATE_NOOP("kt::record::Report", "已应答"))
                         : translated(QT_TRANSLATE_NOOP("kt::record::Report", "无应答"))) +
                cell(confirmedWords(write.confirmed)) + QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        // One unconfirmed write is enough to replace the closing sentence with the warning: 5
        // writes with 2 unconfirmed give "5" and "2" in the first text, while 5 with 0 give the
        // second with "5" alone.
        const int unconfirmed = session.unconfirmedWrites();
        html +=
            QStringLiteral("<p class=\"note\">%1</p>")
                .arg((unconfirmed > 0
                          ? translated(QT_TRANSLATE_NOOP("kt::record::Report",
                                                         "注意：%1 项写入中有 %2 项没有读回确认。"))
                                .arg(session.writes.size())
                                .arg(unconfirmed)
                          : translated(QT_TRANSLATE_NOOP("kt::record::Report",
                                                         "全部 %1 项写入均已读回确认。"))
                                .arg(session.writes.size()))
                         .toHtmlEscaped());
    }
    // Stands outside the branch above, so address changes are listed even when no parameter was
    // written. They are also not part of the totals in the note, which counts session.writes.
    for (const AddressEntry& change : session.addressChanges) {
        html +=
            QStringLiteral("<p>%1</p>")
                .arg(translated(
                         QT_TRANSLATE_NOOP("kt::record::Report", "%1 站号由 %2 改为 %3：%4，%5"))
                         .arg(session.clockText(change.at))
                         .arg(change.fromStation)
                         .arg(change.toStation)
                         .arg(change.answered
                                  ? translated(QT_TRANSLATE_NOOP("kt::record::Report", "已应答"))
                                  : translated(QT_TRANSLATE_NOOP("kt::record::Report", "无应答")),
                              confirmedWords(change.confirmed))
                         .toHtmlEscaped());
    }

    for (const qint64 at : session.lineLosses) {
        html += QStringLiteral("<p>%1</p>")
                    .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "线路中断 %1"))
                             .arg(session.timeText(at))
                             .toHtmlEscaped());
    }

    // The heading appears only when there are corrections, so an unedited record shows no empty
    // section.
    if (!session.edits.empty()) {
        html += QStringLiteral("<h2>%1</h2>")
                    .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "记录的更正"))
                             .toHtmlEscaped());
    }
    for (const EditEntry& edit : session.edits) {
        html += QStringLiteral("<p>%1</p>").arg(editText(session, edit).toHtmlEscaped());
    }

    // "%2" occurs twice, and arg() fills both, giving each signature its own date field. The "%"
    // in "100%" is followed by a quote and not a digit, so it is no placeholder. The inline styles
    // override the border that the style sheet gives every td.
    html += QStringLiteral("<br><table width=\"100%\" cellspacing=\"0\" style=\"border: none\">"
                           "<tr><td style=\"border: none\" height=\"40\">%1 ________________</td>"
                           "<td style=\"border: none\">%2 ____________</td></tr>"
                           "<tr><td style=\"border: none\" height=\"40\">%3 ________________</td>"
                           "<td style=\"border: none\">%2 ____________</td></tr></table>")
                .arg(translated(QT_TRANSLATE_NOOP("kt::record::Report", "调试人员签名："))
                         .toHtmlEscaped(),
                     translated(QT_TRANSLATE_NOOP("kt::record::Report", "日期：")).toHtmlEscaped(),
                     translated(QT_TRANSLATE_NOOP("kt::record::Report", "审核人签名："))
                         .toHtmlEscaped());
    html += QStringLiteral("</body></html>");
    return html;
}

void renderReport(const SessionRecord& session, QPagedPaintDevice& device) {
    // Set before printing, because print() takes the page size from the device to break the
    // document into pages.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument document;
    // The style sheet sets sizes but no family, so the typeface of the whole report comes from
    // this default font.
    document.setDefaultFont(QFont(kReportFontFamily, 10));
    document.setHtml(reportHtml(session));
    document.print(&device);
}

// An existing file at the path is emptied on opening, before anything is rendered. If writing
// fails later, the result is false and the file may be left incomplete.
bool writeReportPdf(const SessionRecord& session, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    {
        // The writer uses the file without owning it. The inner scope ends the writer first, so
        // that all its output has reached the file object before the check below.
        QPdfWriter writer(&file);
        writer.setTitle(QCoreApplication::translate("kt::record::Report", "KT4400R 仪表调试报告"));
        writer.setCreator(QStringLiteral("kt4400r-tool"));
        renderReport(session, writer);
    }
    // renderReport returns nothing, so write failures are read from the file itself. flush()
    // pushes out what is still buffered, which lets an error such as a full disk show up here, and
    // error() also reports one from an earlier write.
    return file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace kt::record
