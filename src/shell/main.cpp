#include "controls/Dialogs.h"
#include "shell/Form1.h"
#include "shell/Look.h"

#include <QApplication>

#include <csignal>

int main(int, char *argv[])
{
    // A write past the file size limit then fails as on a full disk, and Save
    // says so, instead of ending the program with the record on screen lost.
    std::signal(SIGXFSZ, SIG_IGN);

    // The program takes nothing from its command line, not even Qt's options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    applyKeltabLook(app);

    QtDialogs dialogs;
    Form1 form(dialogs);
    dialogs.setOwnerWindow(&form);
    form.show();
    return app.exec();
}
