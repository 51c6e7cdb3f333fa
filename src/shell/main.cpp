#include "shell/Dialogs.h"
#include "shell/Form1.h"
#include "shell/Look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    applyKeltabLook(app);

    QtDialogs dialogs;
    Form1 form(dialogs);
    dialogs.setParent(&form);
    form.show();
    return app.exec();
}
