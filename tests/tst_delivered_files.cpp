/*
 * Checks the files delivered in the program directory: the menu's picture, the affidavit and the
 * help. The start-up tests run the real menu loading with faked desktop services but real file
 * access, while the affidavit and help tests search the text that the word processor or the help
 * viewer makes of each document. Two helpers turn the help and the menu table into lookup tables,
 * so that the guide can be walked link by link and its endings compared with the wills the menu
 * offers. The working directory belongs to the whole process and start-up may change it, so it is
 * saved before and restored after each test. The build must define QUILLMERE_PROGRAM_DIR as a
 * string literal, since file names are joined to it by literal concatenation.
 */
#include "desktop_doubles.h"
#include "failure.h"
#include "main_menu.h"
#include "main_menu_table.h"
#include "qt_desktop.h"
#include "will_particulars_model.h"
#include "will_windows.h"
#include "word_processor_text.h"

#include "help_viewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The real directory services, with the program's directory set by the test.
class ProgramDirectoryAt final : public Directories {
public:
    // Takes the directory by value and moves it in, so the object keeps its own copy and a caller
    // may pass the path of a temporary directory.
    explicit ProgramDirectoryAt(QString directory)
        : m_directory(std::move(directory))
    {
    }
    // Only this answer is replaced; whatever start-up looks up in the program directory follows
    // the path given by the test.
    QString programDirectory() const override { return m_directory; }
    // Passed on to the real service and not merely recorded: the start-up test looks for files by
    // plain name afterwards, which works only if the working directory has really changed.
    void changeDirectory(const QString &path) override { m_real.changeDirectory(path); }

private:
    QString m_directory;
    QtDirectories m_real;
};

/// The stretch of the help from one named place to the next.
struct HelpPlace {
    // The words with runs of white space reduced to single spaces, so a phrase can be searched for
    // across line and paragraph breaks.
    QString text;
    // Targets are stored without the "#": a link to "#signing" is kept as "signing", the form in
    // which the places are keyed. A target repeated directly after itself is stored once.
    QStringList links; ///< the places its in-page links lead to, in order; empty for others
};

/// Every named place of the help, each running from its name to the next.
QHash<QString, HelpPlace> placesOf(const QTextDocument *document)
{
    QHash<QString, HelpPlace> places;
    // The name whose place is being filled; empty until the first name is met. It carries over
    // from block to block, so a place can span many paragraphs.
    QString current;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (const QStringList names = format.anchorNames(); !names.isEmpty()) {
                // Looking a name up with operator[] inserts an empty entry, which is all a link
                // check needs. Where one spot has several names, each becomes a key, but the text
                // and links that follow go to the first name alone.
                for (const QString &name : names)
                    places[name];
                current = names.first();
            }
            if (current.isEmpty())
                continue;
            // This reference is valid only until the next insertion into the hash, which may move
            // the entries; it is therefore fetched afresh for each fragment.
            HelpPlace &place = places[current];
            place.text += it.fragment().text();
            // A link whose words change style is several fragments.
            if (const QString href = format.anchorHref();
                format.isAnchor() && href.startsWith(u'#')) {
                // Comparing with the last target only joins the pieces of one link: "see " and a
                // bold "signing", both leading to "#signing", give one entry. The same target met
                // again after a different link is listed a second time, which keeps the order of
                // the links.
                const QString target = QUrl(href).fragment();
                if (place.links.isEmpty() || place.links.last() != target)
                    place.links << target;
            }
        }
        // Blocks carry no separator in their fragments. Without this space the last word of a
        // paragraph would run into the first word of the next, and a phrase spanning the two would
        // not be found.
        if (!current.isEmpty())
            places[current].text += u' ';
    }
    // Done once at the end, because a run of spaces can be split between two fragments and would
    // not be seen while they are added.
    for (HelpPlace &place : places)
        place.text = place.text.simplified();
    return places;
}

