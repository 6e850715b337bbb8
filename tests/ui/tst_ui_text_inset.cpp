// Where the multi-line boxes put their text: as the original control does, 1 px inside a 2 px
// border with the first line at the top, so that a line holds as many characters as the box's
// width gives at 6 px a character.
#include "ui/main_window.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The original's 2 px border and the 1 px margin inside it.
constexpr int kTextInset = 3;

kt::Field fieldOf(const QString& box) {
    return box == u"txtCommand" ? kt::Field::Command : kt::Field::State;
}

// Each line as the box lays out its one paragraph, without the blank at its end: a blank where
// the line breaks stands past the line's end and is not drawn.
QStringList shownLines(const QPlainTextEdit& box) {
    const QTextBlock paragraph = box.document()->firstBlock();
    (void)box.document()->documentLayout()->blockBoundingRect(paragraph);
    const QTextLayout* layout = paragraph.layout();
    QStringList lines;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        QString shown = paragraph.text().mid(line.textStart(), line.textLength());
        while (shown.endsWith(QLatin1Char(' '))) {
            shown.chop(1);
        }
        lines << shown;
    }
    return lines;
}

} // namespace

class TextInsetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void firstLineStandsInTheTopLeftCorner_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("txtCommand") << QStringLiteral("txtCommand");
        QTest::newRow("txtState") << QStringLiteral("txtState");
    }
    void firstLineStandsInTheTopLeftCorner() {
        QFETCH(QString, box);
        const auto* shown = window_.findChild<QPlainTextEdit*>(box);
        QVERIFY(shown != nullptr);
        window_.setText(fieldOf(box), QStringLiteral("01 03 00 00 00 0A C5 CD "));
        const QRect start = shown->cursorRect(QTextCursor(shown->document()));
        QCOMPARE(shown->viewport()->mapTo(shown, start.topLeft()), QPoint(kTextInset, kTextInset));
        const QTextLine firstLine = shown->document()->firstBlock().layout()->lineAt(0);
        QCOMPARE(qRound(firstLine.width()), shown->width() - 2 * kTextInset);
    }

    // Both boxes are 145 px wide: 139 px inside, 23 characters a line.
    void linesHoldWhatTheWidthGives_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("the request, CRC and all, on the first line")
            << QStringLiteral("txtCommand") << QStringLiteral("01 03 00 00 00 0A C5 CD ")
            << QStringList{QStringLiteral("01 03 00 00 00 0A C5 CD")};
        QTest::newRow("a ten-register reply, eight bytes a line after the leading blank")
            << QStringLiteral("txtState")
            << QStringLiteral(" 01 03 14 09 D2 15 7F 01 C5 0B D2 00 00 00 00 00 00 00 00 00 00 00 "
                              "00 0C 6E")
            << QStringList{QStringLiteral(" 01 03 14 09 D2 15 7F"),
                           QStringLiteral("01 C5 0B D2 00 00 00 00"),
                           QStringLiteral("00 00 00 00 00 00 00 00"), QStringLiteral("0C 6E")};
        QTest::newRow("unbroken digits in txtCommand")
            << QStringLiteral("txtCommand") << QStringLiteral("0123456789").repeated(3)
            << QStringList{QStringLiteral("01234567890123456789012"), QStringLiteral("3456789")};
        QTest::newRow("unbroken digits in txtState")
            << QStringLiteral("txtState") << QStringLiteral("0123456789").repeated(5)
            << QStringList{QStringLiteral("01234567890123456789012"),
                           QStringLiteral("34567890123456789012345"), QStringLiteral("6789")};
    }
    void linesHoldWhatTheWidthGives() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const auto* shown = window_.findChild<QPlainTextEdit*>(box);
        QVERIFY(shown != nullptr);
        window_.setText(fieldOf(box), text);
        QCOMPARE(shownLines(*shown), lines);
    }

private:
    kt::MainWindow window_;
};

QTEST_MAIN(TextInsetTest)
#include "tst_ui_text_inset.moc"
