#include "data_entry_window.h"
#include "desktop_doubles.h"
#include "pdf_reader.h"
#include "print_run.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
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
    void tooLongForThePaperIsRefused_data();
    void tooLongForThePaperIsRefused();
    void fixedWordsKeepTheirPlace_data();
    void fixedWordsKeepTheirPlace();

private:
    /// Prints the will into a PDF file, on paper with 18-point margins;
    /// returns the messages the run showed. What was typed is not vetted
    /// first: these are the texts the paper must survive even when Print
    /// would refuse them for their meaning.
    QStringList print(WillType type, const WillParticulars &particulars, const QString &file,
                      QPageSize::PageSizeId paper);

    QTemporaryDir m_dir;
};

QStringList tst_BadInput::print(WillType type, const WillParticulars &particulars,
                                const QString &file, QPageSize::PageSizeId paper)
{
    constexpr double margin = 18;
    QtPrinterPort port = QtPrinterPort::forPdf(
        file, {QPageSize(paper), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin)});
    FakeDesktop desktop;
    FixedReferenceFont font;
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .printVetted(willDocument(type), particulars);
    QStringList prompts;
    for (const auto &shown : desktop.messages.shown)
        prompts << shown.prompt;
    return prompts;
}

void tst_BadInput::printsWithItsLinesInPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable"); ///< its characters come back from the PDF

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

    QCOMPARE(print(WillType::WifeChildren, particulars, file, QPageSize::Letter), QStringList());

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
    WillParticularsModel particulars;
    RecordingPrinter printer;
    DefaultPrinterWillPrinter unused(desktop.services(), particulars);
    DataEntryWindow window(catalogueRow(WillType::SingleSiblings), particulars, desktop.services(),
                           unused);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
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

void tst_BadInput::tooLongForThePaperIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QString tenThousand;
    while (tenThousand.size() < 10000)
        tenThousand += u"Abcdefghi "_s;
    QTest::newRow("10,000 characters") << tenThousand;
    QTest::newRow("a megabyte") << QString(1 << 20, u'M');
}

void tst_BadInput::tooLongForThePaperIsRefused()
{
    QFETCH(QString, text);
    // GIVEN every box holding a text far too long for any paper
    WillParticulars particulars;
    for (std::size_t i = 0; i < particularCount; ++i)
        particulars.write(Particular(i), text);
    const QString file = m_dir.filePath(u"refused.pdf"_s);

    const QStringList shown = print(WillType::WifeChildren, particulars, file, QPageSize::Letter);

    // THEN nothing is printed, and the message names the first box met
    QVERIFY(!QFile::exists(file));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(
                 u"The name of the person the will is for is too long to print on this paper: "_s),
             qPrintable(shown.first()));
}

namespace {

/// The visible characters of a printed line, left to right, each with the
/// column it stands in on the grid of the 12-point fixed-pitch face.
struct PrintedCell {
    QChar c;
    double column;
};

QList<PrintedCell> cellsOf(const PdfLine &line, double margin)
{
    constexpr double cell = 7.2;
    QList<PrintedCell> cells;
    double x = line.left;
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        const QChar c = line.text.at(i);
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            cells.append({c, (x - margin) / cell});
        if (i < line.advances.size())
            x += line.advances.at(i);
    }
    return cells;
}

/// Whether the words stand at the end of the line, in order, one cell apart,
/// the first of them in the given column (any column when negative).
bool endsWithAt(const QList<PrintedCell> &cells, const QString &words, double column)
{
    QString letters = words;
    letters.remove(u' ');
    if (cells.size() < letters.size())
        return false;
    const QList<PrintedCell> tail = cells.mid(cells.size() - letters.size());
    const double first = column < 0 ? tail.first().column : column;
    int at = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i) == u' ')
            continue;
        if (tail.at(at).c != words.at(i) || qAbs(tail.at(at).column - (first + i)) > 0.05)
            return false;
        ++at;
    }
    return true;
}

QString describe(const QList<PrintedCell> &cells)
{
    QString text;
    for (const PrintedCell &cell : cells)
        text += u"%1@%2 "_s.arg(cell.c).arg(cell.column, 0, 'f', 1);
    return text;
}

} // namespace

