#include "controls/Dialogs.h"
#include "shell/Form1.h"
#include "shell/Look.h"

#include <QApplication>

int main(int, char *argv[])
{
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
