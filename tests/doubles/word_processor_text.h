#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

/// A document as the word processor itself reads it: its plain text, in
/// UTF-8 whatever the locale (plain "txt" writes the locale's own encoding,
/// and a C locale loses the quotes), from a home and a profile of its own so
/// that neither the user's nor a running word processor plays a part. Empty,
/// with the word processor's words in why, where it read nothing.
inline QString wordProcessorText(const QString &document, QString *why = nullptr)
{
    QTemporaryDir home;
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    office.setProcessEnvironment(environment);
    office.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + home.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
         QStringLiteral("--outdir"), home.path(), document});
    // It is slow to start, the first time above all.
    if (!office.waitForFinished(180000)) {
        if (why != nullptr)
            *why = QStringLiteral("the word processor did not finish");
        return {};
    }
    QFile text(home.filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".txt")));
    if (!text.open(QIODevice::ReadOnly)) {
        if (why != nullptr)
            *why = QString::fromLocal8Bit(office.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(text.readAll()).remove(QChar(0xFEFF));
}
