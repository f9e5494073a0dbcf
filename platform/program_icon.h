#pragma once

#include <QCoreApplication>
#include <QIcon>

/// The program's icon at each size it is drawn in. It is made once a run: a
/// pixmap drawn from it is cached under the icon's own pictures, so every
/// window that draws it shares one copy.
inline const QIcon &programIcon()
{
    static QIcon *icon = nullptr;
    if (icon == nullptr) {
        icon = new QIcon;
        for (const auto *file : {u":/icons/quillmere96-48.png", u":/icons/quillmere96-128.png",
                                 u":/icons/quillmere96-256.png"})
            icon->addFile(QString::fromUtf16(file));
        // The pictures go with the application object that drew them.
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}
