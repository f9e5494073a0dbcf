#include "failure.h"
#include "qt_desktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class tst_QtDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void launchPassesEachWordAsOneArgument_data();
    void launchPassesEachWordAsOneArgument();
    void launchFailureNamesTheProgram_data();
    void launchFailureNamesTheProgram();
    void desktopMappingsFindTheHelpViewerBesideTheProgram();

    void loadsTheDeliveredPicture();
    void pictureFailureNamesTheFile_data();
    void pictureFailureNamesTheFile();

    void changeDirectoryFailureIsRaised();

    void messageBoxAnswers_data();
    void messageBoxAnswers();

private:
    QTemporaryDir m_dir;
    QString m_recorder;
};

void tst_QtDesktop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A stand-in program that writes where its standard output goes, then each
    // of its arguments on a line of its own.
    m_recorder = m_dir.filePath(u"recorder"_s);
    QFile script(m_recorder);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "out=\"$(dirname \"$0\")/arguments.txt\"\n"
                 "where=$(readlink /proc/$$/fd/1)\n"
                 "echo \"$where\" > \"$out.tmp\"\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$out.tmp\"\n"
                 "mv \"$out.tmp\" \"$out\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void tst_QtDesktop::launchPassesEachWordAsOneArgument_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("affidavit") << u"write.exe affid.doc"_s
                               << QStringList{u"--writer"_s, u"affid.doc"_s};
    QTest::newRow("program name in any case")
        << u"WRITE.EXE affid.doc"_s << QStringList{u"--writer"_s, u"affid.doc"_s};
    // Nothing in a file name reaches a shell.
    QTest::newRow("shell characters stay in the argument")
        << u"write.exe \"my file;$(touch pwned) `id`.doc\""_s
        << QStringList{u"--writer"_s, u"my file;$(touch pwned) `id`.doc"_s};
}

void tst_QtDesktop::launchPassesEachWordAsOneArgument()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    const QString written = m_dir.filePath(u"arguments.txt"_s);
    QFile::remove(written);
    QtProgramLauncher launcher(
        {{u"write.exe"_s, m_recorder, {u"--writer"_s}, u"the word processor"_s}});

    launcher.launch(commandLine, NormalWindowWithFocus);

    QTRY_VERIFY(QFile::exists(written));
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst(), u"/dev/null"_s); // the launched program never holds our output
    QCOMPARE(lines, arguments);
    QVERIFY(!QFile::exists(m_dir.filePath(u"pwned"_s)));
    QVERIFY(!QFile::exists(u"pwned"_s));
}

void tst_QtDesktop::launchFailureNamesTheProgram_data()
{
    QTest::addColumn<QList<ProgramMapping>>("mappings");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("named");

    QTest::newRow("no word processor installed")
        << QList<ProgramMapping>{{u"write.exe"_s, {}, {}, u"the word processor"_s}}
        << u"write.exe affid.doc"_s << u"the word processor"_s;
    QTest::newRow("help viewer missing")
        << QList<ProgramMapping>{{u"winhelp.exe"_s,
                                  u"/nonexistent/quillmere96-help"_s,
                                  {},
                                  u"the help viewer"_s}}
        << u"Winhelp.exe QMR95HLP.hlp"_s << u"the help viewer"_s;
    QTest::newRow("unknown program") << QList<ProgramMapping>{} << u"no-such-program-here.exe x"_s
                                     << u"no-such-program-here.exe"_s;
}

void tst_QtDesktop::launchFailureNamesTheProgram()
{
    QFETCH(QList<ProgramMapping>, mappings);
    QFETCH(QString, commandLine);
    QFETCH(QString, named);
    QtProgramLauncher launcher(mappings);
    try {
        launcher.launch(commandLine, NormalWindowWithFocus);
        QFAIL("the launch did not fail");
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(named), qPrintable(failure.message()));
    }
}

void tst_QtDesktop::desktopMappingsFindTheHelpViewerBesideTheProgram()
{
    const QList<ProgramMapping> mappings = QtProgramLauncher::desktopMappings(u"/opt/q"_s);
    const auto help = std::find_if(mappings.cbegin(), mappings.cend(),
                                   [](const auto &m) { return m.commandName == u"winhelp.exe"_s; });
    QVERIFY(help != mappings.cend());
    QCOMPARE(help->executable, u"/opt/q/quillmere96-help"_s);
}

void tst_QtDesktop::loadsTheDeliveredPicture()
{
    QtPictureLoader loader;
    const QImage picture = loader.load(QStringLiteral(QUILLMERE_PROGRAM_DIR "/qmr96.rle"));
    QCOMPARE(picture.size(), QSize(446, 336));
}

void tst_QtDesktop::pictureFailureNamesTheFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("this is not a bitmap\n");
    QTest::newRow("truncated bitmap") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8);
}

void tst_QtDesktop::pictureFailureNamesTheFile()
{
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(u"qmr96.rle"_s);
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QtPictureLoader loader;
    try {
        loader.load(path);
        QFAIL("the picture loaded");
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(path), qPrintable(failure.message()));
    }
}

void tst_QtDesktop::changeDirectoryFailureIsRaised()
{
    QtDirectories directories;
    const QString before = QDir::currentPath();
    QVERIFY_THROWS_EXCEPTION(Failure, directories.changeDirectory(m_dir.filePath(u"absent"_s)));
    QCOMPARE(QDir::currentPath(), before);
    directories.changeDirectory(m_dir.path());
    QCOMPARE(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
    directories.changeDirectory(before);
}

void tst_QtDesktop::messageBoxAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");

    QTest::newRow("copies question, Enter is Yes")
        << MessageStyle::YesNoStop << int(Qt::Key_Return) << MessageAnswer::Yes
        << int(QMessageBox::Critical);
    QTest::newRow("copies question, Escape is No")
        << MessageStyle::YesNoStop << int(Qt::Key_Escape) << MessageAnswer::No
        << int(QMessageBox::Critical);
    QTest::newRow("failure box, Enter is OK") << MessageStyle::OkExclamation << int(Qt::Key_Return)
                                              << MessageAnswer::Ok << int(QMessageBox::Warning);
}

void tst_QtDesktop::messageBoxAnswers()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(int, icon);

    int seenIcon = -1;
    QString seenTitle;
    // A key sent before the box has the focus is lost, so wait for it.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QTRY_VERIFY(box->isAncestorOf(QApplication::focusWidget()));
        seenIcon = box->icon();
        seenTitle = box->windowTitle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    QtMessageBox messages;
    QCOMPARE(messages.show(u"Would You Like Another Copy Of This Will"_s, style, u"Copies"_s),
             answer);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenTitle, u"Copies"_s);
}

QTEST_MAIN(tst_QtDesktop)
#include "tst_qt_desktop.moc"
