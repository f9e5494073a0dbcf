#include "will_document.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;

bool turnsTextAround(QChar::Direction direction)
{
    switch (direction) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

} // namespace

QString isolated(const QString &particular)
{
    const QList<uint> characters = particular.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(),
                     [](uint c) { return turnsTextAround(QChar::direction(char32_t(c))); }))
        return particular;

    QString text;
    text.reserve(particular.size() + 4);
    text += QChar(firstStrongIsolate);
    int open = 0; // isolates typed into the particular and not yet closed
    for (const QChar c : particular) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++open;
            break;
        case QChar::DirPDI:
            // A closer with nothing of the particular's own to close would end
            // the isolate around it early.
            if (open == 0)
                continue;
            --open;
            break;
        default:
            break;
        }
        text += c;
    }
    text += QString(open + 1, QChar(popDirectionalIsolate));
    return text;
}

QList<ComposedPage> compose(const WillDocument &document, const WillParticulars &particulars)
{
    QList<ComposedPage> pages;
    pages.reserve(document.pages.size());
    for (const WillPage &page : document.pages) {
        ComposedPage composed;
        composed.reserve(page.size());
        for (const WillLine &line : page) {
            ComposedLine out{{}, line.style, {}};
            for (const LinePiece &piece : line.pieces) {
                if (!piece.particular) {
                    out.text += piece.text;
                    continue;
                }
                const QString text = isolated(particulars[*piece.particular]);
                out.particulars.append({*piece.particular, out.text.size(), text.size()});
                out.text += text;
            }
            composed.append(out);
        }
        pages.append(composed);
    }
    return pages;
}

QList<Particular> printedParticulars(const WillDocument &document)
{
    std::array<bool, particularCount> printed{};
    for (const WillPage &page : document.pages) {
        for (const WillLine &line : page) {
            for (const LinePiece &piece : line.pieces) {
                if (piece.particular)
                    printed[static_cast<std::size_t>(*piece.particular)] = true;
            }
        }
    }
    QList<Particular> particulars;
    for (std::size_t i = 0; i < particularCount; ++i) {
        if (printed[i])
            particulars.append(Particular(i));
    }
    return particulars;
}

QList<Particular> blankParticulars(const WillDocument &document, const WillParticulars &particulars)
{
    QList<Particular> blanks;
    for (const Particular particular : printedParticulars(document)) {
        if (particulars[particular].trimmed().isEmpty())
            blanks.append(particular);
    }
    return blanks;
}

QString particularWords(const WillDocument &document, Particular particular)
{
    switch (particular) {
    case Particular::TestatorName:
        return u"the name of the person the will is for"_s;
    case Particular::FirstNominee:
        return u"the name of "_s + document.nominee;
    case Particular::AlternateExecutor:
        return u"the name of the alternate executor"_s;
    case Particular::GuardianName:
        return u"the name of the guardian"_s;
    case Particular::SigningDay:
        return u"the day of the month"_s;
    case Particular::SigningMonth:
        return u"the month"_s;
    case Particular::SigningYear:
        return u"the year"_s;
    }
    return {};
}

bool isPersonName(Particular particular)
{
    switch (particular) {
    case Particular::TestatorName:
    case Particular::FirstNominee:
    case Particular::AlternateExecutor:
    case Particular::GuardianName:
        return true;
    case Particular::SigningDay:
    case Particular::SigningMonth:
    case Particular::SigningYear:
        return false;
    }
    return false;
}