/// Each will's place in the main menu as the help names it, "Create A Will
/// > Husband > …", with the item's name.
QHash<QString, QString> willsByMenuPath()
{
    const std::span<const MenuRow> rows = mainMenuRows();
    QHash<QString, QString> wills;
    for (const MenuRow &row : rows) {
        if (row.action != MenuAction::ShowWill)
            continue;
        QStringList captions;
        // The walk relies on each non-empty parent being the name of a row in the table, and on
        // the chain ending at a row whose parent is empty. Captions are put in front because the
        // climb starts at the will and ends at the top menu.
        for (QStringView name = row.name; !name.isEmpty();) {
            const auto item = std::ranges::find(rows, name, &MenuRow::name);
            // The "&" marks the access key in a caption and is not displayed, so "&Husband" has to
            // become "Husband" to match the words of the help.
            captions.prepend(item->caption.toString().remove(u'&'));
            name = item->parent;
        }
        wills.insert(captions.join(u" > "_s), row.name.toString());
    }
    return wills;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data supplies the rows for
// the slot named without that ending. init() and cleanup() are called around each test and around
// each row of a test with data.
class tst_DeliveredFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpFromAnotherDirectoryFindsTheFiles();
    void aMissingPictureFailsNamingIt();
    void theAffidavitOpensInTheWordProcessor_data();
    void theAffidavitOpensInTheWordProcessor();
    void theHelpViewerShowsTheHelp_data();
    void theHelpViewerShowsTheHelp();
    void theGuideEndsEveryPathAtAWillOrALawyer();
    void everyLinkInTheHelpLeadsToAPlaceInIt();

private:
    // The working directory on entry to the current test, kept as an absolute path so that it can
    // be restored from anywhere.
    QString m_startDirectory;
};

// Runs before each test or row, so the saved directory is the one in force before that test
// changes anything.
void tst_DeliveredFiles::init() { m_startDirectory = QDir::currentPath(); }
// Runs after a failed test too, so a check that returns early cannot leave a later test in another
// directory.
void tst_DeliveredFiles::cleanup() { QDir::setCurrent(m_startDirectory); }

// Start-up is run from a new, empty directory. The delivered files cannot be found there by plain
// name, so the checks at the end pass only if load() has moved the process to the program
// directory.
void tst_DeliveredFiles::startUpFromAnotherDirectoryFindsTheFiles()
{
    // GIVEN the program started from an unrelated directory
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    FakeDesktop fakes;
    ProgramDirectoryAt directories(QStringLiteral(QUILLMERE_PROGRAM_DIR));
    QtPictureLoader pictures;
    // A bare widget stands in for whatever will window is asked for; this test goes no further
    // than start-up. The objects handed to the menu are declared before it and so are destroyed
    // after it.
    WillWindows windows([](WillType) { return new QWidget; });
    WillParticularsModel particulars;
    MainMenu menu(
        {fakes.screen, fakes.pointer, fakes.messages, fakes.launcher, pictures, directories},
        windows, particulars);

    // Must come after the change of directory above, or the test would not show that start-up
    // works from an unrelated place.
    menu.load();

    // THEN the picture is loaded and the files handed to the launched programs
    // are found by their plain names.
    QVERIFY(!menu.findChild<QLabel *>(u"wall1"_s)->pixmap().isNull());
    // These names are relative on purpose: they are resolved against the working directory at this
    // moment, as a launched program would resolve them. A full path would pass even if load() had
    // not changed the directory.
    QVERIFY(QFile::exists(u"affid.doc"_s));
    QVERIFY(QFile::exists(u"QMR95HLP.hlp"_s));
    QVERIFY(QFile::exists(u"qmr96.rle"_s));
}

// Points the real picture loader at an empty directory and expects load() to throw a Failure whose
// message contains the file's name, so that the user can be told which file is absent.
void tst_DeliveredFiles::aMissingPictureFailsNamingIt()
{
    QTemporaryDir programDirectory; // a program directory without its picture
    FakeDesktop fakes;
    ProgramDirectoryAt directories(programDirectory.path());
    QtPictureLoader pictures;
    WillWindows windows([](WillType) { return new QWidget; });
    WillParticularsModel particulars;
    MainMenu menu(
        {fakes.screen, fakes.pointer, fakes.messages, fakes.launcher, pictures, directories},
        windows, particulars);
    try {
        menu.load();
        // Reached only when load() returns normally. Without it a start-up that ignored the absent
        // picture would pass, since the catch block would never run.
        QFAIL("start-up did not fail");
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(u"qmr96.rle"_s), qPrintable(failure.message()));
    }
}

