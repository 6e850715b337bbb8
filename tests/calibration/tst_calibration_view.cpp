// The tab "校准" in the whole program against the virtual chamber: a run to its end with the
// operator's confirmation (or refusal) of the corrections, the main window held back while it
// runs, the run in the record and in the record tab, its certificates; refused while the main
// window polls; the reference standard remembered and a past-due one said.

#include "core/messages.h"
#include "record/calibration_store.h"
#include "record/operator_name.h"
#include "record/record_view.h"
#include "recording_sink.h"
#include "shown_window.h"
#include "sim_process.h"
#include "ui/calibration_identity.h"
#include "ui/calibration_view.h"
#include "ui/program.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kt::calibration::CalibrationView;
using kt::calibration::Quantity;

namespace {

// Two settling phases of two seconds, the device information and the writes: far less.
constexpr int kRunLimitMs = 60000;

// The program with COM1 on `device`, recording into `record` when given, its messages recorded.
struct ProgramOn {
    explicit ProgramOn(const QString& device, const QString& record = {}) {
        qputenv("KT4400R_COM1", device.toLocal8Bit());
        program = std::make_unique<kt::Program>(&messages);
        if (!record.isEmpty()) {
            program->recordTo(record);
        }
        program->start();
    }
    ~ProgramOn() { qunsetenv("KT4400R_COM1"); }

    CalibrationView& tab() { return program->calibrationView(); }
    kt::MainWindow& window() { return shownWindow(*program); }
    void click(const char* button) {
        QTest::mouseClick(window().button(QString::fromLatin1(button)), Qt::LeftButton);
    }
    QPushButton* button(const char* name) {
        return tab().findChild<QPushButton*>(QString::fromLatin1(name));
    }
    bool running() { return !button("calibrationStart")->isEnabled(); }
    QString cell(int row, int column) { return tab().table()->item(row, column)->text(); }
    // Stations against reference station `reference`, settling over two seconds.
    void start(const QString& stations, int reference) {
        tab().stationsBox()->setText(stations);
        tab().referenceStationChoice()->setChecked(true);
        tab().referenceStationBox()->setValue(reference);
        tab().settleBox()->setValue(2);
        tab().startCalibration();
    }

    RecordingSink messages;
    std::unique_ptr<kt::Program> program;
};

using enum kt::calibration::CalibrationView::Column;
constexpr int kStation1Temperature = 1;
constexpr int kStation1Humidity = 2;
constexpr int kStation2 = 5;
constexpr int kStation2Temperature = 6;

} // namespace

class TstCalibrationView : public QObject {
    Q_OBJECT

private slots:
    // The settings in a folder of this test's own: the tests beside it, run at the same time,
    // remember their own calibration choices in the shared test folder.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    }
    // Each run's performer is asked for once; these tests give one.
    void init() {
        QSettings().remove(QStringLiteral("calibration"));
        kt::record::rememberOperatorName(QStringLiteral("王工"));
    }

