#pragma once

#include "desktop_services.h"
#include "failure.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// Test doubles of the desktop services. Every call is written to one shared
// journal, so a test can check the order of calls across services.

struct Journal {
    QStringList entries;
};

class FakeScreen final : public Screen {
public:
    explicit FakeScreen(Journal &journal)
        : m_journal(journal)
    {
    }
    QSize size{19200, 10800};
    QSize sizeInTwips() const override
    {
        m_journal.entries << QStringLiteral("screen size");
        return size;
    }

private:
    Journal &m_journal;
};

class FakeMousePointer final : public MousePointer {
public:
    explicit FakeMousePointer(Journal &journal)
        : m_journal(journal)
    {
    }
    QList<PointerShape> shapes;
    void setPointer(PointerShape shape) override
    {
        shapes << shape;
        m_journal.entries << QStringLiteral("pointer %1").arg(int(shape));
    }

private:
    Journal &m_journal;
};

class FakeMessageBox final : public MessageBox {
public:
    explicit FakeMessageBox(Journal &journal)
        : m_journal(journal)
    {
    }
    struct Shown {
        QString prompt;
        int style;
        QString title;
        const QWidget *owner = nullptr; ///< the window the box belongs to, if any
    };
    QList<Shown> shown;
    QList<int> answers; ///< given in turn; once used up, OK where OK is the only button, else No
    /// Done while a box is shown, as a desktop may do behind the user's back.
    std::function<void()> whileShown;

    int showOver(QWidget *owner, const QString &prompt, int style, const QString &title) override
    {
        const int answer = show(prompt, style, title);
        shown.last().owner = owner;
        return answer;
    }

    int show(const QString &prompt, int style, const QString &title) override
    {
        shown << Shown{prompt, style, title};
        m_journal.entries << QStringLiteral("message %1").arg(title);
        if (whileShown)
            whileShown();
        if (!answers.isEmpty())
            return answers.takeFirst();
        // A box with OK alone is answered OK; a question, No.
        return (style & 0x0F) == 0 ? MessageAnswer::Ok : MessageAnswer::No;
    }

private:
    Journal &m_journal;
};

class FakeLauncher final : public ProgramLauncher {
public:
    explicit FakeLauncher(Journal &journal)
        : m_journal(journal)
    {
    }
    QStringList commandLines;
    std::optional<QString> failWith;
    /// Who is told when the program of each watched launch ends, in turn.
    struct Watch {
        QPointer<QObject> context;
        std::function<void()> ended;
    };
    QList<Watch> watches;

    void launch(const QString &commandLine, int windowStyle) override
    {
        m_journal.entries << QStringLiteral("launch %1 style %2").arg(commandLine).arg(windowStyle);
        if (failWith)
            throw Failure(*failWith);
        commandLines << commandLine;
    }
    void launchAndWatch(const QString &commandLine, int windowStyle, QObject *context,
                        const std::function<void()> &ended) override
    {
        launch(commandLine, windowStyle);
        watches << Watch{context, ended};
    }
    /// Ends the program of a watched launch, as its user closing it does:
    /// whoever is still there to hear it is told, once.
    void end(qsizetype launch)
    {
        Watch &watch = watches[launch];
        if (watch.context != nullptr && watch.ended)
            std::exchange(watch.ended, {})();
    }

private:
    Journal &m_journal;
};

class FakePictureLoader final : public PictureLoader {
public:
    explicit FakePictureLoader(Journal &journal)
        : m_journal(journal)
    {
    }
    std::optional<QString> failWith;

    QImage load(const QString &fileName) override
    {
        m_journal.entries << QStringLiteral("load picture %1").arg(fileName);
        if (failWith)
            throw Failure(*failWith);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    }

private:
    Journal &m_journal;
};

class FakeDirectories final : public Directories {
public:
    explicit FakeDirectories(Journal &journal)
        : m_journal(journal)
    {
    }
    QString programDir = QStringLiteral("/opt/quillmere96");
    QString current;

    QString programDirectory() const override { return programDir; }
    void changeDirectory(const QString &path) override
    {
        m_journal.entries << QStringLiteral("change directory %1").arg(path);
        current = path;
    }

private:
    Journal &m_journal;
};

/// A whole desktop of doubles.
struct FakeDesktop {
    Journal journal;
    FakeScreen screen{journal};
    FakeMousePointer pointer{journal};
    FakeMessageBox messages{journal};
    FakeLauncher launcher{journal};
    FakePictureLoader pictures{journal};
    FakeDirectories directories{journal};

    DesktopServices services()
    {
        return {screen, pointer, messages, launcher, pictures, directories};
    }
};