// Each row is a phrase the affidavit has to contain, compared with regard to case. The document's
// text is reduced to single spaces before the search, so a phrase must be written on one line with
// single spaces, whatever the layout of the page.
void tst_DeliveredFiles::theAffidavitOpensInTheWordProcessor_data()
{
    QTest::addColumn<QString>("phrase");

    QTest::newRow("title") << u"AFFIDAVIT OF EXECUTION OF WILL"_s;
    QTest::newRow("officer's part") << u"SWORN BEFORE ME"_s;
    QTest::newRow("testator swears where the declaration is completed")
        << u"where the declaration of the testator above is completed and signed, by the testator"_s;
    QTest::newRow("signed at its end") << u"The testator signed the will at its end"_s;
    QTest::newRow("unaltered since signing") << u"The will is unaltered since it was signed"_s;
    QTest::newRow("alterations initialled before signing")
        << u"was made before the will was signed and was initialled"_s;
    QTest::newRow("never stapled to the will")
        << u"Do not staple, pin or clip this affidavit to the original will"_s;
    // The length of the blank counts: exactly four underscores stand between the two spaces. A
    // blank of five would not match, because "of ____ pages" does not occur within "of _____
    // pages".
    QTest::newRow("pages of the will counted") << u"consisting of ____ pages"_s;
    QTest::newRow("declared as the will, witnessing asked for")
        << u"declared it to us to be his or her will and asked us to witness it"_s;
    // The curly quotation marks are part of the phrase; straight ones in the document would not
    // match.
    QTest::newRow("where the testator signed") << u"on the line beside the words “as witnesses”"_s;
    QTest::newRow("exhibit a signed photocopy")
        << u"a photocopy showing every signature and initial on it"_s;
    QTest::newRow("attaching as the law requires")
        << u"do what the court office or a lawyer directs"_s;
}

void tst_DeliveredFiles::theAffidavitOpensInTheWordProcessor()
{
    QFETCH(QString, phrase);

    // The word processor itself reads the document, with a profile of its own;
    // it is slow to start, so every row reads the text it made once.
    static const QString affidavit
        = wordProcessorText(QStringLiteral(QUILLMERE_PROGRAM_DIR "/affid.doc")).simplified();
    // Checked ahead of the phrase, so that a document that could not be read is reported as such
    // and not as a missing phrase.
    QVERIFY2(!affidavit.isEmpty(), "the word processor did not read affid.doc");
    QVERIFY2(affidavit.contains(phrase), qPrintable(phrase));
}

