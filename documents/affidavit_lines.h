#pragma once

#include "affidavit_form.h"
#include "will_document.h"

#include <QList>

// Sets the words of a paragraph of the affidavit's form on the will's grid:
// wrapped at a column with words never split, the testator's name on a line
// of its own, a blank of the form shortened where its line has no room for
// it whole.

/// What the form's slots are filled in with, apart from the particulars,
/// which stay slots of the lines for the print run to fill in.
struct FormFilling {
    int willPages = 0;
    int page = 0; ///< of the affidavit, for its footer
    int pages = 0;
};

/// Where a paragraph's lines run, in columns of its cell.
struct LineFrame {
    int limit; ///< no line ends past it but one holding a word longer than a line
    int indent; ///< of the first line
    int hanging; ///< of the lines after the first, and where a tab goes
    int nameColumn; ///< where a line holding the testator's name starts
    bool centred = false; ///< each line centred, all as long as their number allows
};

/// A line as it is laid out: its pieces from column 0 of its cell, and the
/// columns they take, a particular counted at the most a sound value of it
/// takes.
struct LaidLine {
    QList<LinePiece> pieces;
    int width = 0;
    bool hasText = false;
    bool name = false; ///< holds the testator's name, alone

    /// Spaces up to the column, where the line ends before it.
    void padTo(int column);
    /// The other line's pieces after this one's.
    void append(const LaidLine &line);
};

/// The paragraph's runs laid out in the frame, each line of the form's own
/// (a '\n' in a run) starting a line; a paragraph of no words is one empty
/// line.
QList<LaidLine> layRuns(const QList<FormRun> &runs, const LineFrame &frame,
                        const FormFilling &filling);
