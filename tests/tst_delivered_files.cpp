#include "desktop_doubles.h"
#include "failure.h"
#include "main_menu.h"
#include "qt_desktop.h"
#include "will_windows.h"

#include "help_viewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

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
    void theAffidavitOpensInTheWordProcessor();
    void theHelpViewerShowsTheHelp();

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
    MainMenu menu(
        {fakes.screen, fakes.pointer, fakes.messages, fakes.launcher, pictures, directories},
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
    MainMenu menu(
        {fakes.screen, fakes.pointer, fakes.messages, fakes.launcher, pictures, directories},
        windows);
    try {
        menu.load();
        QFAIL("start-up did not fail");
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(u"qmr96.rle"_s), qPrintable(failure.message()));
    }
}

void tst_DeliveredFiles::theAffidavitOpensInTheWordProcessor()
{
    // The word processor itself reads the document, with a profile of its own.
    QTemporaryDir home;
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    office.setProcessEnvironment(environment);
    office.start(u"soffice"_s,
                 {u"--headless"_s, u"--convert-to"_s, u"txt:Text"_s, u"--outdir"_s, home.path(),
                  QStringLiteral(QUILLMERE_PROGRAM_DIR "/affid.doc")});
    QVERIFY(office.waitForFinished(180000));
    QFile text(home.filePath(u"affid.txt"_s));
    QVERIFY2(text.open(QIODevice::ReadOnly),
             qPrintable(QString::fromLocal8Bit(office.readAllStandardError())));
    const QString affidavit = QString::fromUtf8(text.readAll());
    QVERIFY(affidavit.contains(u"AFFIDAVIT OF EXECUTION OF WILL"_s));
    QVERIFY(affidavit.contains(u"SWORN BEFORE ME"_s));
}

void tst_DeliveredFiles::theHelpViewerShowsTheHelp()
{
    HelpViewer viewer;
    QVERIFY(viewer.open(QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp")));
    const QString help = viewer.findChild<QTextBrowser *>(u"helpText"_s)->toPlainText();
    QVERIFY(help.contains(u"Quillmere 96 Help"_s));
    QVERIFY(help.contains(u"stores nothing"_s, Qt::CaseInsensitive));
    QVERIFY(!viewer.open(u"/nonexistent/QMR95HLP.hlp"_s));
}

QTEST_MAIN(tst_DeliveredFiles)
#include "tst_delivered_files.moc"
