/*
 * Connects the Roll button to the dice roller. The constructor looks up the form's controls by
 * name once and keeps the pointers, so they must exist before it runs. Each click reads the boxes'
 * current text, hands it to the roller and shows the line it returns.
 */
#include "dice/RollCommand.h"

#include "controls/Dialogs.h"
#include "controls/FindControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

RollCommand::RollCommand(QWidget &form, Dialogs &dialogs, RandomSource &random, QObject *parent)
    : QObject(parent),
      m_dialogs(dialogs),
      m_roller(random),
      m_initiative(findControl<QCheckBox>(form, "Check1")),
      m_dice(findControl<QLineEdit>(form, "Text2")),
      m_target(findControl<QLineEdit>(form, "Text3")),
      m_reaction(findControl<QLineEdit>(form, "Text4")),
      m_result(findControl<QLabel>(form, "Label7"))
{
    connect(findControl<QPushButton>(form, "Command1"), &QPushButton::clicked, this, &RollCommand::roll);
}

void RollCommand::roll()
{
    // The check box chooses which of the two rolls runs, and only the box that roll uses is read,
    // so the other box may hold anything.
    const std::optional<QString> line =
        m_initiative->isChecked() ? m_roller.initiativeRoll(m_dice->text(), m_reaction->text())
                                  : m_roller.successTest(m_dice->text(), m_target->text());
    if (!line) {
        m_dialogs.message(QStringLiteral("Too many dice to roll!"));
        return;
    }
    m_result->setText(*line);
}
