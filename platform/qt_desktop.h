#pragma once

#include "desktop_services.h"

#include <QList>
#include <QStringList>

// The desktop services on Qt. Small enough to share one header; each class is
// the one implementation of its interface in desktop_services.h.

class QtScreen final : public Screen {
public:
    QSize sizeInTwips() const override;
};

class QtMousePointer final : public MousePointer {
public:
    ~QtMousePointer() override;
    void setPointer(PointerShape shape) override;

private:
    bool m_busy = false;
};

class QtMessageBox final : public MessageBox {
public:
    int show(const QString &prompt, int style, const QString &title) override;
    int showOver(QWidget *owner, const QString &prompt, int style, const QString &title) override;
    void tell(const QString &prompt, int style, const QString &title) override;
};

/// How a program named in a command line is started on this desktop: the
/// executable, the arguments put before the command line's own, and the words
/// that name it to the user when it cannot be started. A command line's
/// program may have several mappings: the first whose executable is found
/// at launch is started.
struct ProgramMapping {
    QString commandName; ///< as the command line names it, compared without case
    /// An absolute path, or a bare name looked up in the PATH when the program
    /// is launched; empty when the desktop has no such program.
    QString executable;
    QStringList leadingArguments;
    QString description;
};

class QtProgramLauncher final : public ProgramLauncher {
public:
    explicit QtProgramLauncher(QList<ProgramMapping> mappings);

    /// The word processor and the help viewer of this desktop: "write.exe" is
    /// LibreOffice Writer where it is installed, which makes a new document
    /// from the file so that saving never overwrites the file delivered with
    /// the program; else the desktop's opener for the file. "winhelp.exe" is
    /// the help viewer beside the program.
    static QList<ProgramMapping> desktopMappings(const QString &programDirectory);

    /// The directories of the PATH that programs are looked up in: its
    /// absolute entries, in order. A relative entry (".", "", "bin") leads to
    /// wherever the working directory is, so none is ever searched.
    static QStringList searchDirectories();

    /// The executable a mapping or command line names: an absolute path as
    /// it is, a bare name looked up in the search directories. Any other
    /// relative name is passed over: what starts must never depend on the
    /// working directory. Empty when nothing executable is found.
    static QString findExecutable(const QString &name);

    void launch(const QString &commandLine, int windowStyle) override;
    /// Follows the started process to its end through a descriptor of the
    /// process (Linux's pidfd), which the event loop watches.
    void launchAndWatch(const QString &commandLine, int windowStyle, QObject *context,
                        const std::function<void()> &ended) override;

private:
    /// Starts the program of a command line; its process id.
    qint64 start(const QString &commandLine);

    QList<ProgramMapping> m_mappings;
};

class QtPictureLoader final : public PictureLoader {
public:
    QImage load(const QString &fileName) override;
};

class QtDirectories final : public Directories {
public:
    QString programDirectory() const override;
    void changeDirectory(const QString &path) override;
};

/// All the Qt desktop services of one run of the program.
class QtDesktop {
public:
    QtDesktop();
    DesktopServices services();

private:
    QtScreen m_screen;
    QtMousePointer m_pointer;
    QtMessageBox m_messages;
    QtDirectories m_directories;
    QtProgramLauncher m_launcher;
    QtPictureLoader m_pictures;
};
