#include "default_paper.h"
#include "desktop_doubles.h"
#include "failure.h"
#include "print_run.h"
#include "print_server.h"
#include "printed_pages_check.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The printer port against a real print server: the will reaches the default
// queue on that queue's own paper, and every way the queue can fail is told
// to the user instead of passing for a printing.
class tst_DefaultPrinter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void thePaperIsFoundOnceTheServerIsBack();
    void thePaperIsFollowedWhileShown();
    void aPaperPrintCannotHoldIsToldBeforePrinting_data();
    void aPaperPrintCannotHoldIsToldBeforePrinting();

    void printsOnTheQueuesOwnPaper_data();
    void printsOnTheQueuesOwnPaper();
    void faultsAreFailures_data();
    void faultsAreFailures();
    void longNamesOnTheQueuesPaper_data();
    void longNamesOnTheQueuesPaper();

private:
    void usePaper(const QString &paper);
    /// Every paper the source tells from now on, with the sentence that
    /// came with it, oldest first.
    QList<std::pair<QPageLayout, QString>> &told(PaperSource &paper);

    PrintServer m_server;
    QList<std::pair<QPageLayout, QString>> m_told;
};

void tst_DefaultPrinter::initTestCase() { QVERIFY(m_server.start()); }

void tst_DefaultPrinter::init()
{
    // Every test starts from a running server with a working default queue.
    QVERIFY(m_server.start());
    m_server.forgetJob();
    QFile::remove(QDir::home().filePath(u".cups/lpoptions"_s));
}

QList<std::pair<QPageLayout, QString>> &tst_DefaultPrinter::told(PaperSource &paper)
{
    m_told.clear();
    connect(&paper, &PaperSource::found, this,
            [this](const QPageLayout &page, const QString &assumed) {
                m_told.append({page, assumed});
            });
    return m_told;
}

void tst_DefaultPrinter::thePaperIsFoundOnceTheServerIsBack()
{
    // GIVEN a print server that is down when the paper is first asked for
    QVERIFY(m_server.stop());
    DefaultPaper paper;
    QList<std::pair<QPageLayout, QString>> &found = told(paper);
    paper.find();
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 30000);
    QVERIFY2(found.first().second.contains(u"could not be asked"_s),
             qPrintable(found.first().second));

    // WHEN it is back, on Letter, and the paper is asked for again
    QVERIFY(m_server.start(u"Letter"_s));
    found.clear();
    paper.find();

    // THEN the printer's own paper is found
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty() && found.last().second.isEmpty(), 30000);
    QCOMPARE(found.last().first.pageSize().id(), QPageSize::Letter);
}

void tst_DefaultPrinter::thePaperIsFollowedWhileShown()
{
    // GIVEN the paper found and shown
    DefaultPaper paper;
    QList<std::pair<QPageLayout, QString>> &found = told(paper);
    paper.find();
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty(), 30000);
    QCOMPARE(found.last().first.pageSize().id(), QPageSize::A4);

    // WHEN the default queue's paper is changed, nothing else asking
    usePaper(u"Letter"_s);

    // THEN the new paper is told
    QTRY_COMPARE_WITH_TIMEOUT(found.last().first.pageSize().id(), QPageSize::Letter, 30000);
    QVERIFY(found.last().second.isEmpty());

    // AND a print server that stops answering leaves it as it was, saying so
    QVERIFY(m_server.stop());
    QTRY_VERIFY_WITH_TIMEOUT(!found.last().second.isEmpty(), 30000);
    QCOMPARE(found.last().first.pageSize().id(), QPageSize::Letter);
    QVERIFY2(found.last().second.contains(u"could not be asked"_s),
             qPrintable(found.last().second));
}

void tst_DefaultPrinter::aPaperPrintCannotHoldIsToldBeforePrinting_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("fault");
    QTest::newRow("printable area too narrow for the will's columns")
        << u"Narrow"_s << u"of the will's 70 columns"_s;
    // Wider than it is high: found as itself, not as the narrow paper.
    QTest::newRow("printable area too low for a page's lines")
        << u"Short"_s << u"of the page's 57 lines"_s;
}