    void runsToItsEnd_data() {
        QTest::addColumn<bool>("write");
        QTest::newRow("corrections written") << true;
        QTest::newRow("corrections declined") << false;
    }
    void runsToItsEnd() {
        QFETCH(bool, write);
        SimProcess sim;
        QVERIFY2(
            sim.start({"--chamber", "--stations", "1,2,3", "--sensor-error", "2:0.8,-2,5,0.5"}),
            qPrintable(sim.failure()));
        const QTemporaryDir dir;
        ProgramOn tool(sim.linkPath(), dir.filePath(QStringLiteral("record.sqlite")));
        tool.tab().standardNameBox()->setText(QStringLiteral("二等铂电阻"));
        tool.tab().standardDueBox()->setDate(QDate::currentDate().addDays(-1));
        // As a barcode scanner types them: a number, then Enter.
        tool.tab().stationsBox()->setText(QStringLiteral("1,2"));
        QTest::keyClicks(tool.tab().identity().serialBox(1), QStringLiteral("A1"));
        QTest::keyClicks(tool.tab().identity().serialBox(2), QStringLiteral("A2"));
        tool.start(QStringLiteral("1,2"), 3);
        QVERIFY2(tool.running(), qPrintable(tool.tab().statusText()));
        // While it runs the main window's commands are told that the line is lent to it.
        tool.click("comDoOnce");
        QCOMPARE(tool.messages.texts(), QStringList{kt::messages::kLineLentToCalibration});

        QVERIFY(QTest::qWaitFor([&] { return tool.button("calibrationWrite")->isEnabled(); },
                                kRunLimitMs));
        // Station 2 as found: 0.8 ℃ beyond the 0.5 allowed.
        QCOMPARE(tool.cell(kStation2, kReading), QStringLiteral("站 2 · KT4400R-002"));
        QCOMPARE(tool.cell(kStation2Temperature, kFoundError), QStringLiteral("0.80 不合格"));
        // The two resolutions alone, the reference station having no calibration of its own.
        QCOMPARE(tool.cell(kStation2Temperature, kFoundU), QStringLiteral("U 0.01"));
        QCOMPARE(tool.cell(kStation2Temperature, kCorrection),
                 QStringLiteral("0.00 → -0.80 待确认"));
        // The settling that led there, against its limit.
        QVERIFY2(tool.cell(kStation2Temperature, kSpread).endsWith(QStringLiteral("/0.25")),
                 qPrintable(tool.cell(kStation2Temperature, kSpread)));
        QCOMPARE(tool.cell(1, kCorrection), QStringLiteral("0.00 无需修正"));

        QTest::mouseClick(tool.button(write ? "calibrationWrite" : "calibrationSkip"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !tool.running(); }, kRunLimitMs));
        QCOMPARE(tool.cell(kStation2Temperature, kCorrection),
                 write ? QStringLiteral("0.00 → -0.80 已写入")
                       : QStringLiteral("0.00 → -0.80 未写入"));
        QCOMPARE(tool.cell(kStation2Temperature, kLeftError),
                 write ? QStringLiteral("0.00 合格") : QString());
        QCOMPARE(tool.cell(kStation2, kReading),
                 write ? QStringLiteral("站 2 · KT4400R-002  合格")
                       : QStringLiteral("站 2 · KT4400R-002  不合格"));
        const QString status = tool.tab().statusText();
        QVERIFY2(status.contains(write ? QStringLiteral("2 台合格") : QStringLiteral("1 台不合格")),
                 qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("已保存到调试记录")), qPrintable(status));
        QVERIFY(tool.tab().lastRun().standard.pastDue);
        QCOMPARE(tool.tab().lastRun().instruments[1].serialNumber, QStringLiteral("A2"));
        QCOMPARE(tool.tab().lastRun().operatorName, QStringLiteral("王工"));
        QCOMPARE(tool.tab().lastRun().adjusted, write);
        // The line is the main window's again, at its baud rate.
        QVERIFY(!tool.program->controller().lease().held());
        QCOMPARE(tool.program->comm().baudRate(), 9600);

        // The record tab lists station 2's calibration, said past due.
        const std::vector<QString> numbers = tool.tab().reportNumbers();
        QCOMPARE(numbers.size(), std::size_t(2));
        kt::record::RecordView& record = tool.program->recordView();
        record.refresh();
        bool listed = false;
        for (int row = 0; row < record.instrumentList()->rowCount() && !listed; ++row) {
            record.instrumentList()->setCurrentCell(row, 0);
            listed = record.calibrationList()->count() == 1 &&
                     record.calibrationList()->item(0)->text().startsWith(numbers[1]);
        }
        QVERIFY(listed);
        QVERIFY2(record.calibrationList()->item(0)->text().contains(QStringLiteral("编号 A2")),
                 qPrintable(record.calibrationList()->item(0)->text()));
        QVERIFY2(record.calibrationList()->item(0)->text().contains(QStringLiteral("已过有效期")),
                 qPrintable(record.calibrationList()->item(0)->text()));
        QVERIFY(record.saveCertificate(dir.filePath(QStringLiteral("reprint.pdf"))));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("reprint.pdf"))).size() > 0);
        // A mistake in the entered facts is mended by an amended certificate under a new number.
        kt::calibration::CertificateDetails corrected = tool.tab().lastRun().details;
        corrected.customer = QStringLiteral("粮库三分库");
        const auto amended =
            record.amendChosenCalibration(QStringLiteral("A2"), QStringLiteral("王工"), corrected);
        QVERIFY(amended);
        const auto kept =
            kt::record::readCalibration(tool.program->recordStore().database(), *amended);
        QVERIFY(kept);
        QCOMPARE(kept->run.details.replaces, numbers[1]);
        QCOMPARE(kept->run.details.customer, QStringLiteral("粮库三分库"));

        const QString folder = dir.filePath(QStringLiteral("certificates"));
        QVERIFY2(tool.tab().writeCertificates(folder), qPrintable(tool.tab().statusText()));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

        // The next run's rows show nothing of this one: station 4 does not answer, and its rows
        // stay empty where station 2's figures were.
        tool.start(QStringLiteral("1,4"), 3);
        QVERIFY2(tool.running(), qPrintable(tool.tab().statusText()));
        QCOMPARE(tool.cell(kStation2Temperature, kFoundError), QString());
        QVERIFY(QTest::qWaitFor([&] { return tool.button("calibrationWrite")->isEnabled(); },
                                kRunLimitMs));
        QVERIFY2(tool.cell(kStation2, kReading).startsWith(QStringLiteral("站 4")),
                 qPrintable(tool.cell(kStation2, kReading)));
        for (const auto column : {kReference, kFound, kFoundError, kCorrection}) {
            QCOMPARE(tool.cell(kStation2Temperature, column), QString());
        }
        tool.tab().confirmCorrections(false);
        QVERIFY(QTest::qWaitFor([&] { return !tool.running(); }, kRunLimitMs));
        QCOMPARE(tool.cell(kStation2Temperature, kFoundError), QString());
    }

    // The operator unticks one of the proposals: it is not written and said so, the others are.
    void anUntickedProposalIsNotWritten() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "1,3", "--sensor-error", "1:0.8,-2,0,0"}),
                 qPrintable(sim.failure()));
        ProgramOn tool(sim.linkPath());
        tool.start(QStringLiteral("1"), 3);
        QVERIFY2(tool.running(), qPrintable(tool.tab().statusText()));
        QVERIFY(QTest::qWaitFor([&] { return tool.button("calibrationWrite")->isEnabled(); },
                                kRunLimitMs));
        QTableWidgetItem* temperature = tool.tab().table()->item(kStation1Temperature, kCorrection);
        QCOMPARE(temperature->checkState(), Qt::Checked);
        QCOMPARE(tool.tab().table()->item(kStation1Humidity, kCorrection)->checkState(),
                 Qt::Checked);
        // A reading that needs no correction has nothing to untick.
        QVERIFY(!(tool.tab().table()->item(kStation1Humidity + 1, kCorrection)->flags() &
                  Qt::ItemIsUserCheckable));
        temperature->setCheckState(Qt::Unchecked);
        QTest::mouseClick(tool.button("calibrationWrite"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !tool.running(); }, kRunLimitMs));

        QCOMPARE(tool.cell(kStation1Temperature, kCorrection),
                 QStringLiteral("0.00 → -0.80 操作员未选用，未写入"));
        QVERIFY(!(temperature->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(tool.cell(kStation1Temperature, kLeftError), QStringLiteral("0.80 不合格"));
        QCOMPARE(tool.cell(kStation1Humidity, kCorrection), QStringLiteral("0.00 → 2.00 已写入"));
        const auto& readings = tool.tab().lastRun().instruments.front().readings;
        QVERIFY(!readings[0].correction.written);
        QCOMPARE(readings[0].correction.refusal, QStringLiteral("操作员未选用，未写入"));
        QVERIFY(readings[1].correction.confirmed);
    }

    // The typed reference starts empty, is remembered as typed, and an empty one is refused
    // before the line is taken.
    void typedReferenceStartsEmptyAndIsRemembered() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "1"}), qPrintable(sim.failure()));
        {
            ProgramOn tool(sim.linkPath());
            for (const Quantity quantity : kt::calibration::kQuantities) {
                QCOMPARE(tool.tab().referenceValueBox(quantity)->text(), QString());
            }
            tool.tab().referenceValueBox(Quantity::Temperature)->setText(QStringLiteral("25.0"));
            tool.tab().referenceValueBox(Quantity::Humidity)->setText(QStringLiteral("50"));
            tool.tab().stationsBox()->setText(QStringLiteral("1"));
            tool.tab().startCalibration();
            QVERIFY(!tool.running());
            QVERIFY(!tool.program->controller().lease().held());
            const QString status = tool.tab().statusText();
            QVERIFY2(status.startsWith(QStringLiteral("参考值未填写或不是数字")) &&
                         status.contains(QStringLiteral("光照")) &&
                         !status.contains(QStringLiteral("温度")),
                     qPrintable(status));
        }
        ProgramOn again(sim.linkPath());
        QCOMPARE(again.tab().referenceValueBox(Quantity::Temperature)->text(),
                 QStringLiteral("25.0"));
        QCOMPARE(again.tab().referenceValueBox(Quantity::Humidity)->text(), QStringLiteral("50"));
        QCOMPARE(again.tab().referenceValueBox(Quantity::Moisture)->text(), QString());
    }

    // With no due date entered, its calendar opens at today's month.
    void dueDateCalendarOpensAtToday() {
        ProgramOn tool(QStringLiteral("/dev/kt4400r-no-such-port"));
        tool.program->analysis().bringUp();
        QDateEdit* due = tool.tab().standardDueBox();
        QCOMPARE(due->text(), QStringLiteral("未填写"));
        QTest::mouseClick(due, Qt::LeftButton, {}, QPoint(due->width() - 4, due->height() / 2));
        QCalendarWidget* calendar = due->calendarWidget();
        QVERIFY(QTest::qWaitFor([&] { return calendar->isVisible(); }, 5000));
        QCOMPARE(calendar->yearShown(), QDate::currentDate().year());
        QCOMPARE(calendar->monthShown(), QDate::currentDate().month());
        // Nothing is entered by opening it.
        QCOMPARE(due->text(), QStringLiteral("未填写"));
        calendar->window()->close();
    }

    // Before the first calibration the tab asks who performs it, and never takes the login.
    void asksForThePerformer() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "1,3"}), qPrintable(sim.failure()));
        kt::record::rememberOperatorName(QString());
        ProgramOn tool(sim.linkPath());
        QCOMPARE(tool.tab().identity().operatorBox()->text(), QString());
        tool.start(QStringLiteral("1"), 3);
        QVERIFY(!tool.running());
        QVERIFY2(tool.tab().statusText().contains(QStringLiteral("请先填写校准员姓名")),
                 qPrintable(tool.tab().statusText()));
    }

    // A scanner's Enter moves on to the next instrument's box.
    void scannerEnterMovesToTheNextBox() {
        ProgramOn tool(QStringLiteral("/dev/null"));
        tool.tab().stationsBox()->setText(QStringLiteral("4,7,9"));
        auto& identity = tool.tab().identity();
        QVERIFY(identity.serialBox(4) && identity.serialBox(7) && identity.serialBox(9));
        identity.window()->show();
        identity.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(identity.window()));
        identity.serialBox(4)->setFocus();
        QTest::keyClicks(identity.serialBox(4), QStringLiteral("KT-0004"));
        QTest::keyClick(identity.serialBox(4), Qt::Key_Return);
        QVERIFY(identity.serialBox(7)->hasFocus());
        // The stations typed again keep what was scanned for each.
        tool.tab().stationsBox()->setText(QStringLiteral("4,9"));
        QCOMPARE(identity.serialBox(4)->text(), QStringLiteral("KT-0004"));
        QCOMPARE(identity.serials(), (std::map<int, QString>{{4, QStringLiteral("KT-0004")}}));
    }

    // The standard saved as a file loads back into the boxes; the tab says what its
    // traceability lacks before the run.
    void savesAndLoadsTheStandard() {
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("standard.txt"));
        {
            ProgramOn tool(QStringLiteral("/dev/null"));
            QVERIFY2(tool.tab().traceabilityText().contains(QStringLiteral("未填写标准器名称")),
                     qPrintable(tool.tab().traceabilityText()));
            tool.tab().standardNameBox()->setText(QStringLiteral("温湿度标准器 HMT-330"));
            tool.tab().standardDueBox()->setDate(QDate::currentDate().addYears(1));
            tool.tab().standardUncertaintyBox(Quantity::Humidity)->setValue(1.5);
            QVERIFY(tool.tab().traceabilityText().contains(QStringLiteral("未填写标准器编号")));
            QVERIFY(!tool.tab().traceabilityText().contains(QStringLiteral("不确定度")));
            QVERIFY(tool.tab().saveStandard(path));
        }
        QSettings().remove(QStringLiteral("calibration"));
        ProgramOn tool(QStringLiteral("/dev/null"));
        QCOMPARE(tool.tab().standardNameBox()->text(), QString());
        QVERIFY2(tool.tab().loadStandard(path), qPrintable(tool.tab().statusText()));
        QCOMPARE(tool.tab().standardNameBox()->text(), QStringLiteral("温湿度标准器 HMT-330"));
        QCOMPARE(tool.tab().standardUncertaintyBox(Quantity::Humidity)->value(), 1.5);
        QCOMPARE(tool.tab().standardDueBox()->date(), QDate::currentDate().addYears(1));
    }

    // Closing the second window after "写入修正值" asks first: a no keeps the run, a yes stops it
    // after the writes on the line, and the line is the main window's again. A search started
    // meanwhile is refused, naming the calibration. The record holds the run as aborted, with
    // its writes and no report number, and the record tab lists it with its reason.
    void closingTheSecondWindowAsksFirst() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "1,3", "--sensor-error", "1:0.8,0,0,0"}),
                 qPrintable(sim.failure()));
        const QTemporaryDir dir;
        ProgramOn tool(sim.linkPath(), dir.filePath(QStringLiteral("record.sqlite")));
        tool.program->analysis().bringUp();
        tool.start(QStringLiteral("1"), 3);
        QVERIFY2(tool.running(), qPrintable(tool.tab().statusText()));
        tool.program->findView().startSearch();
        QVERIFY2(tool.program->findView().statusText().contains(QStringLiteral("校准正在进行")),
                 qPrintable(tool.program->findView().statusText()));
        QVERIFY(QTest::qWaitFor([&] { return tool.button("calibrationWrite")->isEnabled(); },
                                kRunLimitMs));
        QTest::mouseClick(tool.button("calibrationWrite"), Qt::LeftButton);

        tool.messages.answer = false;
        tool.program->analysis().close();
        QCOMPARE(tool.messages.asked.size(), 1);
        QCOMPARE(tool.messages.asked.front().text,
                 QString::fromUtf8(kt::messages::kStopCalibration));
        QVERIFY(tool.program->analysis().isVisible());
        QVERIFY(tool.running());

        tool.messages.answer = true;
        tool.program->analysis().close();
        QVERIFY(QTest::qWaitFor([&] { return !tool.running(); }, 5000));
        // The window closes once the run has ended and is kept.
        QTRY_VERIFY_WITH_TIMEOUT(!tool.program->analysis().isVisible(), 5000);
        QVERIFY(!tool.program->controller().lease().held());
        QCOMPARE(tool.program->comm().baudRate(), 9600);
        QVERIFY2(tool.tab().statusText().contains(QStringLiteral("已中止：窗口已关闭")),
                 qPrintable(tool.tab().statusText()));
        QVERIFY(!tool.button("calibrationCertificates")->isEnabled());
        const auto listed = kt::record::calibrations(tool.program->recordStore().database());
        QCOMPARE(listed.size(), std::size_t{1});
        QCOMPARE(listed.front().aborted, std::optional<kt::calibration::AbortReason>(
                                             kt::calibration::AbortReason::WindowClosed));
        QCOMPARE(listed.front().reportNumber, QString());
        QCOMPARE(tool.tab().lastRun().instruments.front().readings[0].correction.written,
                 std::optional<double>(-0.8));
        QSqlQuery written(tool.program->recordStore().database());
        QVERIFY(written.exec(QStringLiteral("SELECT correction_written FROM calibration_reading"
                                            " WHERE quantity = 'temperature'")));
        QVERIFY(written.next());
        QCOMPARE(written.value(0).toDouble(), -0.8);
        // The record tab lists it with its reason, and has no certificate of it.
        kt::record::RecordView& record = tool.program->recordView();
        record.refresh();
        bool inTab = false;
        for (int row = 0; row < record.instrumentList()->rowCount() && !inTab; ++row) {
            record.instrumentList()->setCurrentCell(row, 0);
            inTab = record.calibrationList()->count() == 1 &&
                    record.calibrationList()->item(0)->text().startsWith(
                        QStringLiteral("已中止：窗口已关闭"));
        }
        QVERIFY(inTab);
        QVERIFY(!record.saveCertificate(dir.filePath(QStringLiteral("aborted.pdf"))));
    }

    // "不修正": the run compares as found and writes nothing; the choice is remembered.
    void adjustmentChoiceIsTakenAndRemembered() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "1,3", "--sensor-error", "1:0.8,0,0,0"}),
                 qPrintable(sim.failure()));
        {
            ProgramOn tool(sim.linkPath());
            auto* adjust = tool.tab().findChild<QComboBox*>(QStringLiteral("calibrationAdjust"));
            QVERIFY(adjust != nullptr);
            adjust->setCurrentIndex(2);
            tool.start(QStringLiteral("1"), 3);
            QVERIFY2(tool.running(), qPrintable(tool.tab().statusText()));
            QVERIFY(!adjust->isEnabled() || !adjust->parentWidget()->isEnabled());
            QVERIFY(QTest::qWaitFor([&] { return !tool.running(); }, kRunLimitMs));
            QVERIFY(!tool.tab().lastRun().adjusted);
            QVERIFY(!tool.tab().lastRun().instruments.front().readings[0].correction.written);
        }
        ProgramOn again(sim.linkPath());
        QCOMPARE(
            again.tab().findChild<QComboBox*>(QStringLiteral("calibrationAdjust"))->currentIndex(),
            2);
    }

    void refusedWhilePolling() {
        SimProcess sim;
        QVERIFY2(sim.start({"--chamber", "--stations", "1,3"}), qPrintable(sim.failure()));
        ProgramOn tool(sim.linkPath());
        tool.click("cmdOneM");
        QVERIFY(tool.program->controller().timer2().isActive());
        tool.start(QStringLiteral("1"), 3);
        QVERIFY(!tool.running());
        QCOMPARE(tool.tab().statusText(), QStringLiteral("主窗口正在定时读取：请先停止读取。"));
        QVERIFY(!tool.program->controller().lease().held());
        tool.click("cmdStopOnce");
    }

    void standardRemembered_data() {
        QTest::addColumn<int>("dueInDays");
        QTest::addColumn<QString>("said");
        QTest::newRow("within its due date") << 30 << QString();
        QTest::newRow("due today") << 0 << QString();
        QTest::newRow("past its due date") << -1 << QStringLiteral("标准器已过有效期");
    }
    void standardRemembered() {
        QFETCH(int, dueInDays);
        QFETCH(QString, said);
        const QDate due = QDate::currentDate().addDays(dueInDays);
        {
            ProgramOn tool(QStringLiteral("/dev/kt4400r-no-such-port"));
            tool.tab().standardNameBox()->setText(QStringLiteral("标准温湿度计"));
            tool.tab().standardDueBox()->setDate(due);
            tool.tab().toleranceBox(Quantity::Humidity)->setValue(2.5);
            QCOMPARE(tool.tab().standardText(), said);
        }
        ProgramOn again(QStringLiteral("/dev/kt4400r-no-such-port"));
        QCOMPARE(again.tab().standardNameBox()->text(), QStringLiteral("标准温湿度计"));
        QCOMPARE(again.tab().standardDueBox()->date(), due);
        QCOMPARE(again.tab().toleranceBox(Quantity::Humidity)->value(), 2.5);
        // Not touched: the calibration library's default.
        QCOMPARE(again.tab().toleranceBox(Quantity::Temperature)->value(), 0.5);
        QCOMPARE(again.tab().standardText(), said);
    }

private:
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(TstCalibrationView)
#include "tst_calibration_view.moc"
