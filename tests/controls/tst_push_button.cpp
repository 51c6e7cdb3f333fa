// A push button with the focus: Space, Return and the keypad's Enter each
// press it once, as a person gives them, through the window.

#include "controls/PushButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

class TestPushButton : public QObject
{
    Q_OBJECT

    struct Window
    {
        Window()
        {
            // The window owns the button, an 80 by 24 button placed within the 100 by 50 window.
            button = new PushButton(QStringLiteral("Open"), &window);
            button->setGeometry(10, 10, 80, 24);
            window.resize(100, 50);
            window.show();
        }
        QWidget window;
        PushButton *button;
    };

private slots:
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
        // Return with Ctrl or Alt, and a plain letter, must not press the button.
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 0;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);
        Window w;
        // Waits for the window to be active, not just exposed, since key events go to the focus
        // widget of the active window.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.button->setFocus();
        QSignalSpy clicked(w.button, &QPushButton::clicked);

        // Sent to the window, the key travels to the focused button as a typed key would.
        QTest::keyClick(w.window.windowHandle(), Qt::Key(key), modifiers);

        QCOMPARE(clicked.count(), clicks);
        // The button must not be left held down after the key is released.
        QVERIFY(!w.button->isDown());
    }

    // A held Enter presses once, as a held Space does.
    void heldEnterPressesOnce()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.button->setFocus();
        QSignalSpy clicked(w.button, &QPushButton::clicked);
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The last argument marks the autorepeat presses a held key sends between its first press
        // and its release.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // These events go straight to the button, so the count depends only on how it handles a
        // first press, repeats and the release.
        QApplication::sendEvent(w.button, &first);
        QApplication::sendEvent(w.button, &repeated);
        QApplication::sendEvent(w.button, &repeated);
        QApplication::sendEvent(w.button, &release);
        QCOMPARE(clicked.count(), 1);
    }

    void disabledIsNotPressed()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.button->setFocus();
        // Disabled after setFocus, so the button had the focus before it was disabled.
        w.button->setEnabled(false);
        QSignalSpy clicked(w.button, &QPushButton::clicked);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
    }
};

QTEST_MAIN(TestPushButton)
#include "tst_push_button.moc"
