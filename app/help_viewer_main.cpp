#include "help_viewer.h"

#include "program_icon.h"
#include "quillmere_application.h"
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

using namespace Qt::StringLiterals;

// The help viewer: a program of its own, started with the help file's name,
// and started again each time the user asks for help. A second argument
// names the section to open at, by its anchor; a name the help has no
// anchor for opens it at its top.
int main(int argc, char *argv[])
{
    dropRelativeSearchPaths();
    DisplayCheck display(argc, argv);
    if (!display.problem().isEmpty()) {
        std::fprintf(stderr, "Quillmere 96 Help %s\n", qPrintable(display.problem()));
        return 1;
    }
    QApplication app(argc, argv);
    display.release();
    QApplication::setApplicationName(u"Quillmere 96 Help"_s);
    QApplication::setDesktopFileName(u"org.quillmere.Quillmere96"_s);
    QApplication::setWindowIcon(programIcon());

    const QStringList arguments = QApplication::arguments();
    const QString fileName = arguments.size() > 1 ? arguments.at(1) : QString();
    HelpViewer viewer;
    if (fileName.isEmpty() || !viewer.open(fileName)) {
        QMessageBox::warning(nullptr, u"Quillmere 96 Help"_s,
                             fileName.isEmpty()
                                 ? u"No help file was named."_s
                                 : u"The help file \"%1\" %2."_s.arg(
                                     QFileInfo(fileName).absoluteFilePath(), viewer.openFailure()));
        return 1;
    }
    if (arguments.size() > 2)
        viewer.showSection(arguments.at(2));
    viewer.show();
    return QApplication::exec();
}
