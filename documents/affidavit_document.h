#pragma once

#include "affidavit_form.h"
#include "printed_matter.h"
#include "will_document.h"
#include "will_type.h"

#include <QStringView>

/// The title the print system shows for an affidavit's job: never a name from it.
inline constexpr QStringView affidavitJobTitle = u"Affidavit of Execution";

/// The affidavit, as the words about its printing name it.
inline constexpr PrintedMatter affidavitMatter{u"affidavit", u"an", affidavitJobTitle};

/// The columns of the grid the affidavit is laid out on, the will's own
/// (QtPrinterPort::willColumns): no line of it ends past this column but a
/// line holding a particular longer than the form's room for it.
inline constexpr int affidavitColumns = 70;

/// Lines on every page of the affidavit, its footer the last: as many as the
/// fullest page of a will, so that a paper that holds the will's pages holds
/// the affidavit's.
inline constexpr int affidavitPageLines = 57;

/// The affidavit of execution of a will of this type, filled in for it from
/// the form the program carries (affidavitForm()): see the overload.
WillDocument affidavitDocument(WillType type);

/// The affidavit of execution of a will of so many pages, from a form. The
/// testator's name and the day, month and year of signing are the will's own
/// particulars, in the form's places for them; the will's pages are written
/// in; every other blank of the form is left as a line to fill in by hand.
/// Every paragraph is set on the will's grid, wrapped at affidavitColumns
/// with words never split, in the will's styles: headings as its title, a
/// name in bold on a line of its own at the will's name column. A blank of
/// the form too long for its line is shortened to end the line. Pages are
/// made by counting lines, affidavitPageLines to a page, the footer last.
WillDocument affidavitDocument(const AffidavitForm &form, int willPages);
