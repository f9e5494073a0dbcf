#include "will_document.h"

QList<ComposedPage> compose(const WillDocument &document, const WillParticulars &particulars)
{
    QList<ComposedPage> pages;
    pages.reserve(document.pages.size());
    for (const WillPage &page : document.pages) {
        ComposedPage composed;
        composed.reserve(page.size());
        for (const WillLine &line : page) {
            QString text;
            for (const LinePiece &piece : line.pieces)
                text += piece.particular ? particulars[*piece.particular] : piece.text;
            composed.append({text, line.style});
        }
        pages.append(composed);
    }
    return pages;
}