void tst_BadInput::fixedWordsKeepTheirPlace_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("latin"); ///< every visible character takes one cell

    // Each direction control, alone and never closed, at the start, in the
    // middle and at the end of the name, the day and the month.
    const std::pair<const char *, char16_t> controls[] = {
        {"LRE", 0x202A}, {"RLE", 0x202B}, {"PDF", 0x202C}, {"LRO", 0x202D}, {"RLO", 0x202E},
        {"LRI", 0x2066}, {"RLI", 0x2067}, {"FSI", 0x2068}, {"PDI", 0x2069},
    };
    for (const auto &[name, control] : controls) {
        const QString c(QChar{control});
        QTest::addRow("%s at the start", name) << c + u"First"_s << c + u"May"_s << true;
        QTest::addRow("%s in the middle", name)
            << u"Fi"_s + c + u"rst"_s << u"M"_s + c + u"ay"_s << true;
        QTest::addRow("%s at the end", name) << u"First"_s + c << u"May"_s + c << true;
    }
    QTest::newRow("Arabic month") << u"First"_s << u"مايو"_s << false;
    QTest::newRow("Hebrew month") << u"First"_s << u"מאי"_s << false;
    QTest::newRow("Arabic beside neutrals") << u"الأول (1)"_s << u"- مايو -"_s << false;
    QTest::newRow("Hebrew with its own override") << u"ראשון\u202E 1"_s << u"מאי\u2067"_s << false;
}

void tst_BadInput::fixedWordsKeepTheirPlace()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(bool, latin);
    WillParticulars particulars;
    particulars.write(Particular::TestatorName, day);
    particulars.write(Particular::FirstNominee, u"Bo Lund"_s);
    particulars.write(Particular::SigningDay, day);
    particulars.write(Particular::SigningMonth, month);
    particulars.write(Particular::SigningYear, u"1999"_s);
    const QString file = m_dir.filePath(u"direction.pdf"_s);
    constexpr double margin = 18;

    QCOMPARE(print(WillType::HusbandSimple, particulars, file, QPageSize::A4), QStringList());
    const QList<PdfPage> pages = readPdf(file);
    QCOMPARE(pages.size(), 1);
    QList<PrintedCell> dayLine;
    QList<PrintedCell> monthLine;
    QList<PrintedCell> nameLine;
    bool titleSeen = false;
    for (const PdfLine &line : pages.first().lines) {
        if (line.text.contains(u"subscribed my"_s))
            dayLine = cellsOf(line, margin);
        else if (line.text.contains(u"A.D."_s))
            monthLine = cellsOf(line, margin);
        else if (line.text.contains(u"LAST WILL"_s))
            titleSeen = true;
        else if (titleSeen && nameLine.isEmpty() && !line.text.trimmed().isEmpty())
            nameLine = cellsOf(line, margin); // the testator's, the first line after the title
    }
    // Columns count from 0 here: the margin pad puts text in column 14.
    const auto cells = [](const QString &text) {
        return double(std::count_if(text.cbegin(), text.cend(),
                                    [](QChar c) {
                                        return c.category() != QChar::Other_Format && !c.isSpace();
                                    })
                      + text.count(u' '));
    };
    const QString before = u"paper, subscribed my name this"_s;
    QVERIFY2(!dayLine.isEmpty() && endsWithAt(dayLine.mid(0, 26), before, 14),
             qPrintable(describe(dayLine)));
    QVERIFY2(endsWithAt(dayLine, u"day of"_s, latin ? 14 + 31 + cells(day) + 1 : -1),
             qPrintable(describe(dayLine)));
    QVERIFY2(endsWithAt(monthLine, u", A.D. 1999."_s, latin ? 14 + cells(month) : -1),
             qPrintable(describe(monthLine)));
    // The name stands in its column, on its own line.
    QVERIFY2(!nameLine.isEmpty() && qAbs(nameLine.first().column - 30) < 0.05,
             qPrintable(describe(nameLine)));
}

QTEST_MAIN(tst_BadInput)
#include "tst_bad_input.moc"
