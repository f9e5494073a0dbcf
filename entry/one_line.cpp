/*
 * Flattens text to a single line, as a plain function and as a validator that repairs its input
 * instead of rejecting it.
 */
#include "one_line.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

} // namespace

QString oneLine(QString text)
{
    // Pairs go first, or the loop would make two spaces of each.
    text.replace(u"\r\n"_s, u" "_s);
    for (QChar &c : text) {
        if (isLineBreak(c))
            c = u' ';
    }
    return text;
}

QValidator::State OneLineValidator::validate(QString &input, int &position) const
{
    if (std::none_of(input.cbegin(), input.cend(), isLineBreak))
        return Acceptable;
    // Measured before input changes: in "a\r\nb", position 3 becomes 2.
    position = int(oneLine(input.left(position)).size());
    input = oneLine(input);
    return Acceptable;
}
