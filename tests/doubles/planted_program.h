#pragma once

#include <QDir>
#include <QFile>
#include <QString>

/// Plants a program of the given name in a directory and in a "bin" under
/// it, as someone who wants it run in place of the real one would: each,
/// if run, leaves a file "planted-ran" beside itself. False if it could not
/// be planted.
inline bool plantProgram(const QString &directory, const QString &name)
{
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("bin")))
        return false;
    for (const QString &planted :
         {dir.filePath(name), dir.filePath(QStringLiteral("bin/") + name)}) {
        QFile script(planted);
        if (!script.open(QIODevice::WriteOnly)
            || script.write("#!/bin/sh\n: > \"$(/usr/bin/dirname \"$0\")/planted-ran\"\n") < 0)
            return false;
        script.close();
        if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}
