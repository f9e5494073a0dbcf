#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

/// A private CUPS server with one PDF queue as the default printer, started by
/// the project's own script. Keep one for a whole test program: the print
/// system's client library holds on to the first server address it is given. The test process is
/// pointed at it through CUPS_SERVER, with a HOME of its own so no personal printer options apply.
class PrintServer {
public:
    static constexpr const char *queue = "quillmere-test";

    bool start(const QString &paper = QStringLiteral("A4"))
    {
        qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock"))));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        return script({QStringLiteral("start"), m_dir.path(), paper});
    }
    bool stop() { return script({QStringLiteral("stop"), m_dir.path()}); }
    /// Restarts the server so that it turns away every job submitted.
    bool refuse() { return script({QStringLiteral("refuse"), m_dir.path()}); }
    ~PrintServer() { stop(); }

    /// Runs one of the print system's own commands against this server.
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    /// The pass-through driver the queue was made with.
    QString driver() const { return m_dir.filePath(QStringLiteral("ppd/quillmere-test.ppd")); }

    QString jobFile() const { return m_dir.filePath(QStringLiteral("out/job.pdf")); }

    /// Where the server keeps each job's document, the part received so far
    /// under a name of digits alone, the whole renamed d<job>-001.
    QString spool() const { return m_dir.filePath(QStringLiteral("spool")); }

    /// The server's process, or 0 if it is not running.
    qint64 pid() const
    {
        QFile file(m_dir.filePath(QStringLiteral("cupsd.pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    /// The document of every job the server received, oldest first.
    QStringList jobDocuments() const
    {
        const QDir spool(m_dir.filePath(QStringLiteral("spool")));
        QStringList documents;
        for (const QString &name :
             spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name))
            documents << spool.filePath(name);
        return documents;
    }
    void forgetJob() { QFile::remove(jobFile()); }

    /// How many jobs the server knows of, finished or not, documents or not.
    qsizetype jobsKnown()
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"),
                     {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"),
                      QString::fromLatin1(queue)});
        if (!lpstat.waitForFinished(30000) || lpstat.exitCode() != 0)
            return -1;
        return lpstat.readAllStandardOutput().count('\n');
    }

    /// Waits until the queue has written a whole job.
    bool waitForJob(int timeoutMs = 20000)
    {
        const auto complete = [this] {
            QFile file(jobFile());
            if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
                return false;
            file.seek(file.size() - 8);
            return file.readAll().contains("%%EOF");
        };
        return QTest::qWaitFor(complete, timeoutMs);
    }

private:
    bool script(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(QUILLMERE_SOURCE_DIR "/tools/print_server.sh"), arguments);
        return process.waitForFinished(60000) && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_home;
};
