// How the window's screen looks with each section's panels on it: frames black
// inside with a white caption, the cover black at start. Each view is also
// saved as a PNG beside the test, for a look by eye.

#include "controls/Frame.h"
#include "shell/Form1.h"
#include "shell/Look.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

// Everything a section shows, shown by hand: the section commands come later
// and are not what these views are about.
const QMap<QString, QStringList> &views()
{
    static const QMap<QString, QStringList> v = {
        {"start", {}},
        {"main", {"Image11", "Label1", "Label2", "Label3"}},
        {"stats", {"Character", "Attributes", "Command6", "Command2", "Command7", "Command8", "Command3"}},
        {"skills", {"Skills", "Command6", "Command2", "Command7", "Command8", "Command3"}},
        {"spells", {"Spells", "Command6", "Command2", "Command7", "Command8", "Command3"}},
        {"adept", {"Adept", "Command6", "Command2", "Command7", "Command8", "Command3"}},
        {"cyber", {"Cyber", "Command6", "Command2", "Command7", "Command8", "Command3"}},
        {"contacts", {"Contacts", "Command15", "Command16", "Command17"}},
        {"lifestyles", {"LifeStyles", "Command15", "Command16", "Command17"}},
        {"vehicles", {"Vehicles", "Command15", "Command16", "Command17"}},
        {"gear", {"Gear", "Command19", "Command20", "Command18"}},
        {"weapons", {"Weapons", "Command19", "Command20", "Command18"}},
        {"deck", {"Deck", "Command19", "Command20", "Command18"}},
        {"roll", {"Label4", "Text2", "Check1", "Label5", "Text3", "Label6", "Text4", "Frame1", "Command1"}},
        {"notes", {"Text1"}},
    };
    return v;
}

bool isBlack(QColor c)
{
    return c.red() == 0 && c.green() == 0 && c.blue() == 0;
}

} // namespace

class TestFormLook : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test, so every form built below is drawn with this look already set on
    // the running application.
    void initTestCase() { applyKeltabLook(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // Makes one row per view, tagged with its key. QMap keeps its keys sorted, so the rows run in
    // alphabetical order, not in the order they are listed.
    void screen_data()
    {
        QTest::addColumn<QStringList>("shown");
        for (auto it = views().cbegin(); it != views().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value();
    }

    void screen()
    {
        QFETCH(QStringList, shown);
        FakeDialogs dialogs;
        Form1 form(dialogs);
        // Every view but "start" hides the cover Shape1 so its panels can be seen. At start the
        // cover stays, and its black is checked below.
        const bool switchedOn = QLatin1String(QTest::currentDataTag()) != QLatin1String("start");
        if (switchedOn)
            form.control("Shape1")->hide();
        // Names with no matching child are skipped without failing the row.
        for (const QString &name : shown)
            if (auto *w = form.findChild<QWidget *>(name))
                w->show();
        if (auto *result = form.findChild<QLabel *>(QStringLiteral("Label7")))
            result->setText(QStringLiteral("3 Sucesses"));
        form.show();
        // Grabbing before the window is exposed could capture an unpainted screen, so the row
        // fails here instead.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The grab is in form coordinates, so rectangles mapped to the form index this image
        // directly.
        const QImage image = form.grab().toImage();
        // Each view writes its own file in the working directory, such as form_look_roll.png,
        // replacing any earlier run's file.
        const QString file = QDir::current().absoluteFilePath(
            QStringLiteral("form_look_%1.png").arg(QLatin1String(QTest::currentDataTag())));
        QVERIFY(image.save(file));
        qInfo("view saved as %s", qPrintable(file));

        if (!switchedOn) {
            // The screen, section buttons included, is black under its cover.
            const QRect cover = form.control("Shape1")->geometry();
            // QRect's bottom() and right() are inclusive (top plus height minus one), so these
            // loops visit each cover pixel once. QVERIFY2 stops at the first non-black pixel and
            // reports its x,y.
            for (int y = cover.top(); y <= cover.bottom(); ++y)
                for (int x = cover.left(); x <= cover.right(); ++x)
                    QVERIFY2(isBlack(image.pixelColor(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }

        // The search is recursive, so frames nested inside other widgets are checked too.
        for (Frame *frame : form.findChildren<Frame *>()) {
            // Skips a frame that is hidden itself or has any hidden ancestor.
            if (!frame->isVisible())
                continue;
            const QRect place(frame->mapTo(&form, QPoint(0, 0)), frame->size());
            // The whole frame must lie within the 325 by 450 area at the form's top-left.
            QVERIFY2(QRect(0, 0, 325, 450).contains(place), qPrintable(frame->objectName()));

            // The caption is drawn in white: smoothed, its brightest pixels
            // are nearly white and uncoloured.
            const QRect caption = frame->captionRect().translated(place.topLeft());
            // Starting from black means a pixel must be strictly lighter to count. On an empty
            // caption rectangle, black stays and the check fails.
            QColor brightest(Qt::black);
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                for (int x = caption.left(); x <= caption.right(); ++x)
                    if (const QColor c = image.pixelColor(x, y); c.lightness() > brightest.lightness())
                        brightest = c;
            // Grey smoothing passes if the lightest pixel reaches 192 with equal channels. Any
            // tint fails, whatever its brightness.
            QVERIFY2(brightest.lightness() >= 192 && brightest.red() == brightest.green()
                         && brightest.green() == brightest.blue(),
                     qPrintable(frame->objectName() + QStringLiteral(": ") + brightest.name()));

            // Below the caption, all that is not a child or the edge is black.
            QList<QRect> children;
            // Only direct children are taken, since their geometry is relative to the frame.
            // Grandchildren lie within their parent's rectangle anyway.
            for (QWidget *child : frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                children << child->geometry().translated(place.topLeft());
            // Leaves a two-pixel edge on the left, right and bottom. For example, with the frame's
            // top at 100 and the caption's bottom at 115, the top is moved by 16 to start at row
            // 116.
            const QRect inside = place.adjusted(2, caption.bottom() + 1 - place.top(), -2, -2);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    const QPoint p(x, y);
                    // A child's rectangle is excused even if that child is hidden, since the list
                    // takes geometry without regard to visibility.
                    if (std::any_of(children.cbegin(), children.cend(), [&](const QRect &r) { return r.contains(p); }))
                        continue;
                    QVERIFY2(isBlack(image.pixelColor(p)),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(frame->objectName()).arg(x).arg(y)));
                }
        }
    }

    // Checks geometry only: the form is never shown here.
    void statsShowsCharacterAboveAttributes()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        const QRect character = form.control("Character")->geometry();
        const QRect attributes = form.control("Attributes")->geometry();
        QVERIFY(character.bottom() < attributes.top());
        // Exactly three free rows between them. For example, a bottom of 199 and a top of 203
        // gives 203 - 199 - 1 = 3.
        QCOMPARE(attributes.top() - character.bottom() - 1, 3);
        QVERIFY(QRect(0, 0, 325, 450).contains(character.united(attributes)));
    }
};

// Qt Test runs initTestCase first, then each test slot in declaration order, with screen run once
// per data row.
QTEST_MAIN(TestFormLook)
#include "tst_form_look.moc"
