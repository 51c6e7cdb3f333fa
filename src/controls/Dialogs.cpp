#include "controls/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

const QString QtDialogs::Caption = QStringLiteral("QV KELTAB");

void QtDialogs::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, Caption, text, QMessageBox::Ok, m_ownerWindow);
    box.exec();
}

QString QtDialogs::input(const QString &prompt, const QString &text)
{
    bool ok = false;
    // The box selects its text when it shows.
    const QString answer = QInputDialog::getText(m_ownerWindow, Caption, prompt, QLineEdit::Normal, text, &ok);
    return ok ? answer : QString();
}

void QtDialogs::beep()
{
    QApplication::beep();
}
