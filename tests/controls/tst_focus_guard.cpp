// The focus guard on a small window of its own: whatever hides the control
// with the focus, or a control around it, or covers it, the window takes the
// focus, even where Qt would hand it to another shown control or leave it on
// the hidden one; Tab goes only to controls that can be seen.

#include "controls/FocusGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window that hands every move of its focus chain to its guard, as the
// program's window does.
class GuardedWindow : public QWidget
{
public:
    GuardedWindow() : guard(new FocusGuard(*this)) {}

    FocusGuard *const guard;

protected:
    bool focusNextPrevChild(bool next) override { return guard->moveFocus(next); }
};

// A window: a panel holding an inner panel with box A and box B beside it,
// box C on the window itself, a second panel with box D, and a button.
struct Window
{
    Window()
    {
        window.setObjectName("window");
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

    // Where the focus is after each of count strokes of Tab, or of Shift+Tab.
    QStringList tabRound(qsizetype count, bool forward)
    {
        QStringList visited;
        for (qsizetype i = 0; i < count; ++i) {
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited << focus();
        }
        return visited;
    }

    GuardedWindow window;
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

    // ---- Covered controls ----

    // Which controls the ones in front cover; the rows name the shown
    // controls in front of box A (stacked in that order, the last on top),
    // each as a rectangle in the window or in A's panel.
    void coveredWhole_data()
    {
        QTest::addColumn<QRect>("box"); // in its panel, which lies at 20, 20; 200 × 100
        QTest::addColumn<QList<QRect>>("inFrontInWindow");
        QTest::addColumn<QList<QRect>>("inFrontInPanel");
        QTest::addColumn<bool>("covered");
        const QRect box(10, 10, 80, 20);
        const QRect exactly(30, 30, 80, 20);
        QTest::newRow("nothing in front") << box << QList<QRect>{} << QList<QRect>{} << false;
        QTest::newRow("a panel in front of its panel, exactly over it")
            << box << QList<QRect>{exactly} << QList<QRect>{} << true;
        QTest::newRow("a larger panel in front of its panel")
            << box << QList<QRect>{QRect(0, 0, 300, 300)} << QList<QRect>{} << true;
        QTest::newRow("a panel in front, one pixel short")
            << box << QList<QRect>{exactly.adjusted(0, 0, 0, -1)} << QList<QRect>{} << false;
        QTest::newRow("a panel in front, one pixel to the right")
            << box << QList<QRect>{exactly.translated(1, 0)} << QList<QRect>{} << false;
        QTest::newRow("two panels in front, each over one half")
            << box << QList<QRect>{QRect(30, 30, 40, 20), QRect(70, 30, 40, 20)} << QList<QRect>{} << true;
        QTest::newRow("two panels in front, a column between them")
            << box << QList<QRect>{QRect(30, 30, 40, 20), QRect(71, 30, 39, 20)} << QList<QRect>{} << false;
        QTest::newRow("a control in front of it in its own panel")
            << box << QList<QRect>{} << QList<QRect>{QRect(0, 0, 100, 40)} << true;
        QTest::newRow("one half in its panel, the other in the window")
            << box << QList<QRect>{QRect(70, 30, 40, 20)} << QList<QRect>{QRect(10, 10, 40, 20)} << true;
        // Only the part inside its panel, 10 pixels wide, can be seen.
        const QRect outside(190, 10, 80, 20);
        QTest::newRow("mostly outside its panel, its part inside covered")
            << outside << QList<QRect>{QRect(210, 30, 10, 20)} << QList<QRect>{} << true;
        QTest::newRow("mostly outside its panel, a column of its part inside not")
            << outside << QList<QRect>{QRect(211, 30, 100, 20)} << QList<QRect>{} << false;
    }

    void coveredWhole()
    {
        QFETCH(QRect, box);
        QFETCH(QList<QRect>, inFrontInWindow);
        QFETCH(QList<QRect>, inFrontInPanel);
        QFETCH(bool, covered);
        QWidget window;
        window.resize(300, 300);
        auto *panel = new QWidget(&window);
        panel->setGeometry(20, 20, 200, 100);
        auto *lineBox = new QLineEdit(panel);
        lineBox->setGeometry(box);
        for (const QRect &place : inFrontInPanel)
            (new QWidget(panel))->setGeometry(place);
        for (const QRect &place : inFrontInWindow)
            (new QWidget(&window))->setGeometry(place);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(isCovered(*lineBox), covered);
    }

    // Only a shown control in front that takes the pointer covers.
    void whatDoesNotCover_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("behind it") << "behind";
        QTest::newRow("letting the pointer through") << "transparent";
        QTest::newRow("another window") << "window";
    }

