#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The affidavit of execution as its one source, assets/affidavit/affidavit.fodt,
// writes it: the words, in paragraphs known by their styles, and the blanks
// the program fills in from the will, known by their character styles. The
// delivered affid.doc is made from the same file, so the printed affidavit
// and the form cannot say different things.

/// A blank of the form that the program fills in, marked in the source by a
/// span in the character style of the same name; the page fields are the
/// footer's.
enum class FormSlot {
    TestatorName,
    WillPages, ///< the will's length, as "3 pages"
    SigningDay,
    SigningMonth,
    SigningYear,
    FormPage, ///< the affidavit's own page number
    FormPages, ///< how many pages the affidavit has
};

/// What a paragraph of the form is, as its paragraph style says.
enum class FormRole {
    Title, ///< AffTitle
    Subtitle, ///< AffSubtitle
    Heading, ///< AffHeading
    Body, ///< AffBody, and a paragraph of any style the program does not know
    Statement, ///< AffItem: a numbered statement, its number before a tab
    Field, ///< AffField: a label, a tab, a blank to fill in by hand
    Place, ///< AffPlace: a field with a longer label
    SignatureLine, ///< AffSigLine
    Caption, ///< AffSigCaption: the words under a signature line
    Seal, ///< AffSeal
    Note, ///< AffNote
    Footer, ///< AffFooter
};

/// A run of a paragraph's text, in which a tab of the form is '\t' and a line
/// break of its own '\n'. A slot's text is the blank the form shows for it,
/// underscores, hint and all, which the program prints its value in place of.
struct FormRun {
    QString text;
    std::optional<FormSlot> slot;
    bool hint = false; ///< in the Hint style: an aside to the paragraph's own words
    friend bool operator==(const FormRun &, const FormRun &) = default;
};

struct FormParagraph {
    FormRole role;
    QList<FormRun> runs;
    /// The paragraph's words as the form prints them, blanks and all.
    QString text() const;
};

/// A cell of a table row, or the whole width for a paragraph outside a table.
struct FormCell {
    double width = 1; ///< as the form gives its column, in any unit the row shares
    bool middle = false; ///< centred from top to bottom in its row
    QList<FormParagraph> paragraphs;
};

/// A paragraph outside a table, as a row of one cell, or a row of a table,
/// whose cells stand side by side.
struct FormBlock {
    QList<FormCell> cells;
};

struct AffidavitForm {
    QList<FormBlock> blocks; ///< in the order the form has them
    FormParagraph footer; ///< the last line of every page
};

/// Reads the form from its Flat ODF text; raises Failure for a text that
/// does not hold one.
AffidavitForm readAffidavitForm(const QByteArray &flatOdf);

/// The form the program carries in itself, read the first time it is asked
/// for.
const AffidavitForm &affidavitForm();
