#pragma once

#include <QIcon>

/// The program's icon at each size it is drawn in.
inline QIcon programIcon()
{
    QIcon icon;
    for (const auto *file : {u":/icons/quillmere96-48.png", u":/icons/quillmere96-128.png",
                             u":/icons/quillmere96-256.png"})
        icon.addFile(QString::fromUtf16(file));
    return icon;
}
