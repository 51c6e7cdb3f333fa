/*
 * Clicks the Roll button of a window that carries the named controls RollCommand is given, then
 * checks the result label and every other control. A roll that goes through must write the
 * expected line into the label and change nothing else. A refused roll must show one message, keep
 * the old result and draw no face. init builds a fresh form, dialogs and script for each row, then
 * builds the command on that window.
 */
#include "dice/RollCommand.h"
#include "support/FakeDialogs.h"
#include "support/ScriptedRandom.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// The Roll section's controls as the window names them, with Label7 inside
// its frame, and the record's own Reaction box beside them: the roll must
// read Text4, never Text21.
struct RollForm
{
    RollForm()
    {
        auto lineEdit = [&](const char *name) {
            auto *edit = new QLineEdit(&window);
            edit->setObjectName(QString::fromLatin1(name));
            return edit;
        };
        dice = lineEdit("Text2");
        target = lineEdit("Text3");
        reaction = lineEdit("Text4");
        recordReaction = lineEdit("Text21");
        initiative = new QCheckBox(QStringLiteral("Initiative"), &window);
        initiative->setObjectName(QStringLiteral("Check1"));
        auto *frame = new QGroupBox(QStringLiteral("Results"), &window);
        frame->setObjectName(QStringLiteral("Frame1"));
        result = new QLabel(frame);
        result->setObjectName(QStringLiteral("Label7"));
        roll = new QPushButton(QStringLiteral("Roll"), &window);
        roll->setObjectName(QStringLiteral("Command1"));

        // Each direct child gets its own 40-pixel band, and the window is sized to hold all seven.
        // The label stays inside its frame.
        int top = 0;
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            child->move(0, top);
            top += 40;
        }
        window.resize(300, top);
    }

    // What the user sees of every control but the result line.
    QStringList everythingButTheResult() const
    {
        // Both calls walk the same widget tree in the same order, so the lists compare item by
        // item. The check box is matched before QAbstractButton, which it also is, so it reads as
        // checked or unchecked. The frame matches no cast and reads "Frame1=".
        QStringList state;
        for (const QWidget *child : window.findChildren<QWidget *>()) {
            if (child == result)
                continue;
            QString value;
            if (auto *edit = qobject_cast<const QLineEdit *>(child))
                value = edit->text();
            else if (auto *check = qobject_cast<const QCheckBox *>(child))
                value = check->isChecked() ? "checked" : "unchecked";
            else if (auto *button = qobject_cast<const QAbstractButton *>(child))
                value = button->text();
            else if (auto *label = qobject_cast<const QLabel *>(child))
                value = label->text();
            state << child->objectName() + '=' + value;
        }
        return state;
    }

    QWidget window;
    QLineEdit *dice;
    QLineEdit *target;
    QLineEdit *reaction;
    QLineEdit *recordReaction;
    QCheckBox *initiative;
    QLabel *result;
    QPushButton *roll;
};

class TestRollCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickRollsAndChangesOnlyTheResult_data();
    void clickRollsAndChangesOnlyTheResult();
    void refusedRollKeepsTheResult_data();
    void refusedRollKeepsTheResult();

private:
    void click();

    std::unique_ptr<RollForm> m_form;
    FakeDialogs m_dialogs;
    ScriptedRandom m_random;
    std::unique_ptr<RollCommand> m_command;
};

void TestRollCommand::init()
{
    // init runs before every row, so no form, message or scripted face carries over.
    m_form = std::make_unique<RollForm>();
    m_dialogs.clear();
    m_random = ScriptedRandom();
    m_command = std::make_unique<RollCommand>(m_form->window, m_dialogs, m_random);
    m_form->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form->window));
}

void TestRollCommand::cleanup()
{
    // The command was built on the form's window, so it goes first and never outlives it.
    m_command.reset();
    m_form.reset();
}

void TestRollCommand::click()
{
    QTest::mouseClick(m_form->roll, Qt::LeftButton);
}

using Faces = QList<int>;

void TestRollCommand::clickRollsAndChangesOnlyTheResult_data()
{
    QTest::addColumn<bool>("initiative");
    QTest::addColumn<QString>("dice");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reaction");
    QTest::addColumn<Faces>("faces");
    QTest::addColumn<QString>("line");

    // 3 dice against 5: 6 + 1 = 7 and 5 succeed and 2 fails, from four faces. Initiative: 6 + 1 −
    // 10 = −3 from Text4 with its blanks, where Text21's 100 would give 107.
    QTest::newRow("success test ignores Text4")
        << false << "3 dice" << "5" << "-10" << Faces{6, 1, 5, 2} << "Sucesses:  2";
    QTest::newRow("initiative ignores Text3 and Text21")
        << true << "2" << "99" << " -10 " << Faces{6, 1} << "Initiative: -3";
    QTest::newRow("all empty, success test") << false << "" << "" << "" << Faces{} << "Sucesses:  0";
    QTest::newRow("all empty, initiative") << true << "" << "" << "" << Faces{} << "Initiative:  0";
}

void TestRollCommand::clickRollsAndChangesOnlyTheResult()
{
    QFETCH(bool, initiative);
    QFETCH(QString, dice);
    QFETCH(QString, target);
    QFETCH(QString, reaction);
    QFETCH(Faces, faces);
    QFETCH(QString, line);

    m_form->initiative->setChecked(initiative);
    m_form->dice->setText(dice);
    m_form->target->setText(target);
    m_form->reaction->setText(reaction);
    // A read of Text21 or an unchanged label would show: the first gives a different total, the
    // second a line no row expects.
    m_form->recordReaction->setText("100");
    m_form->result->setText("Sucesses:  7");
    m_random.appendFaces(faces);
    const QStringList before = m_form->everythingButTheResult();

    click();

    QCOMPARE(m_form->result->text(), line);
    QCOMPARE(m_form->everythingButTheResult(), before);
    QCOMPARE(m_random.drawn, faces.size());
    QCOMPARE(m_random.overdrawn, 0);
    QCOMPARE(m_dialogs.messages, QStringList());
}

void TestRollCommand::refusedRollKeepsTheResult_data()
{
    QTest::addColumn<bool>("initiative");
    QTest::addColumn<QString>("dice");

    QTest::newRow("success test, too many") << false << "1000001";
    QTest::newRow("initiative, too many") << true << "5e6";
    QTest::newRow("success test, infinite") << false << "1e999";
    QTest::newRow("initiative, infinite") << true << "1e999";
}

void TestRollCommand::refusedRollKeepsTheResult()
{
    QFETCH(bool, initiative);
    QFETCH(QString, dice);

    m_form->initiative->setChecked(initiative);
    m_form->dice->setText(dice);
    m_form->target->setText("4");
    m_form->reaction->setText("5");
    // An initiative line stands as the old result even for a success test, so an overwrite by
    // either roll kind is caught.
    m_form->result->setText("Initiative:  12");
    const QStringList before = m_form->everythingButTheResult();

    click();

    QCOMPARE(m_dialogs.messages, QStringList{"Too many dice to roll!"});
    QCOMPARE(m_form->result->text(), QString("Initiative:  12"));
    QCOMPARE(m_form->everythingButTheResult(), before);
    QCOMPARE(m_random.drawn, 0);
}

// QTEST_MAIN builds the application object that widgets and window exposure need.
QTEST_MAIN(TestRollCommand)
#include "tst_rollcommand.moc"
