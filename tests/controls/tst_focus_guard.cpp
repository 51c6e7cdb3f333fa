// The focus guard on a small window of its own: whatever hides the control
// with the focus, or a control around it, the window takes the focus, even
// where Qt would hand it to another shown control or leave it on the hidden one.

#include "controls/FocusGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window: a panel holding an inner panel with box A and box B beside it,
// box C on the window itself, a second panel with box D, and a button.
struct Window
{
    Window()
    {
        window.setObjectName("window");
        new FocusGuard(window);
        // Made after the guard: it watches the controls made later as well.
        make<QWidget>("panel", &window, QRect(0, 0, 200, 100));
        make<QWidget>("inner", named("panel"), QRect(0, 0, 200, 50));
        make<QLineEdit>("A", named("inner"), QRect(5, 5, 80, 20));
        make<QLineEdit>("B", named("panel"), QRect(5, 60, 80, 20));
        make<QLineEdit>("C", &window, QRect(5, 110, 80, 20));
        make<QWidget>("other", &window, QRect(0, 140, 200, 50));
        make<QLineEdit>("D", named("other"), QRect(5, 5, 80, 20));
        make<QPushButton>("button", &window, QRect(100, 110, 80, 20));
        window.resize(220, 200);
        window.show();
    }

    template <class T>
    void make(const char *name, QWidget *parent, QRect place)
    {
        auto *w = new T(parent);
        w->setObjectName(name);
        w->setGeometry(place);
    }

    QWidget *named(const QString &name)
    {
        return name == "window" ? &window : window.findChild<QWidget *>(name);
    }

    QString focus() const
    {
        const QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : "none";
    }

    QWidget window;
};

} // namespace

class TestFocusGuard : public QObject
{
    Q_OBJECT
private slots:
    void hidingMovesTheFocusToTheWindow_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("after");
        // Qt alone would give the focus to the next shown box here.
        QTest::newRow("the box itself, others shown") << "A" << QStringList{"A"} << "window";
        QTest::newRow("its panel") << "A" << QStringList{"inner"} << "window";
        QTest::newRow("the panel around its panel") << "A" << QStringList{"panel"} << "window";
        QTest::newRow("a box on the window") << "C" << QStringList{"C"} << "window";
        QTest::newRow("a button") << "button" << QStringList{"button"} << "window";
        // Qt alone would leave the focus on the hidden box here.
        QTest::newRow("every box, one after another")
            << "A" << QStringList{"B", "C", "D", "button", "A"} << "window";
        QTest::newRow("every panel") << "D" << QStringList{"panel", "C", "button", "other"} << "window";
        // Hiding what does not hold the focus leaves it where it is.
        QTest::newRow("a box beside it") << "A" << QStringList{"B"} << "A";
        QTest::newRow("another panel") << "A" << QStringList{"other"} << "A";
        QTest::newRow("a hidden box again") << "A" << QStringList{"B", "B"} << "A";
        QTest::newRow("the window had it") << "window" << QStringList{"A", "panel"} << "window";
    }

    void hidingMovesTheFocusToTheWindow()
    {
        QFETCH(QString, focused);
        QFETCH(QStringList, hidden);
        QFETCH(QString, after);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named(focused)->setFocus();
        QCOMPARE(w.focus(), focused);

        for (const QString &name : hidden)
            w.named(name)->hide();

        QCOMPARE(w.focus(), after);
        QCOMPARE(w.window.focusWidget(), w.named(after));
        // A key goes where the focus is: to no box, when the window has it.
        auto *box = qobject_cast<QLineEdit *>(w.named(focused));
        QTest::keyClick(w.window.windowHandle(), 'x');
        if (box)
            QCOMPARE(box->text(), after == focused ? "x" : "");
    }

    // Shown again, the box does not take the focus back: only a click or
    // Tab gives it to a control.
    void showingAgainLeavesTheFocusOnTheWindow()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named("A")->setFocus();
        w.named("panel")->hide();
        w.named("panel")->show();
        QCOMPARE(w.focus(), "window");
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(w.focus(), "A");
    }

    // The window's own focus control counts, whether or not the window is
    // active: it is the one that takes the keys once the window is active again.
    void aWindowNotActiveKeepsNoHiddenFocus()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named("A")->setFocus();
        QWidget elsewhere;
        elsewhere.setGeometry(300, 0, 50, 50);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(w.window.focusWidget(), w.named("A"));

        w.named("A")->hide();

        QCOMPARE(w.window.focusWidget(), &w.window);
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(w.focus(), "window");
    }

    // When the whole window goes, its controls keep their focus for its return.
    void hidingTheWindowKeepsItsFocus()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named("A")->setFocus();
        w.window.hide();
        QCOMPARE(w.window.focusWidget(), w.named("A"));
    }

    // Another window's controls are not this guard's business.
    void anotherWindowIsLeftAlone()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QWidget other;
        auto *box = new QLineEdit(&other);
        auto *beside = new QLineEdit(&other);
        beside->move(0, 30);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        box->setFocus();
        box->hide();
        // Qt's own rule: the next shown box takes it.
        QCOMPARE(QApplication::focusWidget(), beside);
    }
};

QTEST_MAIN(TestFocusGuard)
#include "tst_focus_guard.moc"
