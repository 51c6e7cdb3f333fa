#pragma once

#include <QPushButton>

// A push button that Enter (Return or the keypad's Enter) presses as well as
// Space, as push buttons are pressed on the desktop the program comes from.
// Qt's own push buttons answer Enter only inside a dialog.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