void tst_DefaultPrinter::aPaperPrintCannotHoldIsToldBeforePrinting()
{
    QFETCH(QString, paper);
    QFETCH(QString, fault);
    // GIVEN a default queue whose printable area cannot hold a will
    usePaper(paper);
    DefaultPaper source;
    QList<std::pair<QPageLayout, QString>> &found = told(source);
    source.find();
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty(), 30000);
    const QPageLayout page = found.last().first;
    QVERIFY(found.last().second.isEmpty());

    // WHEN the will is printed on it, and laid out on it for a view
    const WillDocument document = willDocument(WillType::WifeChildren);
    FakeDesktop desktop;
    FixedReferenceFont font;
    QtPrinterPort printing = QtPrinterPort::forPage(page);
    const PrintOutcome outcome = PrintRun(printing, desktop.pointer, desktop.messages, font)
                                     .print(document, sampleParticulars());
    QtPrinterPort viewing = QtPrinterPort::forView(page);
    FakeDesktop quiet;
    PrintRun(viewing, quiet.pointer, quiet.messages, font).lay(document, sampleParticulars());
    const PaperLayout layout = viewing.takeLayout();

    // THEN Print fails, and the layout the view shows holds Print's very words
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QCOMPARE(desktop.messages.shown.size(), 1);
    QVERIFY2(desktop.messages.shown.first().prompt.contains(fault),
             qPrintable(desktop.messages.shown.first().prompt));
    QCOMPARE(layout.paperFault, desktop.messages.shown.first().prompt);
    QVERIFY(quiet.messages.shown.isEmpty());
}

void tst_DefaultPrinter::printsOnTheQueuesOwnPaper_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("A4") << u"A4"_s << QSizeF(595, 842);
    QTest::newRow("Letter") << u"Letter"_s << QSizeF(612, 792);
}

void tst_DefaultPrinter::printsOnTheQueuesOwnPaper()
{
    QFETCH(QString, paper);
    QFETCH(QSizeF, points);
    usePaper(paper);
    // Qt lays out the paper it used last unless told: print on the other one first.
    QtPrinterPort other = QtPrinterPort::forPdf(
        QDir::temp().filePath(u"other.pdf"_s),
        QPageLayout(QPageSize(paper == u"A4"_s ? QPageSize::Letter : QPageSize::A4),
                    QPageLayout::Portrait, {}));
    other.printLine(u"x"_s);
    other.endDocument();

    QtPrinterPort port = QtPrinterPort::forDefaultPrinter();
    FakeDesktop desktop;
    FixedReferenceFont font;
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .print(willDocument(WillType::WifeSimple), sampleParticulars());

    QVERIFY(desktop.messages.shown.isEmpty());
    QVERIFY(m_server.waitForJob());
    QString error;
    const QList<PdfPage> pages = readPdf(m_server.jobFile(), &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    QCOMPARE(QSizeF(pages.first().width, pages.first().height), points);
    // The queue's printable area starts 18 points in on every side.
    checkPrintedPages(pages, compose(willDocument(WillType::WifeSimple), sampleParticulars()), 18);
}

void tst_DefaultPrinter::faultsAreFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told");

    const QString queue = QString::fromLatin1(PrintServer::queue);
    QTest::newRow("no default printer")
        << u"lpadmin"_s << QStringList{u"-x"_s, queue} << u"There is no default printer"_s;
    // Qt would print on the first queue there is, someone else's printer perhaps.
    QTest::newRow("queues but none the default")
        << u"sh"_s
        << QStringList{u"-c"_s,
                       u"lpadmin -p other -E -v file:///dev/null -P \"$1\" 2>/dev/null"
                       u" && lpadmin -x %1"_s.arg(queue),
                       u"sh"_s, m_server.driver()}
        << u"There is no default printer"_s;
    // The user's own settings name a default that is gone, hiding the
    // system's default: the print system's reason names the file.
    QTest::newRow("personal default that does not exist")
        << u"sh"_s
        << QStringList{u"-c"_s,
                       u"mkdir -p \"$HOME/.cups\" && echo 'Default gone' >\"$HOME/.cups/lpoptions\""_s}
        << u"There is no default printer (~/.cups/lpoptions"_s;
    QTest::newRow("queue stopped") << u"cupsdisable"_s << QStringList{queue} << u"is stopped"_s;
    QTest::newRow("queue rejecting jobs")
        << u"cupsreject"_s << QStringList{queue} << u"is not accepting jobs"_s;
    QTest::newRow("print server not running")
        << QString() << QStringList{} << u"print server is not running"_s;
}

