#include "desktop_doubles.h"
#include "failure.h"
#include "main_menu.h"
#include "qt_desktop.h"
#include "will_windows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// The real directory services, with the program's directory set by the test.
class ProgramDirectoryAt final : public Directories {
public:
    explicit ProgramDirectoryAt(QString directory)
        : m_directory(std::move(directory))
    {
    }
    QString programDirectory() const override { return m_directory; }
    void changeDirectory(const QString &path) override { m_real.changeDirectory(path); }

private:
    QString m_directory;
    QtDirectories m_real;
};

} // namespace

class tst_DeliveredFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpFromAnotherDirectoryFindsTheFiles();
    void aMissingPictureFailsNamingIt();

private:
    QString m_startDirectory;
};

void tst_DeliveredFiles::init() { m_startDirectory = QDir::currentPath(); }
void tst_DeliveredFiles::cleanup() { QDir::setCurrent(m_startDirectory); }

void tst_DeliveredFiles::startUpFromAnotherDirectoryFindsTheFiles()
{
    // GIVEN the program started from an unrelated directory
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    FakeDesktop fakes;
    ProgramDirectoryAt directories(QStringLiteral(QUILLMERE_PROGRAM_DIR));
    QtPictureLoader pictures;
    WillWindows windows([](WillType) { return new QWidget; });
    MainMenu menu({fakes.screen, fakes.pointer, fakes.messages, fakes.launcher, pictures, directories},
                  windows);

    menu.load();

    // THEN the picture is loaded and the files handed to the launched programs
    // are found by their plain names.
    QVERIFY(!menu.findChild<QLabel *>(u"wall1"_s)->pixmap().isNull());
    QVERIFY(QFile::exists(u"affid.doc"_s));
    QVERIFY(QFile::exists(u"QMR95HLP.hlp"_s));
    QVERIFY(QFile::exists(u"qmr96.rle"_s));
}

void tst_DeliveredFiles::aMissingPictureFailsNamingIt()
{
    QTemporaryDir programDirectory; // a program directory without its picture
    FakeDesktop fakes;
    ProgramDirectoryAt directories(programDirectory.path());
    QtPictureLoader pictures;
    WillWindows windows([](WillType) { return new QWidget; });
    MainMenu menu({fakes.screen, fakes.pointer, fakes.messages, fakes.launcher, pictures, directories},
                  windows);
    try {
        menu.load();
        QFAIL("start-up did not fail");
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(u"qmr96.rle"_s), qPrintable(failure.message()));
    }
}

QTEST_MAIN(tst_DeliveredFiles)
#include "tst_delivered_files.moc"
