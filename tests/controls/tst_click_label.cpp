// A label's click is a press and a release of the left button over it.

#include "controls/ClickLabel.h"

#include <QSignalSpy>
#include <QTest>

class TestClickLabel : public QObject
{
    Q_OBJECT

private slots:
    // Only a left press and release over the label count. The release point 90,90 lies outside the
    // label's 10..59 by 10..29.
    void clicks_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releasedAt");
        QTest::addColumn<int>("clicks");
        const QPoint inside(30, 20), outside(90, 90);
        QTest::newRow("left") << Qt::LeftButton << inside << 1;
        QTest::newRow("left, released off it") << Qt::LeftButton << outside << 0;
        QTest::newRow("right") << Qt::RightButton << inside << 0;
        QTest::newRow("middle") << Qt::MiddleButton << inside << 0;
    }

    void clicks()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releasedAt);
        QFETCH(int, clicks);
        QWidget window;
        window.resize(100, 100);
        // Parented to the window, so it is deleted with it.
        auto *label = new ClickLabel(QStringLiteral("Save"), &window);
        label->setGeometry(10, 10, 50, 20);
        window.show();
        // Mouse events go to the window's handle, which must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(label, &ClickLabel::clicked);

        QWindow *handle = window.windowHandle();
        // Window coordinates: 30,20 lies inside the label.
        QTest::mousePress(handle, button, {}, QPoint(30, 20));
        // The move puts the pointer at the release point before the button is let go.
        QTest::mouseMove(handle, releasedAt);
        QTest::mouseRelease(handle, button, {}, releasedAt);
        QCOMPARE(clicked.count(), clicks);
    }
};

QTEST_MAIN(TestClickLabel)
#include "tst_click_label.moc"
