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
};

/// How a program named in a command line is started on this desktop: the
/// executable, the arguments put before the command line's own, and the words
/// that name it to the user when it cannot be started.
struct ProgramMapping {
    QString commandName; ///< as the command line names it, compared without case
    QString executable; ///< empty when the desktop has no such program
    QStringList leadingArguments;
    QString description;
};

class QtProgramLauncher final : public ProgramLauncher {
public:
    explicit QtProgramLauncher(QList<ProgramMapping> mappings);

    /// The word processor and the help viewer of this desktop: "write.exe" is
    /// LibreOffice Writer where it is installed, else the desktop's opener for
    /// the file; "winhelp.exe" is the help viewer beside the program.
    static QList<ProgramMapping> desktopMappings(const QString &programDirectory);

    void launch(const QString &commandLine, int windowStyle) override;

private:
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
