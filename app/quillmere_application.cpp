#include "quillmere_application.h"

#include "desktop_services.h"
#include "failure.h"

#include <QFont>

using namespace Qt::StringLiterals;

namespace {
constexpr int failureStatus = 1;
}

QuillmereApplication::QuillmereApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(u"Quillmere 96"_s);
    setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    setDesktopFileName(u"org.quillmere.Quillmere96"_s);
    // The windows ask for the faces of the desktop they were drawn for; where
    // fontconfig knows no alias, take the metric-compatible Liberation faces.
    QFont::insertSubstitutions(u"MS Sans Serif"_s,
                               {u"Liberation Sans"_s, u"Arial"_s, u"DejaVu Sans"_s});
}

int QuillmereApplication::endWithFailure(const QString &message)
{
    const QString prompt = u"Quillmere 96 has met a failure it cannot recover from and "
                           u"will close.\n\n%1"_s.arg(message);
    if (m_messages != nullptr)
        m_messages->show(prompt, MessageStyle::OkExclamation, u"Quillmere"_s);
    exit(failureStatus);
    return failureStatus;
}

bool QuillmereApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure &failure) {
        endWithFailure(failure.message());
    } catch (const std::exception &failure) {
        endWithFailure(QString::fromLocal8Bit(failure.what()));
    }
    return false;
}
