#include "data_entry_window.h"
#include "default_paper.h"
#include "paper_view.h"
#include "program.h"
#include "qt_desktop.h"
#include "quillmere_application.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_window_factory.h"
#include "will_windows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPixmapCache>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What opening and closing the data-entry windows keeps: the heap in use and
// the resident size after every fifty of many open-and-close cycles through
// the program's own windows. It measures; it asserts nothing. The first
// argument is the number of cycles (500 when none is given). The words after
// it choose:
//   uncached  empties Qt's pixmap cache before each measure, which tells what
//             the cache holds from what the windows leave behind;
//   alone     the windows without the view of their will;
//   viewed    the windows with their view, on paper told at once: each cycle
//             waits until the view has laid the will out and painted it, and
//             changes the name once, which the view follows, before closing.
// With neither alone nor viewed, the windows are wired as the program wires
// them, the view asking the print server for its paper.

namespace {

long residentKiB()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * sysconf(_SC_PAGESIZE) / 1024 : -1;
}

/// A printer's paper, told as soon as the event loop runs.
class FixedPaper final : public PaperSource {
public:
    void find() override
    {
        QTimer::singleShot(0, this, [this] { emit found(DefaultPaper::regionalPaper(), {}); });
    }
};

/// The data-entry windows wired as the program wires them, on a paper source
/// of the benchmark's choosing, or none.
class Wiring {
public:
    explicit Wiring(PaperSource *paper)
        : m_printer(m_desktop.services(), m_particulars)
        , m_windows(willWindowFactory(m_desktop.services(), m_particulars, m_printer, paper))
    {
    }
    WillParticularsModel &particulars() { return m_particulars; }
    WillWindows &windows() { return m_windows; }

private:
    QtDesktop m_desktop;
    WillParticularsModel m_particulars;
    DefaultPrinterWillPrinter m_printer;
    WillWindows m_windows;
};

/// Runs the event loop until the view of the window has the will laid out on
/// its pages; false after ten seconds.
bool waitForView(const DataEntryWindow &window)
{
    QElapsedTimer waited;
    waited.start();
    while (window.paperView() == nullptr || window.paperView()->layout().pages.isEmpty()) {
        if (waited.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // The pages are painted when the loop next runs.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    // The platform's notes on every window shown would bury the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 500;
    bool uncached = false;
    enum class Windows { Program, Alone, Viewed } kind = Windows::Program;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], "uncached") == 0)
            uncached = true;
        else if (qstrcmp(argv[i], "alone") == 0)
            kind = Windows::Alone;
        else if (qstrcmp(argv[i], "viewed") == 0)
            kind = Windows::Viewed;
    }
    FixedPaper paper;
    std::optional<Program> program;
    std::optional<Wiring> wiring;
    if (kind == Windows::Program)
        program.emplace();
    else
        wiring.emplace(kind == Windows::Viewed ? &paper : nullptr);
    WillWindows &windows = program ? program->willWindows() : wiring->windows();

    // Each change is a real one: the name alternates between two spellings.
    const std::array names{u"John Albert Smith"_s, u"John Albert Smyth"_s};
    int unseen = 0;
    std::printf("cycles heap_bytes resident_kib\n");
    for (int i = 1; i <= cycles; ++i) {
        const WillType type = allWillTypes.at(std::size_t(i) % allWillTypes.size());
        windows.show(type);
        QCoreApplication::processEvents();
        if (kind == Windows::Viewed) {
            const auto &window = *static_cast<DataEntryWindow *>(windows.openWindow(type));
            if (waitForView(window)) {
                wiring->particulars().write(Particular::TestatorName, names.at(std::size_t(i) % 2));
                QCoreApplication::processEvents();
            } else {
                ++unseen;
            }
        }
        windows.openWindow(type)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (i % 50 == 0) {
            if (uncached)
                QPixmapCache::clear();
            malloc_trim(0);
            std::printf("%d %zu %ld\n", i, mallinfo2().uordblks, residentKiB());
            std::fflush(stdout);
        }
    }
    if (unseen > 0)
        std::printf("the view never laid the will out in %d cycles\n", unseen);
    return 0;
}
