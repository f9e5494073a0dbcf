#include "data_entry_window.h"
#include "default_paper.h"
#include "desktop_doubles.h"
#include "main_menu.h"
#include "paper_view.h"
#include "recording_printer.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)

namespace {

class NoPrinting final : public WillPrinter {
public:
    WillPrinting *printWill(WillType, const ReferenceFontSource &, QWidget *) override
    {
        return new WillPrinting(&m_printings);
    }
    WillPrinting *printCopy(const QByteArray &, QWidget *) override
    {
        return new WillPrinting(&m_printings);
    }
    WillPrinting *printAffidavit(WillType, const ReferenceFontSource &, QWidget *) override
    {
        return new WillPrinting(&m_printings);
    }

private:
    QObject m_printings;
};

/// Every label's text fits its label, and every control lies inside the
/// control that holds it, at the scale factor the test runs at.
void checkNothingClipped(QWidget *window, const QStringList &mayOverhang = {})
{
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->isHidden() || widget->objectName().isEmpty()
            || widget->objectName().startsWith(u"qt_"_s))
            continue;
        const QString where = window->objectName() + u'/' + widget->objectName();
        const QRect inside = widget->parentWidget()->rect();
        QVERIFY2(inside.contains(widget->geometry()) || mayOverhang.contains(widget->objectName()),
                 qPrintable(where));
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            QVERIFY2(text.width() <= label->width(),
                     qPrintable(where + u" is too narrow for its text"_s));
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QSize text = button->fontMetrics().size(Qt::TextSingleLine, button->text());
            QVERIFY2(text.width() < button->width() && text.height() < button->height(),
                     qPrintable(where));
        }
    }
}

} // namespace

// Run at the scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR): layouts given in
// twips scale with their fonts, so nothing may be cut off at any of them.
class tst_HiDpi : public QObject {
    Q_OBJECT

private slots:
    void mainWindow();
    void dataEntryWindows_data();
    void dataEntryWindows();
    void paperView();
};

void tst_HiDpi::mainWindow()
{
    FakeDesktop desktop;
    WillWindows windows([](WillType) { return new QWidget; });
    WillParticularsModel particulars;
    MainMenu menu(desktop.services(), windows, particulars);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu, 30000));
    // The picture and the two big digits reach a pixel past the window's edge
    // by their own layout; what they show is checked below.
    checkNothingClipped(&menu, {u"wall1"_s, u"Label6"_s, u"Label7"_s});
    // The "9" and the "6" stand whole inside the window.
    for (const QString &name : {u"Label6"_s, u"Label7"_s}) {
        auto *label = menu.findChild<QLabel *>(name);
        const QRect glyph = label->fontMetrics().tightBoundingRect(label->text());
        QVERIFY2(label->mapTo(&menu, QPoint(0, label->fontMetrics().ascent() + glyph.bottom())).y()
                     <= menu.height(),
                 qPrintable(name));
    }
}

void tst_HiDpi::dataEntryWindows_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillTypeRow &row : willTypeCatalogue())
        QTest::newRow(row.window.toLatin1().constData()) << row.type;
}

void tst_HiDpi::dataEntryWindows()
{
    QFETCH(WillType, type);
    FakeDesktop desktop;
    WillParticularsModel particulars;
    NoPrinting printer;
    DataEntryWindow window(catalogueRow(type), particulars, desktop.services(), printer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
    checkNothingClipped(&window);
}

void tst_HiDpi::paperView()
{
    // A three-page will beside its window, on a paper told at once.
    class FixedPaper final : public PaperSource {
    public:
        void find() override
        {
            QTimer::singleShot(0, this, [this] { emit found(DefaultPaper::regionalPaper(), {}); });
        }
    } paper;
    FakeDesktop desktop;
    WillParticularsModel particulars;
    particulars.write(Particular::TestatorName, u"Ann Lee"_s);
    NoPrinting printer;
    DataEntryWindow window(catalogueRow(WillType::WifeChildren), particulars, desktop.services(),
                           printer, &paper);
    window.show();
    QTRY_VERIFY(window.paperView() != nullptr);
    PaperView *view = window.paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(view, 30000));
    checkNothingClipped(view);
    // Painted at the screen's own density: a picture of it has as many
    // pixels as the screen shows, none blown up.
    const QPixmap picture = view->grab();
    QCOMPARE(picture.devicePixelRatio(), view->devicePixelRatioF());
    QVERIFY(!picture.toImage().isNull());
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
