#include "data_entry_window.h"
#include "default_paper.h"
#include "paper_view.h"
#include "print_server.h"
#include "qt_desktop.h"
#include "quillmere_application.h"
#include "sample_particulars.h"
#include "will_particulars_model.h"
#include "will_printer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

// How closely the view of a will follows the typing, and what it adds to
// opening a data-entry window. It measures; it asserts nothing. Run it with
//   QT_QPA_PLATFORM=offscreen build/dev/tests/bench_paper_view [changes] [openings]
//   tools/with_display.sh build/dev/tests/bench_paper_view [changes] [openings]
// (301 changes and 31 openings of each kind when none are given; a count of
// 0 leaves that part out, to profile the other alone). Every figure is a
// median of times taken one by one, with the 90th percentile beside it: a
// page that keeps up with typing must do so for nearly every key, not on
// average.

namespace {

/// A printer's paper, told at once, as the program's paper source tells the
/// paper it found before: the view's own cost, without the print server's.
class FixedPaper final : public PaperSource {
public:
    void find() override { emit found(DefaultPaper::regionalPaper(), {}); }
};

/// A will printer for windows that are not printed from here.
class NoPrinting final : public WillPrinter {
public:
    WillPrinting *printWill(WillType, const ReferenceFontSource &, QWidget *) override
    {
        return new WillPrinting;
    }
    WillPrinting *printCopy(const QByteArray &, QWidget *) override { return new WillPrinting; }
    WillPrinting *printAffidavit(WillType, const ReferenceFontSource &, QWidget *) override
    {
        return new WillPrinting;
    }
};

/// Notes which windows have been painted, and how often the pages of a view
/// have been painted with a will laid out on them; and when, since reset, each
/// step of an opening began. A paint is over once the event it arrived in has
/// been handled.
class PaintWatch final : public QObject {
public:
    QElapsedTimer clock;
    QWidget *window = nullptr;
    QPointer<QWidget> beside; ///< a second window opened with the first, if any
    QPointer<const PaperView> view; ///< the view opened with the window, if any
    bool windowPainted = false;
    bool besidePainted = false;
    bool pagesPainted = false;
    int pagePaints = 0;
    qint64 windowPaint = -1; ///< the window's first paint
    qint64 viewShown = -1; ///< the view shown, its paper not yet known
    qint64 viewPaint = -1; ///< the view's first paint, with or without the will
    qint64 paperFound = -1; ///< the paper told; the view lays the will out as it is exposed
    qint64 laidOut = -1; ///< the view done with the paper: the will laid out
    qint64 pagesPaint = -1; ///< the first paint of the will laid out

    void reset()
    {
        clock.start();
        window = beside = nullptr;
        view = nullptr;
        windowPainted = besidePainted = pagesPainted = false;
        pagePaints = 0;
        windowPaint = viewShown = viewPaint = paperFound = laidOut = pagesPaint = -1;
    }
    void noteFound()
    {
        if (paperFound < 0)
            paperFound = clock.nsecsElapsed();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (view != nullptr && laidOut < 0 && !view->layout().pages.isEmpty())
            laidOut = clock.nsecsElapsed();
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && viewShown < 0
            && qobject_cast<const PaperView *>(widget) != nullptr) {
            viewShown = clock.nsecsElapsed();
            view = qobject_cast<const PaperView *>(widget);
        }
        // Noted at the first event after the view has laid the will out.
        if (view != nullptr && laidOut < 0 && !view->layout().pages.isEmpty())
            laidOut = clock.nsecsElapsed();
        if (event->type() != QEvent::Paint)
            return false;
        if (widget->window() == window && !windowPainted) {
            windowPainted = true;
            windowPaint = clock.nsecsElapsed();
        }
        if (beside != nullptr && widget->window() == beside)
            besidePainted = true;
        const auto *view = qobject_cast<const PaperView *>(widget->window());
        if (view != nullptr && viewPaint < 0)
            viewPaint = clock.nsecsElapsed();
        if (view != nullptr && !view->layout().pages.isEmpty()) {
            const auto *scroll = view->findChild<const QScrollArea *>(u"pages"_s);
            if (scroll != nullptr && widget == scroll->widget()) {
                if (!pagesPainted)
                    pagesPaint = clock.nsecsElapsed();
                pagesPainted = true;
                ++pagePaints;
            }
        }
        return false;
    }
};

