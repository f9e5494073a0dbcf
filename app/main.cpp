#include "failure.h"
#include "program.h"
#include "quillmere_application.h"

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    Program program;
    app.setMessageBox(&program.desktop().messages);
    try {
        program.mainMenu().load();
    } catch (const Failure &failure) {
        return app.endWithFailure(failure.message());
    }
    program.mainMenu().show();
    return QApplication::exec();
}
