#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QImage;
class QObject;
class QWidget;

// The operations the program asks of the desktop. Each is a small interface
// with one Qt implementation (qt_desktop.h) and a test double. Operations that
// cannot do what they are asked raise a Failure.

/// Mouse pointer shapes, with the numbers the program has always used for them.
enum class PointerShape { Default = 0, Busy = 11 };

/// Buttons-and-icon codes of a message box, and the codes of its answers.
namespace MessageStyle {
inline constexpr int OkExclamation = 48; ///< OK button, exclamation-mark icon
inline constexpr int OkInformation = 64; ///< OK button, information icon
inline constexpr int YesNoStop = 20; ///< Yes and No buttons, stop icon, Yes the default
/// Yes and No buttons, stop icon, No the default: for a question whose Yes may
/// do harm if given without a thought.
inline constexpr int YesNoStopNoDefault = YesNoStop + 256;
/// Yes and No buttons, question-mark icon, Yes the default.
inline constexpr int YesNoQuestion = 36;
/// Yes and No buttons, question-mark icon, No the default.
inline constexpr int YesNoQuestionNoDefault = YesNoQuestion + 256;
} // namespace MessageStyle
namespace MessageAnswer {
inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MessageAnswer

/// Window style of a launched program: a normal window that receives the focus.
inline constexpr int NormalWindowWithFocus = 1;

class Screen {
public:
    virtual ~Screen() = default;
    /// The size of the screen, in twips.
    virtual QSize sizeInTwips() const = 0;
};

class MousePointer {
public:
    virtual ~MousePointer() = default;
    /// Changes the pointer over all of the program's windows.
    virtual void setPointer(PointerShape shape) = 0;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    /// Shows a modal message box and returns the code of the button pressed.
    virtual int show(const QString &prompt, int style, const QString &title) = 0;
    /// The same, for a message that belongs to a window: the box is that
    /// window's own, placed over it, on every desktop.
    virtual int showOver(QWidget *owner, const QString &prompt, int style, const QString &title)
    {
        Q_UNUSED(owner);
        return show(prompt, style, title);
    }
    /// A message nobody waits on, about something that happened after the
    /// window it concerns closed: it stands over the program's main window,
    /// blocks no window and takes no keyboard from the one the user is in,
    /// and this returns at once.
    virtual void tell(const QString &prompt, int style, const QString &title)
    {
        show(prompt, style, title);
    }
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    /// Starts the program named first in the command line with the words after
    /// it as its arguments, and returns at once without waiting for it.
    /// Raises a Failure naming the program when it cannot be started.
    virtual void launch(const QString &commandLine, int windowStyle) = 0;
    /// The same, and once the program started has ended, calls ended, once,
    /// from the event loop: never before this returns, and not at all once
    /// context is gone. A program that hands its work to one already running
    /// and ends at once ends at once here too. A launcher that cannot tell
    /// when a program ends never calls ended.
    virtual void launchAndWatch(const QString &commandLine, int windowStyle, QObject * /*context*/,
                                const std::function<void()> & /*ended*/)
    {
        launch(commandLine, windowStyle);
    }
};

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    /// Reads a picture file, whatever its suffix says. Raises a Failure naming
    /// the file when it is missing or unreadable.
    virtual QImage load(const QString &fileName) = 0;
};

class Directories {
public:
    virtual ~Directories() = default;
    /// The directory that holds the program.
    virtual QString programDirectory() const = 0;
    /// Makes the path the working directory, so that later relative file names
    /// resolve against it. Raises a Failure when it cannot.
    virtual void changeDirectory(const QString &path) = 0;
};

/// The desktop services handed to the windows, all owned elsewhere.
struct DesktopServices {
    Screen &screen;
    MousePointer &pointer;
    MessageBox &messages;
    ProgramLauncher &launcher;
    PictureLoader &pictures;
    Directories &directories;
};
