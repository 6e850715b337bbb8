// The controller's changes reach the window when a reply is handled or a frame has passed, and
// only the last of each.
#include "core/messages.h"
#include "tool_on_pty.h"
#include "ui/frame_batched_view.h"

#include <QTest>

#include <map>
#include <optional>
#include <set>

using kt::Field;
using kt::FrameBatchedView;
using kt::Lamp;

namespace {

// A window that shows what it was last given, and lists each change that reached it.
class RecordingWindow : public kt::FormView {
public:
    // A field not given yet reads as empty. The check comes first because at() throws for a
    // missing key.
    QString text(Field field) const override {
        return texts.contains(field) ? texts.at(field) : "";
    }
    void setText(Field field, const QString& text) override {
        texts[field] = text;
        changes << QStringLiteral("text %1 %2").arg(int(field)).arg(text);
    }
    QString valueText(int row) const override { return values.contains(row) ? values.at(row) : ""; }
    void setValueText(int row, const QString& text) override {
        values[row] = text;
        changes << QStringLiteral("value %1 %2").arg(row).arg(text);
    }
    // The set hides a repeated call for the same row, but the list still gains an entry, so a
    // duplicate shows in changes.
    void setValueColourBlack(int row) override {
        blackRows.insert(row);
        changes << QStringLiteral("black %1").arg(row);
    }
    void bringToFront(Lamp lamp) override {
        frontLamp = lamp;
        changes << QStringLiteral("lamp %1").arg(int(lamp));
    }
    // Nothing is held back here, so there is nothing to pass on.
    void showNow() override {}
    // Stored without an entry in changes, so the counts in the tests cover texts, values, colours
    // and lamps alone.
    void setBaudEntries(const QStringList& entries) override { baud = entries; }
    QStringList baudEntries() const override { return baud; }
    int selectedBaudEntry() const override { return 0; }
    void selectBaudEntry(int) override {}
    QStringList portEntries() const override { return {}; }
    int selectedPortEntry() const override { return 0; }
    void selectPortEntry(int) override {}

    std::map<Field, QString> texts;
    std::map<int, QString> values;
    std::set<int> blackRows;
    std::optional<Lamp> frontLamp;
    QStringList baud;
    QStringList changes;
};

} // namespace

class TestFrameBatchedView : public QObject {
    Q_OBJECT

private slots:
    // Seven calls leave five changes: State and the lamp are each set twice and their later values
    // count, while Counter and the value and colour of row 3 are set once.
    void aReadWithinOneFrameReachesTheWindowOnceAtItsEnd() {
        RecordingWindow window;
        // Written past setText, so the window holds an old State while its list of changes stays
        // empty.
        window.texts[Field::State] = QStringLiteral(" 01 03");
        FrameBatchedView view(window);
        // The request, then the reply within the same frame.
        view.setText(Field::State, QString());
        view.setText(Field::Counter, QStringLiteral("2"));
        view.bringToFront(Lamp::Yellow);
        view.setValueColourBlack(3);
        view.setValueText(3, QStringLiteral("25.01"));
        view.setText(Field::State, QStringLiteral(" 01 04"));
        view.bringToFront(Lamp::Connected);

        // Meanwhile the controller reads back what it set; the window has nothing yet.
        QCOMPARE(view.text(Field::State), QStringLiteral(" 01 04"));
        QCOMPARE(view.text(Field::Counter), QStringLiteral("2"));
        QCOMPARE(view.valueText(3), QStringLiteral("25.01"));
        // Set on neither side, so it reads as empty.
        QCOMPARE(view.text(Field::Command), QString());
        // The event loop has not run since the first call, so no frame can have ended yet.
        QVERIFY2(window.changes.isEmpty(), qPrintable(window.changes.join(", ")));

        // Runs the event loop until the first change arrives. The checks after it do not wait, so
        // the whole batch has to arrive in one go.
        QTRY_VERIFY_WITH_TIMEOUT(!window.changes.isEmpty(), 1000);
        QCOMPARE(window.valueText(3), QStringLiteral("25.01"));
        QVERIFY2(window.blackRows == std::set<int>({3}), qPrintable(window.changes.join(", ")));
        QCOMPARE(window.text(Field::State), QStringLiteral(" 01 04"));
        QCOMPARE(window.text(Field::Counter), QStringLiteral("2"));
        QVERIFY2(window.frontLamp == Lamp::Connected, qPrintable(window.changes.join(", ")));
        // Each of the five reached the window once, with its last state only.
        QVERIFY2(window.changes.size() == 5, qPrintable(window.changes.join(", ")));
        // Long enough for further frames to end: the count must not grow by a repeat of what was
        // already passed on.
        QTest::qWait(3 * FrameBatchedView::kFrame.count());
        QVERIFY2(window.changes.size() == 5, qPrintable(window.changes.join(", ")));
    }

