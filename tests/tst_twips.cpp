/*
 * Checks the conversion of twips to pixels, at 15 to the pixel, and the centring of a window on a
 * screen, against fixed answers. Each _data slot lists inputs with the result expected, and Qt
 * Test runs the slot of the same stem once for each row, so a failure names its row.
 */
#include "twips.h"

#include <QTest>

class tst_Twips : public QObject {
    Q_OBJECT

private slots:
    void centredTopLeft_data();
    void centredTopLeft();
    void toPixels_data();
    void toPixels();
};

void tst_Twips::centredTopLeft_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("topLeft");

    // Half of what the window leaves free on each axis: (19200 - 6690) / 2 is 6255 and (10800 -
    // 5040) / 2 is 2880.
    QTest::newRow("even differences")
        << QSize(19200, 10800) << QSize(6690, 5040) << QPoint(6255, 2880);
    QTest::newRow("odd differences truncate down")
        << QSize(19215, 10815) << QSize(6690, 5040) << QPoint(6262, 2887);
    QTest::newRow("same size") << QSize(6690, 5040) << QSize(6690, 5040) << QPoint(0, 0);
    // A screen smaller than the window: the window goes partly off the screen,
    // and an odd negative difference truncates toward zero (-691 / 2 is -345).
    QTest::newRow("negative odd differences truncate toward zero")
        << QSize(6000, 4000) << QSize(6691, 5041) << QPoint(-345, -520);
    QTest::newRow("negative even differences")
        << QSize(6000, 4000) << QSize(7000, 5000) << QPoint(-500, -500);
}

void tst_Twips::centredTopLeft()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, topLeft);
    QCOMPARE(twips::centredTopLeft(screen, window), topLeft);
}

void tst_Twips::toPixels_data()
{
    QTest::addColumn<int>("twipsValue");
    QTest::addColumn<int>("pixels");

    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("main window width") << 6690 << 446;
    // Pixels round to the nearest, where centring drops the half: 7 / 15 is about 0.47 and gives
    // 0, 8 / 15 is about 0.53 and gives 1.
    QTest::newRow("just under half a pixel") << 7 << 0;
    QTest::newRow("just over half a pixel") << 8 << 1;
    QTest::newRow("negative") << -15 << -1;
    QTest::newRow("negative centre position") << -345 << -23;
}

void tst_Twips::toPixels()
{
    QFETCH(int, twipsValue);
    QFETCH(int, pixels);
    QCOMPARE(twips::toPixels(twipsValue), pixels);
}

QTEST_GUILESS_MAIN(tst_Twips)
#include "tst_twips.moc"