void tst_DefaultPrinter::faultsAreFailures()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, told);
    if (program.isEmpty())
        QVERIFY(m_server.stop());
    else
        QVERIFY(m_server.run(program, arguments));

    QtPrinterPort port = QtPrinterPort::forDefaultPrinter();
    FakeDesktop desktop;
    FixedReferenceFont font;
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .print(willDocument(WillType::HusbandSimple), sampleParticulars());

    QCOMPARE(desktop.messages.shown.size(), 1);
    QVERIFY2(desktop.messages.shown.first().prompt.contains(told),
             qPrintable(desktop.messages.shown.first().prompt));
    QCOMPARE(desktop.messages.shown.first().title, u"Unable To Print, Please Check Your Printer"_s);
    QVERIFY(!QTest::qWaitFor([this] { return QFile::exists(m_server.jobFile()); }, 500));
}

void tst_DefaultPrinter::usePaper(const QString &paper)
{
    QVERIFY(m_server.run(
        u"lpadmin"_s,
        {u"-p"_s, QString::fromLatin1(PrintServer::queue), u"-o"_s, u"PageSize="_s + paper}));
}

void tst_DefaultPrinter::longNamesOnTheQueuesPaper_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>(
        "fit"); ///< characters of the name that fit when condensed, or 0 if all do

    // The queue's paper decides: A4 is narrower than Letter.
    QTest::newRow("77 condensed on A4") << u"A4"_s << 77 << 0;
    QTest::newRow("83 condensed on Letter") << u"Letter"_s << 83 << 0;
    QTest::newRow("83 too long for A4") << u"A4"_s << 83 << 79;
    QTest::newRow("112 too long for Letter") << u"Letter"_s << 112 << 83;
}

void tst_DefaultPrinter::longNamesOnTheQueuesPaper()
{
    QFETCH(QString, paper);
    QFETCH(int, length);
    QFETCH(int, fit);
    usePaper(paper);
    WillParticulars particulars = sampleParticulars();
    QString name;
    while (name.size() < length)
        name += u"Maximilian Wolfgang "_s;
    name.truncate(length);
    name.back() = u'x';
    particulars.write(Particular::TestatorName, name);
    const qsizetype jobsBefore = m_server.jobsKnown();

    QtPrinterPort port = QtPrinterPort::forDefaultPrinter();
    FakeDesktop desktop;
    FixedReferenceFont font;
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .print(willDocument(WillType::WifeSimple), particulars);

    if (fit == 0) {
        QVERIFY(desktop.messages.shown.isEmpty());
        QVERIFY(m_server.waitForJob());
        checkPrintedPages(readPdf(m_server.jobFile()),
                          compose(willDocument(WillType::WifeSimple), particulars), 18);
        return;
    }
    QCOMPARE(desktop.messages.shown.size(), 1);
    QCOMPARE(desktop.messages.shown.first().prompt,
             u"The name of the person the will is for is too long to print on this paper: %1 "
             u"characters, at most %2 fit. Shorten it, keeping the name exactly as it is written "
             u"on the person's passport or other identity papers, and print again."_s.arg(length)
                 .arg(fit));
    // Nothing reached the print server, not even a job without its document.
    QVERIFY(!QTest::qWaitFor([this] { return QFile::exists(m_server.jobFile()); }, 500));
    QCOMPARE(m_server.jobsKnown(), jobsBefore);
}

QTEST_MAIN(tst_DefaultPrinter)
#include "tst_default_printer.moc"
