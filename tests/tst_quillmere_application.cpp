#include "desktop_doubles.h"
#include "failure.h"
#include "quillmere_application.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// An object whose every event handler fails, as a start-up step or a window's
/// handler may.
class FailingObject : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw Failure(u"The picture file \"/opt/q/qmr96.rle\" could not be loaded."_s);
        return QObject::event(event);
    }
};

} // namespace

class tst_QuillmereApplication : public QObject {
    Q_OBJECT

private slots:
    void anUnhandledFailureIsShownAndEndsTheProgram();
    void windowFontsResolve_data();
    void windowFontsResolve();
};

void tst_QuillmereApplication::anUnhandledFailureIsShownAndEndsTheProgram()
{
    auto *app = static_cast<QuillmereApplication *>(QCoreApplication::instance());
    FakeDesktop desktop;
    app->setMessageBox(&desktop.messages);
    FailingObject failing;

    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QTimer::singleShot(10000, app, [] { QCoreApplication::exit(99); }); // in case nothing ends it
    const int status = QCoreApplication::exec();

    QCOMPARE(status, 1);
    QCOMPARE(desktop.messages.shown.size(), 1);
    QVERIFY(desktop.messages.shown.first().prompt.contains(u"/opt/q/qmr96.rle"_s));
    QCOMPARE(desktop.messages.shown.first().style, MessageStyle::OkExclamation);
    app->setMessageBox(nullptr);
}

void tst_QuillmereApplication::windowFontsResolve_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_s << false;
    QTest::newRow("Times New Roman") << u"Times New Roman"_s << false;
    QTest::newRow("Courier New") << u"Courier New"_s << true;
}

void tst_QuillmereApplication::windowFontsResolve()
{
    // Each face the windows name resolves to one of the metric-compatible faces
    // that the set-up installs, never to an arbitrary default.
    QFETCH(QString, family);
    QFETCH(bool, fixedPitch);
    const QFontInfo info{QFont(family)};
    QVERIFY2(info.family().startsWith(u"Liberation"_s), qPrintable(info.family()));
    QCOMPARE(info.fixedPitch(), fixedPitch);
}

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    tst_QuillmereApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quillmere_application.moc"