// Each row pairs a phrase with whether the help must contain it. A row marked false fails as soon
// as the phrase turns up anywhere in the help, in capitals or not, so such a phrase has to be long
// enough not to occur in a sentence the help needs. Changing a sentence of the help means changing
// its row here.
void tst_DeliveredFiles::theHelpViewerShowsTheHelp_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("present");

    QTest::newRow("title") << u"Quillmere 96 Help"_s << true;
    QTest::newRow("keeps nothing") << u"stores nothing"_s << true;
    QTest::newRow("print again, never alter by hand")
        << u"print the will again. Never change a printed will by hand"_s << true;
    QTest::newRow("no date filled in by hand") << u"fill it in so that it matches"_s << false;
    QTest::newRow("one signed copy") << u"Sign one copy only"_s << true;
    QTest::newRow("witnesses initial every page")
        << u"You and both witnesses initial every page"_s << true;
    QTest::newRow("witness not a beneficiary's partner")
        << u"civil partner of a beneficiary"_s << true;
    QTest::newRow("simple will if the spouse dies first")
        << u"the will gives nothing to anyone, and it names no other executor"_s << true;
    QTest::newRow("siblings counted on signing")
        << u"brothers and sisters are counted on the day you sign"_s << true;
    QTest::newRow("young child's share")
        << u"until the child reaches the age of majority"_s << true;
    QTest::newRow("what prints") << u"What a window shows is exactly what prints"_s << true;
    QTest::newRow("name too long") << u"is too long to print on this paper"_s << true;
    QTest::newRow("print spool kept") << u"PreserveJobFiles No"_s << true;
    QTest::newRow("witnesses told it is the will")
        << u"tell both witnesses that this paper is your will and ask them to witness your "
           u"signature. They need not read it"_s
        << true;
    QTest::newRow("signed in ink") << u"Sign in ink, with your usual signature"_s << true;
    // The clause is quoted without quotation marks. The search sees plain text, where a change to
    // bold or italic leaves no trace, so marks added in the help would break the match.
    QTest::newRow("a single person's executor of either sex")
        << u"begins If my Executor is unable or unwilling to act: it speaks of your executor, man "
           u"or woman"_s
        << true;
    QTest::newRow("sibling dead at signing not counted")
        << u"already dead when you sign is not counted, and his or her children get nothing"_s
        << true;
    QTest::newRow("adult child under majority covered by clause 5")
        << u"who is 18 or older, but not yet an adult, when his or her share falls due is covered "
           u"by clause 5 too"_s
        << true;
    QTest::newRow("adult child under majority no longer said uncovered")
        << u"covered by neither clause 5"_s << false;
    QTest::newRow("couple's siblings wills end with the last to die")
        << u"everything ends with the family of whichever of you dies last"_s << true;
    QTest::newRow("new will on a death, birth or adoption")
        << u"dies before you, or if a child is born to you or adopted by you"_s << true;
    QTest::newRow("dying together")
        << u"it cannot be told which of you died first, the simple wills do not say what happens: "
           u"the law where you live decides"_s
        << true;
    QTest::newRow("only the spouse's sex named")
        << u"Nothing in them names your own sex. Choose the menu whose will names your spouse as "
           u"you would"_s
        << true;
    QTest::newRow("parents will empty only with no one left")
        << u"gives nothing to anyone only if both your parents and all your brothers and sisters "
           u"die before you"_s
        << true;
    QTest::newRow("parents will not emptied by parents alone")
        << u"If both your parents die before you and you have no brothers or sisters"_s << false;
    QTest::newRow("siblings' children do not witness")
        << u"your brothers' and sisters' children inherit too, so none of them should witness"_s
        << true;
    QTest::newRow("executor and guardian do not witness")
        << u"Nor should your executor, your alternate executor or the guardian you name be a "
           u"witness"_s
        << true;
    QTest::newRow("executor sentence")
        << u"Your executor is the person you name or, if that person cannot or will not act, the "
           u"alternate executor you name"_s
        << true;
    // Straight quotation marks are expected around the A here, unlike the curly ones in the
    // affidavit's rows.
    QTest::newRow("exhibit is a signed photocopy")
        << u"Never use an unsigned printed copy as Exhibit \"A\""_s << true;
    QTest::newRow("affidavit printed filled in for this will")
        << u"Print Affidavit (or Ctrl+Shift+A, in the will window or in the view). It prints the "
           u"affidavit on your default printer, filled in for this will: your full name, the "
           u"number of pages of the will"_s
        << true;
    QTest::newRow("affidavit names only the testator") << u"It names no one but you"_s << true;
    QTest::newRow("witnesses sign the affidavit before the officer")
        << u"They sign it only as they swear it, each in the presence of the notary public or "
           u"commissioner for oaths"_s
        << true;
    QTest::newRow("menu bar's affidavit is the blank form")
        << u"opens a blank Affidavit of Execution of Will in your word processor"_s << true;
    QTest::newRow("affidavit key")
        << u"In a will window or the view of its will, prints the affidavit of execution for this "
           u"will"_s
        << true;
    QTest::newRow("affidavit attached as directed")
        << u"do what the court office or a lawyer directs"_s << true;
    QTest::newRow("blank box refused") << u"This Will Cannot Be Printed Yet"_s << true;
    QTest::newRow("refusal names the box")
        << u"names each empty box, for example The will cannot be printed with a blank"_s << true;
    QTest::newRow("no copies question after a refusal")
        << u"Because nothing was printed, Quillmere 96 does not ask about another copy"_s << true;
    QTest::newRow("too long refused like a blank")
        << u"refused in the same way as a blank: nothing is printed, no question about another "
           u"copy follows"_s
        << true;
    QTest::newRow("no copies question after a printer failure")
        << u"Nothing is counted as printed, and Quillmere 96 does not ask about another copy"_s
        << true;
    QTest::newRow("copies question only after printing")
        << u"After this message Quillmere 96 still asks"_s << false;
    QTest::newRow("may not have printed, No the default")
        << u"may not have been printed. Look at the printer and at its queue"_s << true;
    QTest::newRow("printer that does not answer")
        << u"Withdraw The Will (Alt+W) takes the will out of the printer's queue"_s << true;
    QTest::newRow("blank shown in the view")
        << u"The view of the will beside its window shows a blank before you print"_s << true;
    QTest::newRow("the view of the will")
        << u"Each will window opens with a second window beside it, titled Viewing A Document"_s
        << true;
    QTest::newRow("view key")
        << u"In a will window, closes the view of the will beside it, or opens it again"_s << true;
    QTest::newRow("enter moves on") << u"In a box, moves to the next box, as Tab does"_s << true;
    QTest::newRow("pasted line break")
        << u"A line break pasted into a box becomes a space"_s << true;
    QTest::newRow("greyed print") << u"until then it is greyed"_s << true;
    QTest::newRow("captioned panels")
        << u"the two buttons are plain panels captioned Print and Cancel. The upper panel is Print"_s
        << true;
    QTest::newRow("no panels without captions") << u"plain panels without captions"_s << false;
    QTest::newRow("escape key")
        << u"In a will window, does what Cancel does: closes the window without printing"_s << true;
    QTest::newRow("help key") << u"Opens this help, from every window of Quillmere 96"_s << true;
    QTest::newRow("withdraw key, the same in every window")
        << u"While a will waits at the printer, withdraws it, from its will window, the view of it "
           u"or the small window that shows its printing"_s
        << true;
    QTest::newRow("wait key") << u"Wait: puts that window away, and the will stays"_s << true;
    QTest::newRow("a copy said printed") << u"The copy has been printed."_s << true;
    QTest::newRow("window says what the will does")
        << u"top of each will window says in short what its will does"_s << true;
    QTest::newRow("window not called a mere summary") << u"is only a summary"_s << false;
    // Matches at any spot in the help, so even a file name mentioned in passing makes this row
    // fail.
    QTest::newRow("no launcher names") << u".exe"_s << false;
    QTest::newRow("enter answers yes only after a print")
        << u"Enter answers Yes after a will that has been printed, and No when Quillmere 96 could "
           u"not tell whether the will printed"_s
        << true;
    // The semicolon makes the difference: "Enter answers Yes after a will that has been printed"
    // is required by an earlier row, and a phrase cut off after "Yes" would forbid that sentence
    // as well.
    QTest::newRow("enter no longer yes at every copies question")
        << u"Enter answers Yes; Esc"_s << false;
    QTest::newRow("copies question after a print says it printed")
        << u"Quillmere 96 says The will has been printed. and asks Would You Like Another Copy"_s
        << true;
    QTest::newRow("may not have printed has its own title")
        << u"a message titled The Will May Not Have Been Printed says that the will may not have "
           u"been printed"_s
        << true;
    QTest::newRow("clause 1 cancels wills made abroad")
        << u"Clause 1 of every will cancels every earlier will you have made, wherever you made "
           u"it, including a will made for property in another country"_s
        << true;
    QTest::newRow("no word typed in place of a name")
        << u"Do not type a word such as none in a box. If there is no one to name in a box, this "
           u"will does not fit you: choose another will"_s
        << true;
    QTest::newRow("no letter or a single letter refused")
        << u"a name box that holds no letter at all, such as - or ?, or a single letter"_s << true;
    QTest::newRow("words standing for no one refused, any case and punctuation")
        << u"a word standing for no one, in capitals or not and with any punctuation: none, n/a, "
           u"nil, nobody, no one, same, same as above, see above, to be decided, TBD, unknown or "
           u"xxx"_s
        << true;
    // The escape stands for the replacement character itself. The help has to show that very
    // character, not a description of it, for the phrase to match.
    QTest::newRow("text broken in conversion refused")
        << u"a box holding the sign \uFFFD, which a broken conversion of text leaves where a "
           u"letter was"_s
        << true;
    QTest::newRow("letter under a pile of marks refused")
        << u"a letter that carries more than three accents or other marks"_s << true;
    QTest::newRow("two-letter name asked, No the default")
        << u"A name of only two letters prints only if you say so: Quillmere 96 asks first, with "
           u"No as the answer Enter gives"_s
        << true;
    QTest::newRow("testator's name refused in another box")
        << u"the name of the person the will is for in any other box"_s << true;
    QTest::newRow("executor and alternate executor differ")
        << u"the same person as executor and as alternate executor"_s << true;
    QTest::newRow("day not in its month refused")
        << u"a day that is not a day of that month, for example There is no Thirty First "
           u"February 2026"_s
        << true;
    QTest::newRow("day in figures refused")
        << u"a day written in figures: write it in words, as Twenty First"_s << true;
    QTest::newRow("month and year refused")
        << u"a month that is not the name of a month; a year that is not four figures"_s << true;
    QTest::newRow("another year or a past day asked, No the default")
        << u"A will dated in another year than this one, or on a day before today, prints only if "
           u"you say so: Quillmere 96 asks first, with No as the answer Enter gives"_s
        << true;
    QTest::newRow("a wrong date no longer printed as typed")
        << u"The will still prints what you typed"_s << false;
    QTest::newRow("an unconfirmed withdrawal told")
        << u"If the print system does not confirm the withdrawal, the message is"_s << true;
    QTest::newRow("a copy is the will printed, taken at the press")
        << u"Another copy is the very will that was printed"_s << true;
    QTest::newRow("every signed copy an original")
        << u"Every copy you sign is an original will. If you later want to change or cancel your "
           u"will, every signed original must be found and destroyed"_s
        << true;
    QTest::newRow("nieces and nephews do not witness a single person's will")
        << u"your nieces and nephews should not witness either single person's will"_s << true;
    QTest::newRow("half-brothers and half-sisters to a lawyer")
        << u"does not say whether a half-brother or half-sister shares. If you have one, see a "
           u"lawyer"_s
        << true;
    QTest::newRow("one legal parent to a lawyer")
        << u"If in law you have only one parent, do not choose this will: see a lawyer"_s << true;
    QTest::newRow("estate and guardian when the spouse does not survive")
        << u"The other four wills pass everything on if your wife or husband does not survive "
           u"you, and dying together is included"_s
        << true;
    QTest::newRow("no longer she for every executor")
        << u"If she is unable or unwilling to act"_s << false;
    QTest::newRow("guardian box covers dying together")
        << u"if your wife or husband does not survive you, whether he or she dies before you or "
           u"the two of you die together"_s
        << true;
    // The tail of this phrase is needed. "if she dies before you" alone also ends the sentence
    // required about the simple will and half-brothers, so the shorter form would make the two
    // rows contradict each other.
    QTest::newRow("guardian not only when the spouse dies first")
        << u"if she dies before you, the guardian you name"_s << false;
    QTest::newRow("guardian harmless when the children are grown up")
        << u"the guardian acts only for a child of yours who is under age. If your children are "
           u"grown up, the Everything To Children will still fits you: name a guardian all the "
           u"same. Naming one does no harm"_s
        << true;
    QTest::newRow("grandchildren through a child who died to a lawyer")
        << u"These wills leave out grandchildren through a child who died"_s << true;
    QTest::newRow("stepchildren not adopted to a lawyer")
        << u"These wills leave out stepchildren who were not adopted"_s << true;
    QTest::newRow("a stepchild takes nothing under the children wills")
        << u"A stepchild you have not adopted is not one of your children under the will"_s << true;
    QTest::newRow("a single person with a parent alive asked whom to leave to")
        << u"Whom do you want to inherit from you? While a parent of yours is alive"_s << true;
    QTest::newRow("parents will with a parent alive")
        << u"The will for your parents gives half to each of your parents, and everything to the "
           u"other if one of them dies before you. Your brothers and sisters inherit only if both "
           u"your parents die before you"_s
        << true;
    QTest::newRow("siblings will whatever the parents")
        << u"The will for your brothers and sisters gives everything to the brothers and sisters "
           u"you have on the day you sign, whether your parents are alive or not: your parents get "
           u"nothing under it"_s
        << true;
    QTest::newRow("married with a half-brother or half-sister offered the simple will")
        << u"The Simple Will fits whatever your brothers and sisters are: it leaves everything to "
           u"your wife, and says nothing of who inherits if she dies before you"_s
        << true;
    QTest::newRow("two legal parents") << u"Do you have two legal parents?"_s << true;
    QTest::newRow("no parents-in-law reading") << u"parents in law"_s << false;
    QTest::newRow("who may inherit has a disability")
        << u"Someone who may inherit from me has a disability"_s << true;
    QTest::newRow("a child inheriting after the spouse counts for care")
        << u"someone who may inherit has a disability or needs long-term care, for example a "
           u"child who inherits only if your wife or husband dies before you"_s
        << true;
    // Differs from the wording required above in "is to inherit" against "may inherit". The help
    // must use the wider one, which takes in people who inherit only if someone else dies first.
    QTest::newRow("not only who is to inherit has a disability")
        << u"who is to inherit from me has a disability"_s << false;
    QTest::newRow("a childless sibling's part left to the law")
        << u"his or her part is not given by the will, to your other brothers and sisters or to "
           u"anyone else. The law where you live decides who has that part"_s
        << true;
    QTest::newRow("a childless sibling's part not said to bypass the others")
        << u"It does not go to your other brothers and sisters"_s << false;
    QTest::newRow("a childless sibling's part not said to go to no one")
        << u"that part goes to no one"_s << false;
}

