#pragma once

#include <QString>
#include <QStringView>

/// What one printing puts on paper, as the print system and every word the
/// user is told about the printing name it: never a name from the paper.
struct PrintedMatter {
    QStringView noun; ///< "will": "the will was withdrawn"
    QStringView article; ///< "a" or "an", before the noun
    /// The title the print system shows for the job, and the document's own.
    QStringView jobTitle;

    /// "the will"
    QString the() const { return QStringLiteral("the ") + noun.toString(); }
    /// "The will", to begin a sentence.
    QString theAtStart() const { return QStringLiteral("The ") + noun.toString(); }
    /// "a will", "an affidavit"
    QString a() const { return article.toString() + QLatin1Char(' ') + noun.toString(); }
    /// "A will", "An affidavit", to begin a sentence.
    QString aAtStart() const
    {
        QString words = a();
        words[0] = words[0].toUpper();
        return words;
    }
    /// "Will", "Affidavit", for a title in which every word is capitalised.
    QString title() const
    {
        QString word = noun.toString();
        word[0] = word[0].toUpper();
        return word;
    }
};

/// A will, the program's own printing.
inline constexpr PrintedMatter willMatter{u"will", u"a", u"Last Will and Testament"};
