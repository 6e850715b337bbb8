// The traffic cells' cutting of a text too wide for its cell.
#include "analysis/traffic_cell_delegate.h"

#include <QFontMetrics>
#include <QTest>

class TestTrafficCellDelegate : public QObject {
    Q_OBJECT

private slots:
    // Cut as Qt cuts it, whatever the characters, looking at fewer of them.
    void cutsATextAsElidingItWholeDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a reply of ten registers")
            << QStringLiteral("01 03 14 0A 3C 14 70 00 F1 0A EB 00 00 00 00 00 00 00 00 27 10 "
                              "00 00 5A 5A");
        QTest::newRow("words") << QStringLiteral("异常应答 0B 网关目标设备响应失败");
        QTest::newRow("characters narrower than a space") << QString(60, u'.');
        QTest::newRow("characters narrower than a space after wide ones")
            << QString(8, u'W') + QString(60, u'|');
        QTest::newRow("no space") << QString(40, u'0');
    }
    void cutsATextAsElidingItWholeDoes() {
        QFETCH(QString, text);
        const QFontMetrics metrics(QFont{});
        for (int width = 0; width <= metrics.horizontalAdvance(text) + 2; width += 3) {
            QCOMPARE(kt::TrafficCellDelegate::elided(metrics, text, width),
                     metrics.elidedText(text, Qt::ElideRight, width));
        }
    }
};

QTEST_MAIN(TestTrafficCellDelegate)
#include "tst_traffic_cell_delegate.moc"
