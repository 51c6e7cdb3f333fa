// An image control's click is the left button's alone; every button gives
// its mouse down and up.

#include "controls/ImageControl.h"

#include <QSignalSpy>
#include <QTest>

// Each row builds its own Window, so the spies see only that row's events and nothing carries over
// between rows.
class TestImageControl : public QObject
{
    Q_OBJECT

    struct Window
    {
        Window()
        {
            // The control is a child of the window, which owns and deletes it; at 10,10 with size
            // 50 by 40 it covers x 10 to 59 and y 10 to 49, so (30,30) falls on it and (80,80)
            // falls on bare window.
            image = new ImageControl(&window);
            image->setGeometry(10, 10, 50, 40);
            window.resize(100, 100);
            window.show();
        }
        QWidget window;
        ImageControl *image;
    };

private slots:
    // A press on the control, then the release at a point of the window.
    void clicks_data()
    {
        QTest::addColumn<QList<Qt::MouseButton>>("presses");
        QTest::addColumn<QList<Qt::MouseButton>>("releases");
        QTest::addColumn<QPoint>("releasedAt");
        QTest::addColumn<int>("clicks");
        using Buttons = QList<Qt::MouseButton>;
        const QPoint inside(30, 30), outside(80, 80);
        QTest::newRow("left") << Buttons{Qt::LeftButton} << Buttons{Qt::LeftButton} << inside << 1;
        QTest::newRow("left, released off it") << Buttons{Qt::LeftButton} << Buttons{Qt::LeftButton} << outside << 0;
        QTest::newRow("right") << Buttons{Qt::RightButton} << Buttons{Qt::RightButton} << inside << 0;
        QTest::newRow("middle") << Buttons{Qt::MiddleButton} << Buttons{Qt::MiddleButton} << inside << 0;
        // These rows hold both buttons at once and let go in either order; either way one click is
        // expected, and the ups must still come in release order.
        QTest::newRow("left and right, right let go first")
            << Buttons{Qt::LeftButton, Qt::RightButton} << Buttons{Qt::RightButton, Qt::LeftButton} << inside << 1;
        QTest::newRow("right and left, right let go last")
            << Buttons{Qt::RightButton, Qt::LeftButton} << Buttons{Qt::LeftButton, Qt::RightButton} << inside << 1;
    }

    void clicks()
    {
        QFETCH(QList<Qt::MouseButton>, presses);
        QFETCH(QList<Qt::MouseButton>, releases);
        QFETCH(QPoint, releasedAt);
        QFETCH(int, clicks);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy clicked(w.image, &ImageControl::clicked);
        QSignalSpy downs(w.image, &ImageControl::mouseDown);
        QSignalSpy ups(w.image, &ImageControl::mouseUp);
        // Events go to the native window in window coordinates, so Qt delivers each to the widget
        // under the point, as with a real pointer.
        QWindow *window = w.window.windowHandle();

        for (Qt::MouseButton button : presses)
            QTest::mousePress(window, button, {}, QPoint(30, 30));
        // Moving first puts the pointer at the release point before any button comes up.
        QTest::mouseMove(window, releasedAt);
        for (Qt::MouseButton button : releases)
            QTest::mouseRelease(window, button, {}, releasedAt);

        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(downs.count(), presses.size());
        QCOMPARE(ups.count(), releases.size());
        // The second argument of each mouseUp is read as the button, and the i-th up must name the
        // i-th button let go.
        for (int i = 0; i < ups.count(); ++i)
            QCOMPARE(ups.at(i).at(1).value<Qt::MouseButton>(), releases.at(i));
    }
};

QTEST_MAIN(TestImageControl)
#include "tst_image_control.moc"
