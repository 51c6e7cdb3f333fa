#pragma once

#include "controls/Dialogs.h"

#include <QQueue>
#include <QStringList>

// Records every box, the text each input box offered, and every beep, and
// answers input boxes from a queue (an empty queue answers as Cancel does:
// with the empty text).
class FakeDialogs final : public Dialogs
{
public:
    void message(const QString &text) override { messages << text; }
    QString input(const QString &prompt, const QString &text) override
    {
        prompts << prompt;
        offered << text;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    void beep() override { ++beeps; }

    void clear()
    {
        messages.clear();
        prompts.clear();
        offered.clear();
        answers.clear();
        beeps = 0;
    }

    QStringList messages;
    QStringList prompts;
    QStringList offered;
    QQueue<QString> answers;
    int beeps = 0;
};
