#pragma once

#include "controls/Dialogs.h"

#include <QQueue>
#include <QStringList>

// Records every box and beep, and answers input boxes from a queue
// (an empty queue answers as Cancel does: with the empty text).
class FakeDialogs final : public Dialogs
{
public:
    void message(const QString &text) override { messages << text; }
    QString input(const QString &prompt) override
    {
        prompts << prompt;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    void beep() override { ++beeps; }

    void clear()
    {
        messages.clear();
        prompts.clear();
        answers.clear();
        beeps = 0;
    }

    QStringList messages;
    QStringList prompts;
    QQueue<QString> answers;
    int beeps = 0;
};
