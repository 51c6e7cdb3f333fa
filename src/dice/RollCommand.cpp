#include "dice/RollCommand.h"

#include "shell/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// A missing control is a fault in building the window; say which one at
// start rather than crash at the first click.
template <typename Control>
Control *control(QWidget &form, const char *name)
{
    Control *found = form.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("RollCommand: the window has no %s of the expected kind", name);
    return found;
}

} // namespace

RollCommand::RollCommand(QWidget &form, Dialogs &dialogs, RandomSource &random, QObject *parent)
    : QObject(parent),
      m_dialogs(dialogs),
      m_roller(random),
      m_initiative(control<QCheckBox>(form, "Check1")),
      m_dice(control<QLineEdit>(form, "Text2")),
      m_target(control<QLineEdit>(form, "Text3")),
      m_reaction(control<QLineEdit>(form, "Text4")),
      m_result(control<QLabel>(form, "Label7"))
{
    connect(control<QPushButton>(form, "Command1"), &QPushButton::clicked, this, &RollCommand::roll);
}

void RollCommand::roll()
{
    const std::optional<QString> line =
        m_initiative->isChecked() ? m_roller.initiativeRoll(m_dice->text(), m_reaction->text())
                                  : m_roller.successTest(m_dice->text(), m_target->text());
    if (!line) {
        m_dialogs.message(QStringLiteral("Too many dice to roll!"));
        return;
    }
    m_result->setText(*line);
}