    void whatDoesNotCover()
    {
        QFETCH(QString, how);
        QWidget window;
        window.resize(300, 300);
        auto *box = new QLineEdit(&window);
        box->setGeometry(10, 10, 80, 20);
        auto *over = new QWidget(&window);
        over->setGeometry(0, 0, 200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(isCovered(*box));

        if (how == "hidden")
            over->hide();
        else if (how == "behind")
            over->lower();
        else if (how == "transparent")
            over->setAttribute(Qt::WA_TransparentForMouseEvents);
        else
            over->setWindowFlag(Qt::Window);

        QVERIFY(!isCovered(*box));
    }

    // Shown in front of the box with the focus, a panel takes the focus off
    // it; one that leaves a part of the box to be seen does not.
    void coveringMovesTheFocusToTheWindow_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QRect>("cover"); // in the window; it comes in front of everything
        QTest::addColumn<QString>("after");
        QTest::newRow("A, its panel covered") << "A" << QRect(0, 0, 200, 100) << "window";
        QTest::newRow("A alone covered") << "A" << QRect(5, 5, 80, 20) << "window";
        QTest::newRow("C covered") << "C" << QRect(0, 105, 90, 30) << "window";
        QTest::newRow("A, partly covered") << "A" << QRect(0, 0, 84, 100) << "A";
        QTest::newRow("B covered, A had it") << "A" << QRect(5, 60, 80, 20) << "A";
    }

    void coveringMovesTheFocusToTheWindow()
    {
        QFETCH(QString, focused);
        QFETCH(QRect, cover);
        QFETCH(QString, after);
        Window w;
        auto *panel = new QWidget(&w.window);
        panel->setObjectName("cover");
        panel->setGeometry(cover);
        panel->hide();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named(focused)->setFocus();

        panel->show();

        QCOMPARE(w.focus(), after);
        QTest::keyClick(w.window.windowHandle(), 'x');
        QCOMPARE(qobject_cast<QLineEdit *>(w.named(focused))->text(), after == focused ? "x" : "");
    }

