#include "qt_desktop.h"

#include "failure.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

QSize QtScreen::sizeInTwips() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        throw Failure(u"The desktop has no screen to show the program on."_s);
    const QSize size = screen->size();
    return {twips::fromPixels(size.width()), twips::fromPixels(size.height())};
}

QtMousePointer::~QtMousePointer()
{
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

void QtMousePointer::setPointer(PointerShape shape)
{
    const bool busy = shape == PointerShape::Busy;
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

int QtMessageBox::show(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(prompt);
    // The message must be readable whatever the particulars held: never rich text.
    box.setTextFormat(Qt::PlainText);
    if (style == MessageStyle::YesNoStop) {
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setIcon(style == MessageStyle::OkExclamation ? QMessageBox::Warning
                                                         : QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}

QtProgramLauncher::QtProgramLauncher(QList<ProgramMapping> mappings)
    : m_mappings(std::move(mappings))
{
}

QList<ProgramMapping> QtProgramLauncher::desktopMappings(const QString &programDirectory)
{
    ProgramMapping wordProcessor{u"write.exe"_s, {}, {}, u"the word processor"_s};
    if (const QString office = QStandardPaths::findExecutable(u"soffice"_s); !office.isEmpty()) {
        wordProcessor.executable = office;
        wordProcessor.leadingArguments = {u"--writer"_s};
        wordProcessor.description = u"the word processor (LibreOffice Writer)"_s;
    } else if (const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
               !opener.isEmpty()) {
        wordProcessor.executable = opener;
        wordProcessor.description = u"the desktop's program for documents"_s;
    }
    ProgramMapping helpViewer{u"winhelp.exe"_s,
                              QDir(programDirectory).filePath(u"quillmere96-help"_s),
                              {},
                              u"the help viewer"_s};
    return {wordProcessor, helpViewer};
}

void QtProgramLauncher::launch(const QString &commandLine, int /*windowStyle*/)
{
    // The launched program opens its own normal window and takes the focus; the
    // window style needs nothing more on this desktop.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        throw Failure(u"There is no program to start."_s);
    const QString name = words.takeFirst();

    QString executable;
    QStringList arguments;
    QString description = u"the program \"%1\""_s.arg(name);
    const auto mapping = std::find_if(m_mappings.cbegin(), m_mappings.cend(), [&](const auto &m) {
        return m.commandName.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (mapping != m_mappings.cend()) {
        executable = mapping->executable;
        arguments = mapping->leadingArguments;
        description = mapping->description;
    } else {
        executable = QStandardPaths::findExecutable(name);
    }
    if (executable.isEmpty())
        throw Failure(u"Unable to start %1 for \"%2\": it is not installed on this computer."_s.arg(
            description, name));
    arguments += words;

    // The file names go to the program as arguments, never through a shell.
    // The launched program keeps no hold on our output: a reader of our output
    // must not wait for it to end.
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw Failure(
            u"Unable to start %1 (%2): %3"_s.arg(description, executable, process.errorString()));
}

QImage QtPictureLoader::load(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw Failure(u"The picture file \"%1\" could not be loaded: %2."_s.arg(
            QFileInfo(fileName).absoluteFilePath(), reader.errorString()));
    return image;
}

QString QtDirectories::programDirectory() const { return QCoreApplication::applicationDirPath(); }

void QtDirectories::changeDirectory(const QString &path)
{
    if (!QDir::setCurrent(path))
        throw Failure(u"The directory \"%1\" could not be made the working directory."_s.arg(path));
}

QtDesktop::QtDesktop()
    : m_launcher(QtProgramLauncher::desktopMappings(m_directories.programDirectory()))
{
}

DesktopServices QtDesktop::services()
{
    return {m_screen, m_pointer, m_messages, m_launcher, m_pictures, m_directories};
}
