// The window as a whole: which control a press reaches through the stacking,
// and that closing the window ends the program without asking anything.

#include "controls/ImageControl.h"
#include "shell/Form1.h"
#include "shell/Look.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Each test builds its own Form1 over FakeDialogs, so no dialog record or window state carries
// from one test to the next.
class TestFormWindow : public QObject
{
    Q_OBJECT
private slots:
    // The cast assumes the test application is a QApplication, which the look needs before any
    // window is created.
    void initTestCase() { applyKeltabLook(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    void pressReaches_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("the case") << QPoint(5, 5) << "Image4";
        QTest::newRow("the case below the buttons") << QPoint(160, 445) << "Image4";
        QTest::newRow("Power") << QPoint(30, 417) << "Image1";
        QTest::newRow("Main") << QPoint(125, 425) << "Image2";
        QTest::newRow("Close") << QPoint(220, 430) << "Image3";
        // Under the cover at start, and the one row of a disabled section
        // button below it: neither surface gets the press.
        QTest::newRow("the screen") << QPoint(160, 200) << "";
        // An empty receiver means that no image control may report the press.
        QTest::newRow("a section button's lowest row") << QPoint(50, 399) << "";
    }

    void pressReaches()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, receiver);
        FakeDialogs dialogs;
        Form1 form(dialogs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // One spy per image control, keyed by object name; a second control with the same name
        // would replace the earlier spy.
        QMap<QString, QSharedPointer<QSignalSpy>> presses;
        for (ImageControl *image : form.findChildren<ImageControl *>())
            presses[image->objectName()].reset(new QSignalSpy(image, &ImageControl::mouseDown));

        // The press goes to the window handle, not to a widget, so Qt routes it through the
        // stacking as a real pointer would.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);

        for (auto it = presses.cbegin(); it != presses.cend(); ++it)
            QVERIFY2(it.value()->count() == (it.key() == receiver ? 1 : 0), qPrintable(it.key()));
        if (!receiver.isEmpty()) {
            // mouseDown reports the point relative to the control: a press at (30, 417) on a
            // control whose corner is at (20, 400) must report (10, 17).
            const QPoint corner = form.control(receiver.toLatin1().constData())->pos();
            QCOMPARE(presses[receiver]->first().at(0).toPoint(), at - corner);
        }
    }

    void closingTheWindowEndsTheProgram()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The zero timer fires only once exec runs, and the five-second fallback exits with 1, so
        // a close that never ends the loop fails the comparison instead of hanging.
        QTimer closeSoon;
        closeSoon.setSingleShot(true);
        connect(&closeSoon, &QTimer::timeout, &form, &QWidget::close);
        closeSoon.start(0);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(5000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(form.isHidden());
        // Closing must ask nothing, so the fake dialogs must record no message and no prompt.
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(dialogs.prompts.isEmpty());
    }
};

QTEST_MAIN(TestFormWindow)
#include "tst_form_window.moc"
