/*
 * Keeps typed text from reordering the words around it by wrapping it in a directional isolate,
 * but only when a character in it calls for that.
 */
#include "typed_text.h"

#include <QList>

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

QString isolated(const QString &typed)
{
    // Whole code points are tested, as right-to-left letters outside the basic plane take two
    // QChars, and neither half shows the letter's direction.
    const QList<uint> characters = typed.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(),
                     [](uint c) { return turnsTextAround(QChar::direction(char32_t(c))); }))
        return typed;

    QString text;
    text.reserve(typed.size() + 4);
    text += QChar(firstStrongIsolate);
    int open = 0; // isolates typed into the text and not yet closed
    // Going by single QChars is enough here: the isolate controls each fit in one, and surrogate
    // halves are copied through in order.
    for (const QChar c : typed) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++open;
            break;
        case QChar::DirPDI:
            // A closer with nothing of the text's own to close would end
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
    // One closer for each isolate left open, and one for the wrapper: a single unclosed isolate in
    // the text gives two.
    text += QString(open + 1, QChar(popDirectionalIsolate));
    return text;
}

QString quoted(const QString &typed) { return u'"' + isolated(typed) + u'"'; }
