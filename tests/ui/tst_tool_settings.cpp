// The tool's settings: kept under its own names, taken over from where earlier versions kept
// them, and the second window open again at start when it was open as the main window closed.
// Every setting goes to a folder of the test's own.

#include "program_on_line.h"
#include "ui/tool_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TstToolSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void earlierSettingsAreTakenOver_data();
    void earlierSettingsAreTakenOver();
    void secondWindowComesBack_data();
    void secondWindowComesBack();

private:
    QTemporaryDir folder_;
};

namespace {

const QString kOperatorKey = QStringLiteral("record/operator");

QSettings earlierSettings() {
    return QSettings(QStringLiteral("Unknown Organization"), QStringLiteral("kt4400r-tool"));
}

} // namespace

void TstToolSettings::initTestCase() {
    QVERIFY(folder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
}

void TstToolSettings::init() {
    QSettings().clear();
    earlierSettings().clear();
}

void TstToolSettings::earlierSettingsAreTakenOver_data() {
    QTest::addColumn<QString>("earlier"); // the operator kept by an earlier version, if any
    QTest::addColumn<QString>("current"); // the operator kept under the tool's names, if any
    QTest::addColumn<QString>("kept");
    QTest::newRow("earlier only") << "张工"
                                  << ""
                                  << "张工";
    QTest::newRow("both: the current wins") << "张工"
                                            << "李工"
                                            << "李工";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
}

void TstToolSettings::earlierSettingsAreTakenOver() {
    QFETCH(QString, earlier);
    QFETCH(QString, current);
    QFETCH(QString, kept);
    if (!earlier.isEmpty()) {
        earlierSettings().setValue(kOperatorKey, earlier);
    }
    if (!current.isEmpty()) {
        QSettings(QStringLiteral("KT4400R"), QStringLiteral("kt4400r-tool"))
            .setValue(kOperatorKey, current);
    }

    kt::nameToolSettings();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("KT4400R"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("kt4400r-tool"));
    QCOMPARE(QSettings().fileName(), folder_.filePath(QStringLiteral("KT4400R/kt4400r-tool.conf")));
    QCOMPARE(QSettings().value(kOperatorKey).toString(), kept);
    // The earlier file is left as it was.
    QCOMPARE(earlierSettings().value(kOperatorKey).toString(), earlier);
}

void TstToolSettings::secondWindowComesBack_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

void TstToolSettings::secondWindowComesBack() {
    QFETCH(bool, open);
    {
        ProgramOnLine first;
        first.program->analysis().rememberAcrossSessions();
        QVERIFY(!first.program->analysis().isVisible());
        if (open) {
            first.program->analysis().bringUp();
        }
        // As the tool ends: the main window closes, and the second window with it.
        first.window().close();
        first.program->analysis().close();
        QCOMPARE(QSettings().value(QStringLiteral("analysis/open")).toBool(), open);
    }
    ProgramOnLine next;
    next.program->analysis().rememberAcrossSessions();
    QCOMPARE(next.program->analysis().isVisible(), open);
}

QTEST_MAIN(TstToolSettings)
#include "tst_tool_settings.moc"