struct Spread {
    double median = 0;
    double p90 = 0;
};

Spread spread(std::vector<double> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return {median, ms[std::size_t(0.9 * double(n - 1) + 0.5)]};
}

double median(const std::vector<double> &ms) { return spread(ms).median; }

/// Runs the event loop until the condition holds; false after ten seconds.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    // Wakes the loop now and then, should nothing else arrive.
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (waited.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool exposed(const QWidget *widget)
{
    return widget != nullptr && widget->windowHandle() != nullptr
        && widget->windowHandle()->isExposed();
}

void fill(WillParticularsModel &particulars)
{
    const WillParticulars sample = sampleParticulars();
    for (std::size_t i = 0; i < particularCount; ++i)
        particulars.write(Particular(i), sample[Particular(i)]);
}

bool shows(const PaperView &view, const QString &text)
{
    for (const QList<PaperLine> &page : view.layout().pages) {
        for (const PaperLine &line : page) {
            if (line.text.contains(text))
                return true;
        }
    }
    return false;
}

struct Bench {
    QtDesktop desktop;
    NoPrinting printer;
    FixedPaper fixedPaper;
    PaintWatch watch;
    QRect viewGeometry{0, 0, 400, 700}; ///< where the last view stood
};

/// Each change of the name, from the write into the shared particulars until
/// the visible part of the view has been painted again. Between two changes
/// the event loop runs, as it does between two keys.
void changes(Bench &bench, WillType type, int count)
{
    WillParticularsModel particulars;
    fill(particulars);
    DataEntryWindow window(catalogueRow(type), particulars, bench.desktop.services(), bench.printer,
                           &bench.fixedPaper);
    bench.watch.reset();
    bench.watch.window = &window;
    window.show();
    if (!runUntil([&] { return bench.watch.pagesPainted && exposed(window.paperView()); })) {
        std::printf("%s: the view never showed its pages\n", willTypeName(type));
        return;
    }
    QCoreApplication::processEvents();
    PaperView &view = *window.paperView();
    QWidget *viewport = view.findChild<QScrollArea *>(u"pages"_s)->viewport();

    // The name alternates between two spellings of one length: each write is
    // a real change, and every layout has the same work to do.
    const std::array names{u"John Albert Smith"_s, u"John Albert Smyth"_s};
    constexpr int warmUp = 10;
    std::vector<double> relayout, paint, total;
    int painted = 0;
    for (int i = -warmUp; i < count; ++i) {
        bench.watch.pagePaints = 0;
        QElapsedTimer clock;
        clock.start();
        particulars.write(Particular::TestatorName, names.at(std::size_t(i + warmUp) % 2));
        const qint64 laid = clock.nsecsElapsed();
        viewport->repaint();
        const qint64 done = clock.nsecsElapsed();
        if (i >= 0) {
            relayout.push_back(double(laid) / 1e6);
            paint.push_back(double(done - laid) / 1e6);
            total.push_back(double(done) / 1e6);
            painted += bench.watch.pagePaints > 0 ? 1 : 0;
        }
        QCoreApplication::processEvents();
    }
    const bool followed = shows(view, names.at(std::size_t(count + warmUp - 1) % 2));

    // The same through the keyboard: a letter typed into the name box, then
    // taken out again.
    QWidget *box = window.findChild<QWidget *>(u"Text2"_s);
    std::vector<double> typed;
    for (int i = -warmUp; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(box, (i + warmUp) % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
        viewport->repaint();
        if (i >= 0)
            typed.push_back(double(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }

    const Spread t = spread(total), r = spread(relayout), p = spread(paint), k = spread(typed);
    std::printf("%-16s %lld pages, view %dx%d: change to repainted page %.2f ms (p90 %.2f)"
                " = relayout %.2f (p90 %.2f) + paint %.2f (p90 %.2f); key typed %.2f ms"
                " (p90 %.2f); pages painted after %d of %d changes%s\n",
                willTypeName(type), static_cast<long long>(view.layout().pages.size()),
                viewport->width(), viewport->height(), t.median, t.p90, r.median, r.p90, p.median,
                p.p90, k.median, k.p90, painted, count,
                followed ? "" : "; THE VIEW DID NOT FOLLOW THE NAME");
    std::fflush(stdout);
}

/// What opens: the data-entry window alone; with a blank window beside it,
/// made and shown as the view is, which is the least a second window costs;
/// with its view on paper told at once; with its view on the paper the print
/// server tells.
enum class Opening { Alone, BlankBeside, View, ViewAskingServer };

/// When, in milliseconds from the making of the window, each step of an
/// opening with the view began. The view is made as soon as the event loop
/// runs after the window is shown, which may come before the window's first
/// paint.
struct Steps {
    double windowPainted = 0;
    double viewShown = 0; ///< its paper not yet known
    double viewPainted = 0; ///< with or without the will
    double paperTold = 0; ///< the paper told, perhaps before the view is shown
    double laidOut = 0; ///< the will laid out, not yet painted
    double pagesPainted = 0; ///< the will laid out
    double done = 0; ///< every window painted
};

/// One opening of a data-entry window, from its making until it has been
/// painted and, with a view or a blank window beside it, until that has been
/// painted too, the view with the will laid out; then the windows are closed
/// and gone. Milliseconds, or a negative number if it never got there.
double openOnce(Bench &bench, WillParticularsModel &particulars, WillType type, Opening opening,
                PaperSource *serverPaper, Steps &steps)
{
    PaperSource *paper = opening == Opening::View ? &bench.fixedPaper
        : opening == Opening::ViewAskingServer    ? serverPaper
                                                  : nullptr;
    bench.watch.reset();
    auto *window = new DataEntryWindow(catalogueRow(type), particulars, bench.desktop.services(),
                                       bench.printer, paper);
    bench.watch.window = window;
    window->show();
    if (opening == Opening::BlankBeside) {
        // As the data-entry window opens its view.
        QTimer::singleShot(0, window, [&bench] {
            auto *blank = new QWidget(nullptr, Qt::Window);
            blank->setAttribute(Qt::WA_DeleteOnClose);
            blank->setAttribute(Qt::WA_ShowWithoutActivating);
            blank->setGeometry(bench.viewGeometry);
            bench.watch.beside = blank;
            blank->show();
        });
    }
    const bool ready = runUntil([&] {
        if (!bench.watch.windowPainted || !exposed(window))
            return false;
        switch (opening) {
        case Opening::Alone:
            return true;
        case Opening::BlankBeside:
            return bench.watch.besidePainted && exposed(bench.watch.beside);
        case Opening::View:
        case Opening::ViewAskingServer:
            return bench.watch.pagesPainted && exposed(window->paperView());
        }
        return false;
    });
    const qint64 end = bench.watch.clock.nsecsElapsed();
    const PaintWatch &w = bench.watch;
    steps = {double(w.windowPaint) / 1e6,
             double(w.viewShown) / 1e6,
             double(w.viewPaint) / 1e6,
             double(w.paperFound) / 1e6,
             double(w.laidOut) / 1e6,
             double(w.pagesPaint) / 1e6,
             double(end) / 1e6};
    if (window->paperView() != nullptr)
        bench.viewGeometry = window->paperView()->geometry();
    window->close();
    delete window;
    if (bench.watch.beside != nullptr)
        bench.watch.beside->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return ready ? double(end) / 1e6 : -1;
}

/// Opens the window alone, with a blank window beside it and with its view
/// in turn, the order turning each round, so that all meet the same load on
/// the machine.
void openings(Bench &bench, WillType type, int count, PaperSource *serverPaper)
{
    WillParticularsModel particulars;
    fill(particulars);
    std::vector<Opening> kinds{Opening::Alone, Opening::BlankBeside, Opening::View};
    if (serverPaper != nullptr)
        kinds.push_back(Opening::ViewAskingServer);
    std::vector<std::vector<double>> times(kinds.size()), windowPainted(kinds.size());
    std::array<std::vector<double>, 7> steps;
    int failed = 0;
    constexpr int warmUp = 3;
    for (int round = -warmUp; round < count; ++round) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const std::size_t kind = (k + std::size_t(round + warmUp)) % kinds.size();
            Steps step;
            const double ms = openOnce(bench, particulars, type, kinds.at(kind), serverPaper, step);
            if (ms < 0) {
                ++failed;
                continue;
            }
            if (round < 0)
                continue;
            times.at(kind).push_back(ms);
            windowPainted.at(kind).push_back(step.windowPainted);
            if (kinds.at(kind) == Opening::View) {
                const std::array at{step.windowPainted, step.viewShown, step.viewPainted,
                                    step.paperTold,     step.laidOut,   step.pagesPainted,
                                    step.done};
                for (std::size_t s = 0; s < at.size(); ++s)
                    steps.at(s).push_back(at.at(s));
            }
        }
    }
    const Spread alone = spread(times.at(0)), blank = spread(times.at(1)),
                 viewed = spread(times.at(2));
    std::printf("%-16s window alone %.1f ms (p90 %.1f); with a blank window beside it %.1f ms"
                " (p90 %.1f), ratio %.2f; with its view %.1f ms (p90 %.1f), ratio %.2f",
                willTypeName(type), alone.median, alone.p90, blank.median, blank.p90,
                blank.median / alone.median, viewed.median, viewed.p90,
                viewed.median / alone.median);
    if (serverPaper != nullptr) {
        const Spread server = spread(times.at(3));
        std::printf("; with its view, paper asked of the print server %.1f ms (p90 %.1f),"
                    " ratio %.2f",
                    server.median, server.p90, server.median / alone.median);
    }
    if (failed > 0)
        std::printf(" (%d openings never got there)", failed);
    // The data-entry window must not appear later for its view.
    std::printf("\n%-16s the window first painted (medians, ms): alone %.1f, with a blank window"
                " beside it %.1f, with its view %.1f",
                "", median(windowPainted.at(0)), median(windowPainted.at(1)),
                median(windowPainted.at(2)));
    if (serverPaper != nullptr)
        std::printf(", with its view, paper from the print server %.1f",
                    median(windowPainted.at(3)));
    std::printf("\n%-16s with its view, when each step began (medians, ms): window painted %.1f,"
                " view shown %.1f, view painted %.1f, paper told %.1f, will laid out %.1f, its"
                " pages painted %.1f, done %.1f\n",
                "", median(steps[0]), median(steps[1]), median(steps[2]), median(steps[3]),
                median(steps[4]), median(steps[5]), median(steps[6]));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // Made before the application object, whose name has a space that the
    // print server refuses in the path of its queue's output.
    PrintServer server;
    QuillmereApplication app(argc, argv);
    // The print system's client library keeps the first print server it is
    // pointed at: the private one comes before any window asks for paper.
    const bool serverStarted = server.start();
    // The platform's notes on every window shown would bury the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int changeCount = argc > 1 ? std::atoi(argv[1]) : 301;
    const int openingCount = argc > 2 ? std::atoi(argv[2]) : 31;

    Bench bench;
    app.installEventFilter(&bench.watch);
    // Before any view's own connection: it notes the moment the paper is told.
    QObject::connect(&bench.fixedPaper, &PaperSource::found, &bench.watch,
                     [&bench] { bench.watch.noteFound(); });
    DefaultPaper serverPaper;
    std::printf("platform %s; %d changes and %d openings of each kind%s\n",
                qPrintable(QGuiApplication::platformName()), changeCount, openingCount,
                serverStarted ? "" : "; the private print server did not start");

    if (changeCount > 0) {
        std::printf("\nChange of a particular to repainted page (median)\n");
        for (const WillType type :
             {WillType::SingleParents, WillType::HusbandChildren, WillType::HusbandSimple})
            changes(bench, type, changeCount);
    }
    if (openingCount > 0) {
        std::printf("\nOpening a data-entry window until painted (median)\n");
        for (const WillType type : {WillType::SingleParents, WillType::HusbandSimple})
            openings(bench, type, openingCount, serverStarted ? &serverPaper : nullptr);
    }
    return 0;
}