    // showNow empties what is waiting and ends the frame in progress. The wait shows that nothing
    // is sent again when that frame would have ended, and the second showNow that an empty batch
    // sends nothing.
    void showNowPassesEverythingAtOnceAndEndsTheFrame() {
        RecordingWindow window;
        FrameBatchedView view(window);
        view.setText(Field::ErrCounter, QStringLiteral("7"));
        view.showNow();
        QCOMPARE(window.text(Field::ErrCounter), QStringLiteral("7"));
        QCOMPARE(window.changes.size(), 1);
        QTest::qWait(3 * FrameBatchedView::kFrame.count());
        QCOMPARE(window.changes.size(), 1);
        view.showNow();
        QCOMPARE(window.changes.size(), 1);
    }

    // No wait and no showNow stand between the call and the checks: entries are not held back as
    // texts are.
    void theListsGoToTheWindowAtOnce() {
        RecordingWindow window;
        FrameBatchedView view(window);
        view.setBaudEntries({QStringLiteral("9600")});
        QCOMPARE(window.baud, QStringList({"9600"}));
        QCOMPARE(view.baudEntries(), QStringList({"9600"}));
    }

    void aHandledReplyIsShownAtOnce() {
        ToolOnPty tool;
        tool.type("txtDataLength", QStringLiteral("2"));
        // Connected after the program's own receive handler: runs right after it, in the same
        // event, before any frame could end.
        QString stateAfterHandler;
        QString receivedAfterHandler;
        // Starts at another value than the one expected, so Connected can come only from the
        // handler below.
        Lamp lampAfterHandler = Lamp::NotConnected;
        QObject::connect(&tool.comm(), &kt::CommControl::OnComm, [&] {
            kt::MainWindow& window = tool.program->window();
            stateAfterHandler = window.text(Field::State);
            receivedAfterHandler = window.text(Field::ErrCounter);
            lampAfterHandler = window.frontLamp();
        });
        tool.click("comDoOnce");
        QCOMPARE(tool.nextFrame().size(), 8);
        tool.instrument->write(QByteArray::fromHex("010304000100022A32"));
        // The text is filled by the lambda alone, so this waits for the reply to be handled, not
        // for a frame to pass.
        QTRY_VERIFY(!stateAfterHandler.isEmpty());
        QCOMPARE(stateAfterHandler, QStringLiteral(" 01 03 04 00 01 00 02 2A 32"));
        QCOMPARE(receivedAfterHandler, QString::number(tool.frm().RecvCount));
        QCOMPARE(lampAfterHandler, Lamp::Connected);
    }

    void aMessageStandsInFrontOfWhatLedToIt() {
        ToolOnPty tool(false); // COM1 names no device: the port stays closed
        QString counterBehindTheBox;
        // Starts as a text of its own, so an empty result proves that the callback ran and that
        // State was already cleared by then.
        QString stateBehindTheBox = QStringLiteral("unread");
        tool.messages.whileShown = [&] {
            counterBehindTheBox = tool.program->window().text(Field::Counter);
            stateBehindTheBox = tool.program->window().text(Field::State);
        };
        // Put straight on the window: the click has to clear it, and that clearing must be passed
        // on before the message opens.
        tool.program->window().setText(Field::State, QStringLiteral("earlier"));
        tool.click("comDoOnce");
        QCOMPARE(tool.messages.texts().constLast(), kt::messages::kPortClosed);
        QCOMPARE(counterBehindTheBox, QStringLiteral("2"));
        QCOMPARE(stateBehindTheBox, QString());
    }
};

QTEST_MAIN(TestFrameBatchedView)
#include "tst_frame_batched_view.moc"
