// The real input box: it shows the text it is given, all of it selected, so
// that Enter takes it, typing replaces it and Escape cancels; it belongs to
// the window it is shown over.

#include "controls/Dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void inputOffersItsTextSelected_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed"); // ahead of the key that closes the box
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        const QString path = QStringLiteral("/home/me/records/ghost");
        QTest::newRow("Enter takes the text") << path << "" << int(Qt::Key_Return) << path;
        QTest::newRow("typing replaces it") << path << "other" << int(Qt::Key_Return) << "other";
        QTest::newRow("Escape cancels") << path << "" << int(Qt::Key_Escape) << "";
        QTest::newRow("no text at first") << "" << "typed" << int(Qt::Key_Return) << "typed";
    }
    void inputOffersItsTextSelected()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, answer);
        QWidget window;
        window.show();
        QtDialogs dialogs;
        dialogs.setOwnerWindow(&window);

        QString shown;
        QString selected;
        QString caption;
        QString prompt;
        const QWidget *owner = nullptr;
        // The box runs its own modal loop: a box that never shows, or never
        // focuses its line, is closed at the deadline so that the test fails
        // here instead of hanging until CTest ends it.
        const QDeadlineTimer deadline(5000);
        bool timedOut = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            auto *line = box ? box->findChild<QLineEdit *>() : nullptr;
            if (!line || !line->hasFocus()) {
                if (deadline.hasExpired()) {
                    poll.stop();
                    timedOut = true;
                    for (QWidget *widget : QApplication::topLevelWidgets())
                        if (auto *dialog = qobject_cast<QDialog *>(widget))
                            dialog->reject();
                }
                return;
            }
            poll.stop();
            shown = line->text();
            selected = line->selectedText();
            caption = box->windowTitle();
            prompt = box->labelText();
            owner = box->parentWidget();
            QTest::keyClicks(line, typed);
            QTest::keyClick(line, Qt::Key(key));
        });
        poll.start(10);

        const QString result = dialogs.input(QStringLiteral("Enter a filename"), text);
        QVERIFY2(!timedOut, "the input box did not show with its line focused within 5 seconds");
        QCOMPARE(result, answer);
        QCOMPARE(owner, &window);
        QCOMPARE(shown, text);
        QCOMPARE(selected, text);
        QCOMPARE(caption, QStringLiteral("QV KELTAB"));
        QCOMPARE(prompt, QStringLiteral("Enter a filename"));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
