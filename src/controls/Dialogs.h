#pragma once

#include <QString>

class QWidget;

// The modal boxes and the beep, behind one small interface so that tests can
// answer them without a real modal loop. Every box is captioned "QV KELTAB".
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A message box with one OK button; returns when the user has pressed OK.
    virtual void message(const QString &text) = 0;
    // An input box with OK and Cancel whose line shows `text` at first, all
    // of it selected, so that Enter takes it and typing replaces it;
    // Cancel gives the empty text.
    virtual QString input(const QString &prompt, const QString &text) = 0;
    virtual void beep() = 0;
};

// The real boxes, each shown over the owner window and made its child, so
// that none of them can count as the last window and end the program when it
// closes.
class QtDialogs final : public Dialogs
{
public:
    explicit QtDialogs(QWidget *ownerWindow = nullptr) : m_ownerWindow(ownerWindow) {}
    // The window is made after the boxes that it is handed, so it is named later.
    void setOwnerWindow(QWidget *window) { m_ownerWindow = window; }

    void message(const QString &text) override;
    QString input(const QString &prompt, const QString &text) override;
    void beep() override;

    static const QString Caption;

private:
    QWidget *m_ownerWindow;
};