// Opens the help in a new viewer for each row and searches the text the viewer really displays,
// not the source of the file. Markup is gone by then and line breaks have become spaces, so a
// phrase may run over a change of style or paragraph.
void tst_DeliveredFiles::theHelpViewerShowsTheHelp()
{
    QFETCH(QString, phrase);
    QFETCH(bool, present);

    HelpViewer viewer;
    QVERIFY(viewer.open(QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp")));
    const QString help
        = viewer.findChild<QTextBrowser *>(u"helpText"_s)->toPlainText().simplified();
    // Passes when finding and expecting agree. With present false and the phrase found, true ==
    // false fails and the message begins "must not appear: "; with present true and nothing found
    // it begins "missing: ".
    QVERIFY2(help.contains(phrase, Qt::CaseInsensitive) == present,
             qPrintable((present ? u"missing: "_s : u"must not appear: "_s) + phrase));
    // open() has to report a file that is not there by returning false. This comes last, when the
    // text of the real help has already been taken.
    QVERIFY(!viewer.open(u"/nonexistent/QMR95HLP.hlp"_s));
}

// Treats the guide as a graph of pages and follows each route from the first question to its end.
// It checks the links on the way, the form of each ending and, once no route is left, that the
// endings together cover the wills in the menu table.
void tst_DeliveredFiles::theGuideEndsEveryPathAtAWillOrALawyer()
{
    const QHash<QString, QString> wills = willsByMenuPath();
    const QString lawyer = u"None of these wills fits you: see a lawyer"_s;
    HelpViewer viewer;
    QVERIFY(viewer.open(QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp")));
    auto *browser = viewer.findChild<QTextBrowser *>(u"helpText"_s);
    // Taken before any click is simulated. The clicks below move the browser, while this table
    // stays as it was.
    const QHash<QString, HelpPlace> places = placesOf(browser->document());
    QVERIFY2(places.contains(u"guide"_s), "the help has no guide");
    QVERIFY2(places.value(u"top"_s).links.contains(u"guide"_s),
             "the contents do not lead to the guide");

    // Every path from the first page, depth first. A page's links to other
    // pages of the guide are its answers; a page without answers ends the
    // path and must name exactly one will's menu entry, or send to a lawyer.
    QSet<QString> willsReached;
    // A stack of whole paths, not of single pages. The path is needed to recognise a loop and to
    // tell in a message how a page was reached; a page that two routes lead to is examined once
    // for each.
    QList<QStringList> pending{{u"guide"_s}};
    while (!pending.isEmpty()) {
        const QStringList path = pending.takeLast();
        const QString way = path.join(u" > "_s);
        // The hash is const, so the lookup inserts nothing and returns a copy, which the reference
        // keeps alive for this turn of the loop. The name is known to be there: links are checked
        // before they are added to a path.
        const HelpPlace &page = places[path.last()];
        QStringList answers;
        for (const QString &link : page.links) {
            QVERIFY2(places.contains(link),
                     qPrintable(u"a dead link to \"%1\" at %2"_s.arg(link, way)));
            // The prefix alone decides, so the guide's pages need names beginning with "guide" and
            // no other place may have such a name. A "start again" link to the first page would
            // count as an answer too and fail as a loop.
            if (link.startsWith(u"guide"_s))
                answers << link;
        }
        if (answers.isEmpty()) {
            QStringList named;
            for (auto it = wills.cbegin(); it != wills.cend(); ++it) {
                // A plain search in the page's text: if one will's path were contained in
                // another's, a page naming the longer one would be counted as naming both.
                if (page.text.contains(it.key()))
                    named << it.key();
            }
            const bool toLawyer = page.text.contains(lawyer);
            // One will and no lawyer gives 1 + 0, a lawyer and no will gives 0 + 1, and both pass.
            // A page naming neither gives 0, and one naming two wills, or a will and a lawyer,
            // gives 2; these fail.
            QVERIFY2(named.size() + int(toLawyer) == 1,
                     qPrintable(u"%1 ends naming [%2]%3"_s.arg(
                         way, named.join(u"; "_s), toLawyer ? u" and a lawyer"_s : QString())));
            // Without the lawyer the sum above leaves exactly one name, so first() has an element
            // to return.
            if (!toLawyer) {
                willsReached.insert(wills.value(named.first()));
                QVERIFY2(page.links.contains(u"signing"_s),
                         qPrintable(way + u" names a will and does not lead on to signing it"_s));
            }
            continue;
        }
        // A single answer would be no choice. The count relies on placesOf() joining the fragments
        // of one link, or a link with a bold word in it would pass for two answers.
        QVERIFY2(answers.size() >= 2, qPrintable(u"a question with one answer at "_s + way));
        for (const QString &answer : std::as_const(answers)) {
            // Compared with the current path only: two routes may meet at the same page, but a
            // return to a page already on this route would keep the walk from ever ending.
            QVERIFY2(!path.contains(answer), qPrintable(u"%1 loops back to %2"_s.arg(way, answer)));
            // The viewer takes the answer to its page, as a click does.
            emit browser->anchorClicked(browser->source().resolved(QUrl(u'#' + answer)));
            // The fragment shows that the click was carried out, and the empty status bar that the
            // viewer had nothing to report about it.
            QCOMPARE(browser->source().fragment(), answer);
            QCOMPARE(viewer.statusBar()->currentMessage(), QString());
            pending.append(path + QStringList{answer});
        }
    }
    // Each of the wills fits someone, so some path ends at each.
    const QList<QString> everyWill = wills.values();
    // The names reached were looked up in the same table, so the sets can differ only by a will
    // that no path ends at.
    QCOMPARE(willsReached, QSet<QString>(everyWill.cbegin(), everyWill.cend()));
}

// Covers the in-page links of the whole help, not just those of the guide. Links to anything other
// than a "#" target are not collected by placesOf() and so are not judged here.
void tst_DeliveredFiles::everyLinkInTheHelpLeadsToAPlaceInIt()
{
    HelpViewer viewer;
    QVERIFY(viewer.open(QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp")));
    const QHash<QString, HelpPlace> places
        = placesOf(viewer.findChild<QTextBrowser *>(u"helpText"_s)->document());
    // Guards the loop: with no places found it would have nothing to check and the test would pass
    // without having looked at a link.
    QVERIFY(places.size() > 1);
    for (auto place = places.cbegin(); place != places.cend(); ++place) {
        for (const QString &link : place->links)
            QVERIFY2(places.contains(link),
                     qPrintable(u"a dead link to \"%1\" in \"%2\""_s.arg(link, place.key())));
    }
}

// Supplies main() with the application object that the widgets need, then runs the test class. The
// moc output is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_DeliveredFiles)
#include "tst_delivered_files.moc"