    // Tab and Shift+Tab pass over covered controls as over hidden ones, and
    // type nothing even where they find no control to go to.
    void tabGoesOnlyWhereItCanBeSeen_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QRect>("cover");
        QTest::addColumn<QStringList>("forward");
        QTest::addColumn<QStringList>("backward");
        QTest::newRow("nothing covered")
            << "A" << QStringList{} << QRect() << QStringList{"B", "C", "D", "button", "A"}
            << QStringList{"button", "D", "C", "B", "A"};
        QTest::newRow("B covered") << "A" << QStringList{} << QRect(5, 60, 80, 20)
                                   << QStringList{"C", "D", "button", "A"} << QStringList{"button", "D", "C", "A"};
        QTest::newRow("the panel covered, from C")
            << "C" << QStringList{} << QRect(0, 0, 200, 100) << QStringList{"D", "button", "C"}
            << QStringList{"button", "D", "C"};
        QTest::newRow("the panel covered, from the window")
            << "window" << QStringList{} << QRect(0, 0, 200, 100) << QStringList{"C", "D", "button", "C"}
            << QStringList{"button", "D", "C", "button"};
        QTest::newRow("C partly covered") << "C" << QStringList{} << QRect(0, 105, 84, 30)
                                          << QStringList{"D", "button", "A", "B", "C"}
                                          << QStringList{"B", "A", "button", "D", "C"};
        QTest::newRow("the rest hidden, the panel covered")
            << "window" << QStringList{"C", "other", "button"} << QRect(0, 0, 200, 100)
            << QStringList{"window", "window"} << QStringList{"window", "window"};
        QTest::newRow("all covered but the focus")
            << "C" << QStringList{} << QRect(0, 0, 220, 105) << QStringList{"D", "button", "C"}
            << QStringList{"button", "D", "C"};
    }

    void tabGoesOnlyWhereItCanBeSeen()
    {
        QFETCH(QString, focused);
        QFETCH(QStringList, hidden);
        QFETCH(QRect, cover);
        QFETCH(QStringList, forward);
        QFETCH(QStringList, backward);
        Window w;
        if (!cover.isNull()) {
            auto *panel = new QWidget(&w.window);
            panel->setGeometry(cover);
            panel->show();
        }
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        for (const QString &name : hidden)
            w.named(name)->hide();
        w.named(focused)->setFocus();
        QCOMPARE(w.focus(), focused);

        QCOMPARE(w.tabRound(forward.size(), true), forward);
        QCOMPARE(w.tabRound(backward.size(), false), backward);
        for (const char *name : {"A", "B", "C", "D"})
            QCOMPARE(qobject_cast<QLineEdit *>(w.named(name))->text(), QString());
    }

    // ---- A panel that holds the keys ----

    // A panel like a dialog's: shown, it takes the focus to its first
    // control, and Tab goes round its own controls, whatever else can be seen.
    void aHoldingPanelKeepsTab()
    {
        Window w;
        w.named("panel")->hide();
        w.window.guard->holdKeysWhileShown(*w.named("panel"), *w.named("B"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named("C")->setFocus();

        w.named("panel")->show();
        QCOMPARE(w.focus(), "B");

        QCOMPARE(w.tabRound(4, true), (QStringList{"A", "B", "A", "B"}));
        QCOMPARE(w.tabRound(4, false), (QStringList{"A", "B", "A", "B"}));

        // A control outside it, clicked, has the focus; Tab goes back in.
        QTest::mouseClick(w.named("button"), Qt::LeftButton);
        QCOMPARE(w.focus(), "button");
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(w.focus(), "A");

        // Hidden, it holds nothing, and C, which had the focus before it
        // came, has it again.
        w.named("panel")->hide();
        QCOMPARE(w.focus(), "C");
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(w.focus(), "D");
    }

    // Hidden, the holding panel gives the focus back to the control that had
    // it when the panel came, if that one can still be seen; else the window
    // takes it. The panel lies over C and the button, so C loses the focus
    // as soon as the panel's first control shows.
    void aHoldingPanelGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("focused"); // before the panel comes
        QTest::addColumn<QString>("meanwhile"); // done while it is shown
        QTest::addColumn<QString>("after"); // it is hidden
        QTest::newRow("C, under the panel") << "C" << "" << "C";
        QTest::newRow("A, beside it") << "A" << "" << "A";
        QTest::newRow("the window") << "window" << "" << "window";
        QTest::newRow("C hidden meanwhile") << "C" << "hide C" << "window";
        QTest::newRow("C disabled meanwhile") << "C" << "disable C" << "window";
        QTest::newRow("C covered meanwhile") << "C" << "cover C" << "window";
        QTest::newRow("A's panel hidden meanwhile") << "A" << "hide panel" << "window";
        // A control chosen outside the panel keeps the focus.
        QTest::newRow("A clicked meanwhile") << "C" << "click A" << "A";
        QTest::newRow("C hidden, A clicked meanwhile") << "C" << "hide C, click A" << "A";
    }

    void aHoldingPanelGivesTheFocusBack()
    {
        QFETCH(QString, focused);
        QFETCH(QString, meanwhile);
        QFETCH(QString, after);
        Window w;
        w.make<QWidget>("holder", &w.window, QRect(0, 100, 220, 40));
        w.make<QLineEdit>("E", w.named("holder"), QRect(100, 10, 80, 20));
        auto *holder = w.named("holder");
        holder->hide();
        w.window.guard->holdKeysWhileShown(*holder, *w.named("E"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named(focused)->setFocus();
        QCOMPARE(w.focus(), focused);

        holder->show();
        QCOMPARE(w.focus(), "E");
        if (meanwhile.contains("hide C"))
            w.named("C")->hide();
        if (meanwhile == "disable C")
            w.named("C")->setEnabled(false);
        if (meanwhile == "cover C") {
            w.make<QWidget>("cover", &w.window, QRect(0, 105, 90, 30));
            w.named("cover")->show();
        }
        if (meanwhile == "hide panel")
            w.named("panel")->hide();
        if (meanwhile.contains("click A")) {
            QTest::mouseClick(w.named("A"), Qt::LeftButton);
            QCOMPARE(w.focus(), "A");
        }
        holder->hide();

        QCOMPARE(w.focus(), after);
        QCOMPARE(w.window.focusWidget(), w.named(after));
        // Typing goes on where the focus came back to.
        for (const char letter : {'x', 'y'})
            QTest::keyClick(w.window.windowHandle(), letter);
        for (const char *name : {"A", "B", "C", "D", "E"})
            QCOMPARE(qobject_cast<QLineEdit *>(w.named(name))->text(), after == name ? "xy" : "");
    }

    // Moves of the focus other than by Tab: the arrow keys on a button, and
    // a control with the focus disabled. They pass over covered controls as
    // Tab does: the panel with A and B is covered.
    void otherMovesGoOnlyWhereItCanBeSeen_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key"); // none: the control is disabled
        QTest::addColumn<QString>("after");
        QTest::newRow("button, Right") << "button" << int(Qt::Key_Right) << "C";
        QTest::newRow("button, Down") << "button" << int(Qt::Key_Down) << "C";
        QTest::newRow("button, Left") << "button" << int(Qt::Key_Left) << "D";
        QTest::newRow("button, Up") << "button" << int(Qt::Key_Up) << "D";
        QTest::newRow("button, disabled") << "button" << 0 << "C";
    }

    void otherMovesGoOnlyWhereItCanBeSeen()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(QString, after);
        Window w;
        w.make<QWidget>("cover", &w.window, QRect(0, 0, 200, 100));
        w.named("cover")->show();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.named(focused)->setFocus();

        if (key)
            QTest::keyClick(w.window.windowHandle(), Qt::Key(key));
        else
            w.named(focused)->setEnabled(false);

        QCOMPARE(w.focus(), after);
    }
};

QTEST_MAIN(TestFocusGuard)
#include "tst_focus_guard.moc"
