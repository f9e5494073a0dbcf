#pragma once

#include "qt_printer_port.h"
#include "will_document.h"

#include <QDate>
#include <QList>
#include <QString>

/// What a box typed in a window of another will type is marked with, in the
/// view and for a screen reader.
inline constexpr QStringView carriedWords
    = u"typed for another will: check that it belongs in this one";

/// Something the view of a will marks on a page, never on the paper: what a
/// person must look at before printing.
struct PaperMark {
    enum class Kind {
        Blank, ///< a particular with nothing in it, where it stands in its line
        Condensed, ///< a line narrowed to fit
        Refused, ///< what Print would refuse or fail on, in Print's words
        Asked, ///< what Print would ask about, in Print's words
        Carried, ///< a particular typed in a window of another will type
    };
    Kind kind;
    int page;
    int line;
    qsizetype column = 0; ///< where a blank stands
    QString words;
    QString shortWords; ///< for a blank in its place where its words do not fit, or nothing
    std::optional<Particular> particular; ///< the box to mend, where there is one
    /// The name of that box, as the window's label calls it: "Day of the
    /// month", "His wife"; nothing where the mark belongs to no box.
    QString box;

    /// The mark as a screen reader and the tests read it: "blank: the year".
    QString inWords() const;
    /// The whole sentence as the page shows it, naming the mark's box first
    /// where its words do not: "Year: This will is dated 1999. ..."
    QString sentence() const;
    /// What the mark is shortened to where its sentence finds no room on the
    /// page: the name of its box, or what kind of mark it is.
    QString shortened() const;
    /// The mark as a screen reader names it: first what it belongs to, its
    /// box ("Year: blank"), the paper, or for a line condensed the line
    /// ("Line 12: condensed to 84%"), then what it says.
    QString spoken() const;
};

/// The marks of a will laid out on its paper, page by page from the top:
/// blanks and condensed lines where they stand, then what Print would refuse
/// or ask about (the paper itself first, then each doubt on the first line
/// holding its box), then the particulars carried over from another will.
QList<PaperMark> paperMarks(const WillDocument &document, const WillParticulars &particulars,
                            const PaperLayout &layout, const QList<ComposedPage> &composed,
                            QDate today, const QList<Particular> &carried = {});

/// Every line holding a particular, as {page, line}, from the top of the will.
QList<std::pair<int, int>> linesHolding(const QList<ComposedPage> &composed, Particular particular);
