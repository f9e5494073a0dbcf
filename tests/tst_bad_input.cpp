#include "data_entry_window.h"
#include "desktop_doubles.h"
#include "pdf_reader.h"
#include "print_run.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "will_documents.h"
#include "will_printer.h"
#include "will_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Whatever is typed or pasted into the boxes, every page keeps its lines and
// every name stands in its column.
class tst_BadInput : public QObject {
    Q_OBJECT

private slots:
    void printsWithItsLinesInPlace_data();
    void printsWithItsLinesInPlace();
    void aPastedMegabyteIsTakenWhole();

private:
    QTemporaryDir m_dir;
};

void tst_BadInput::printsWithItsLinesInPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable"); ///< its characters come back from the PDF

    QString tenThousand;
    while (tenThousand.size() < 10000)
        tenThousand += u"Abcdefghi "_s;
    QTest::newRow("10,000 characters") << tenThousand << false;
    QTest::newRow("a megabyte") << QString(1 << 20, u'M') << false;
    QTest::newRow("line breaks, tabs and control characters")
        << u"Anna\nMaria\r\nSmith\tJr\u0007\u001b[2J\u2028End"_s << false;
    QTest::newRow("accented Latin") << u"Zoë Ångström-Øster"_s << true;
    QTest::newRow("Greek") << u"Αλέξανδρος Παπαδόπουλος"_s << true;
    QTest::newRow("Cyrillic") << u"Александр Пушкин"_s << true;
    QTest::newRow("Chinese") << u"王小明"_s << true;
    QTest::newRow("Arabic") << u"محمد عبد الله"_s << true;
    QTest::newRow("Hebrew") << u"דוד כהן"_s << true;
    QTest::newRow("emoji") << u"Anna \U0001F600\U0001F389"_s << false;
}

void tst_BadInput::printsWithItsLinesInPlace()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    // GIVEN every box holding the text
    WillParticulars particulars;
    for (std::size_t i = 0; i < particularCount; ++i)
        particulars.write(Particular(i), text);
    const QString file = m_dir.filePath(u"bad.pdf"_s);
    constexpr double margin = 18;
    QtPrinterPort port = QtPrinterPort::forPdf(file,
                                               {QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                QMarginsF(margin, margin, margin, margin)});
    FakeDesktop desktop;
    FixedReferenceFont font;

    PrintRun(port, desktop.pointer, desktop.messages, font)
        .print(willDocument(WillType::WifeChildren), particulars);

    QVERIFY(desktop.messages.shown.isEmpty());
    const QList<PdfPage> pages = readPdf(file);
    QCOMPARE(pages.size(), 3);
    const double cell = 7.2; // a character of the 12-point fixed-pitch face
    for (int p = 0; p < 3; ++p) {
        const PdfPage &page = pages.at(p);
        // The footer is still the last line, where it belongs.
        QCOMPARE(page.lines.last().text.trimmed(), u"Page %1 of 3"_s.arg(p + 1));
        QVERIFY(qAbs(page.lines.last().left - margin) < 0.5);
        for (const PdfLine &line : page.lines) {
            QVERIFY2(line.top >= margin - 0.5, qPrintable(line.text.left(40)));
            QVERIFY2(line.bottom <= page.height - margin + 0.5, qPrintable(line.text.left(40)));
        }
    }
    // The testator's name line: the name starts in column 31, whatever its
    // script and direction, and on its own line.
    QList<PdfLine> first;
    for (const PdfLine &line : pages.first().lines) {
        if (!line.text.trimmed().isEmpty())
            first.append(line);
    }
    const PdfLine &title = first.at(0);
    QVERIFY(title.text.contains(u"LAST WILL"_s));
    const PdfLine &name = first.at(1);
    QVERIFY2(qAbs(name.left - (margin + 30 * cell)) < 0.5
                 || name.text.startsWith(QString(30, u' ')),
             qPrintable(QString::number(name.left)));
    QVERIFY(name.baseline - title.baseline < 2 * 16.0); // two lines down: spacer, then the name
    QVERIFY(
        first.at(2).text.trimmed().startsWith(u"1."_s)); // nothing spilled onto a line of its own
    if (readable) {
        // Arabic comes back in its shaped presentation forms.
        const QString printed = name.text.normalized(QString::NormalizationForm_KC);
        for (const QChar c : text) {
            if (!c.isSpace())
                QVERIFY2(printed.contains(c), qPrintable(name.text));
        }
    }
}

void tst_BadInput::aPastedMegabyteIsTakenWhole()
{
    FakeDesktop desktop;
    WillParticulars particulars;
    RecordingPrinter printer;
    DefaultPrinterWillPrinter unused(desktop.services(), particulars);
    DataEntryWindow window(catalogueRow(WillType::SingleSiblings), particulars, desktop.services(),
                           unused);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString megabyte = QString(1 << 20, u'M');
    QApplication::clipboard()->setText(megabyte);
    auto *name = window.findChild<QPlainTextEdit *>(u"Text2"_s);
    name->setFocus();

    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(name, u"!"_s); // and the box still takes keys

    QCOMPARE(particulars[Particular::TestatorName].size(), megabyte.size() + 1);
    QVERIFY(particulars[Particular::TestatorName].endsWith(u"M!"_s));

    // A one-line box takes what it can hold, and no more.
    auto *spouse = window.findChild<QLineEdit *>(u"Text3"_s);
    spouse->setFocus();
    QTest::keyClick(spouse, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(particulars[Particular::FirstNominee], megabyte.left(spouse->maxLength()));
}

QTEST_MAIN(tst_BadInput)
#include "tst_bad_input.moc"
