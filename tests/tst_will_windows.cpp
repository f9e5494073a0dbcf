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

private:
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

    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QCOMPARE(windows.openWindow(WillType::WifeChildren), nullptr);
}

QTEST_MAIN(tst_WillWindows)
#include "tst_will_windows.moc"
