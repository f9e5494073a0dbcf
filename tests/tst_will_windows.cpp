/*
 * Exercises WillWindows with plain widgets in place of the real data-entry windows. Each test
 * hands it a factory, calls show() for some will types, and looks at what openWindow() returns.
 * Between them they hold it to one window per type, reused while open and made anew after closing,
 * and to a cascade in which a freed place is taken again.
 */
#include "will_windows.h"

#include <QApplication>
#include <QTest>

class tst_WillWindows : public QObject {
    Q_OBJECT

private slots:
    void showingAnOpenWindowKeepsIt();
    void aClosedWindowOpensAfresh();
    void eachTypeHasItsOwnWindow();
    void closeAllClosesEveryWindow();
    void windowsOpenCascaded();

private:
    // The factory keeps a reference to the caller's counter, so the tests declare the counter
    // before the WillWindows that holds the factory.
    WillWindows::Factory countingFactory(int &made)
    {
        return [&made](WillType) {
            ++made;
            return new QWidget;
        };
    }
};

void tst_WillWindows::showingAnOpenWindowKeepsIt()
{
    int made = 0;
    WillWindows windows(countingFactory(made));
    windows.show(WillType::HusbandSimple);
    QWidget *first = windows.openWindow(WillType::HusbandSimple);
    // The title stands for typed work: a window rebuilt by the second show() would have lost it.
    first->setWindowTitle(QStringLiteral("typed into"));

    windows.show(WillType::HusbandSimple);

    QCOMPARE(made, 1);
    QCOMPARE(windows.openWindow(WillType::HusbandSimple), first);
    QCOMPARE(first->windowTitle(), QStringLiteral("typed into"));
    QVERIFY(first->isVisible());
}

void tst_WillWindows::aClosedWindowOpensAfresh()
{
    int made = 0;
    WillWindows windows(countingFactory(made));
    windows.show(WillType::SingleSiblings);
    // A QPointer turns null when its widget is destroyed, where a plain pointer would dangle.
    QPointer<QWidget> first = windows.openWindow(WillType::SingleSiblings);

    first->close();
    QTRY_VERIFY(first.isNull()); // closing destroys the window
    QCOMPARE(windows.openWindow(WillType::SingleSiblings), nullptr);

    windows.show(WillType::SingleSiblings);
    QCOMPARE(made, 2);
    QVERIFY(windows.openWindow(WillType::SingleSiblings) != nullptr);
}

void tst_WillWindows::eachTypeHasItsOwnWindow()
{
    int made = 0;
    WillWindows windows(countingFactory(made));
    for (WillType type : allWillTypes)
        windows.show(type);
    QCOMPARE(made, int(allWillTypes.size()));
    // A set drops duplicates, so two types sharing a window would make it smaller than the list of
    // types.
    QSet<QWidget *> distinct;
    for (WillType type : allWillTypes)
        distinct.insert(windows.openWindow(type));
    QCOMPARE(distinct.size(), int(allWillTypes.size()));
}

void tst_WillWindows::closeAllClosesEveryWindow()
{
    int made = 0;
    WillWindows windows(countingFactory(made));
    windows.show(WillType::WifeChildren);
    windows.show(WillType::SingleParents);
    QPointer<QWidget> a = windows.openWindow(WillType::WifeChildren);
    QPointer<QWidget> b = windows.openWindow(WillType::SingleParents);

    windows.closeAll();

    // Checked without waiting for events: the windows must already be destroyed when closeAll()
    // returns.
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QCOMPARE(windows.openWindow(WillType::WifeChildren), nullptr);
}

void tst_WillWindows::windowsOpenCascaded()
{
    // GIVEN windows that each open at the same place, as the data-entry
    // windows do: centred on the screen
    const QPoint centre(300, 200);
    // Every window is put at the same spot, so any offset seen later comes from WillWindows.
    WillWindows windows([&centre](WillType) {
        auto *window = new QWidget;
        window->resize(400, 300);
        window->move(centre);
        return window;
    });

    // WHEN three are opened
    windows.show(WillType::HusbandSimple);
    windows.show(WillType::WifeSimple);
    windows.show(WillType::SingleParents);

    // THEN the first stands where it opens, and each later one down and to
    // the right of the one before, never on top of it
    const QPoint first = windows.openWindow(WillType::HusbandSimple)->pos();
    const QPoint second = windows.openWindow(WillType::WifeSimple)->pos();
    const QPoint third = windows.openWindow(WillType::SingleParents)->pos();
    QCOMPARE(first, centre);
    QVERIFY(second.x() > first.x() && second.y() > first.y());
    // The step is constant, whatever its size: with second at +20, third must be at +40.
    QCOMPARE(third - second, second - first);

    // AND a window opened once the first has closed takes its place
    QPointer<QWidget> closing = windows.openWindow(WillType::HusbandSimple);
    closing->close();
    QTRY_VERIFY(closing.isNull());
    // Two windows are still open, yet the new one goes to the first place: the free place decides,
    // not the number of windows opened.
    windows.show(WillType::WifeChildren);
    QCOMPARE(windows.openWindow(WillType::WifeChildren)->pos(), centre);
}

QTEST_MAIN(tst_WillWindows)
#include "tst_will_windows.moc"
