#pragma once

#include "dice/DiceRoller.h"

#include <QObject>

class Dialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The click of the Roll button. Finds the Roll section's controls on the
// window by name (Command1, Check1, Text2, Text3, Text4, Label7), reads the
// inputs and replaces the result line; it changes nothing else. A refused
// roll says "Too many dice to roll!" and leaves the result line as it was.
class RollCommand final : public QObject
{
    Q_OBJECT

public:
    RollCommand(QWidget &form, Dialogs &dialogs, RandomSource &random, QObject *parent = nullptr);

public slots:
    void roll();

private:
    Dialogs &m_dialogs;
    DiceRoller m_roller;
    QCheckBox *m_initiative;
    QLineEdit *m_dice;
    QLineEdit *m_target;
    QLineEdit *m_reaction;
    QLabel *m_result;
};
