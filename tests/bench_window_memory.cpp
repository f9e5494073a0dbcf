#include "program.h"
#include "quillmere_application.h"
#include "will_windows.h"

#include <QFile>
#include <QPixmapCache>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

// What opening and closing the data-entry windows keeps: the heap in use and
// the resident size after every fifty of many open-and-close cycles through
// the program's own windows. It measures; it asserts nothing. The first
// argument is the number of cycles (500 when none is given); a second
// argument "uncached" empties Qt's pixmap cache before each measure, which
// tells what the cache holds from what the windows leave behind.

namespace {

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * sysconf(_SC_PAGESIZE) / 1024 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    // The platform's notes on every window shown would bury the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 500;
    const bool uncached = argc > 2 && qstrcmp(argv[2], "uncached") == 0;
    Program program;
    std::printf("cycles heap_bytes resident_kib\n");
    for (int i = 1; i <= cycles; ++i) {
        const WillType type = allWillTypes.at(std::size_t(i) % allWillTypes.size());
        program.willWindows().show(type);
        QCoreApplication::processEvents();
        program.willWindows().openWindow(type)->close();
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
    return 0;
}
