// The gadget's own behaviour, driven with mouse events as a user gives them:
// Power, Main and Close, the section buttons and their pictures, the tabs and
// dragging the window by its case.

#include "controls/ImageControl.h"
#include "controls/ListBox.h"
#include "controls/TextBoxes.h"
#include "shell/Form1.h"
#include "shell/Look.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <utility>

namespace {

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

struct Section
{
    const char *name;
    const char *button;
    const char *off, *over, *on;
    QStringList first;   // what its click shows
    QStringList content; // everything it ever shows
};

const QStringList Roll = {"Command1", "Frame1", "Label4", "Label5", "Label6", "Check1", "Text2", "Text3", "Text4"};

// Indexed by section number; 0 is the main screen.
const Section Sections[6] = {
    {"main screen", nullptr, nullptr, nullptr, nullptr, {}, {}},
    {"Notes", "Image6", "NotesOff", "NotesOver", "NotesOn", {"Text1"}, {"Text1"}},
    {"Assets", "Image7", "AssetsOff", "AssetsOver", "AssetsOn",
     {"Contacts", "Command15", "Command16", "Command17"},
     {"Contacts", "Vehicles", "LifeStyles", "Command15", "Command16", "Command17"}},
    {"Stats", "Image8", "StatsOff", "StatsOver", "StatsOn",
     {"Character", "Attributes", "Command2", "Command3", "Command6", "Command7", "Command8"},
     {"Character", "Attributes", "Skills", "Spells", "Adept", "Cyber", "Command2", "Command3", "Command6",
      "Command7", "Command8"}},
    {"Gear", "Image9", "GearOff", "GearOver", "GearOn", {"Gear", "Command18", "Command19", "Command20"},
     {"Gear", "Weapons", "Deck", "Command18", "Command19", "Command20"}},
    {"Roll", "Image10", "RollOff", "RollOver", "RollOn", Roll, Roll},
};

int sectionNumber(const QString &name)
{
    for (int s = 1; s <= 5; ++s)
        if (name == QLatin1String(Sections[s].name))
            return s;
    return -1;
}

struct Tab
{
    const char *button;
    int section;
    QStringList shows;
};

const QStringList StatsPanels = {"Character", "Attributes", "Skills", "Spells", "Adept", "Cyber"};
const QStringList AssetsPanels = {"Contacts", "Vehicles", "LifeStyles"};
const QStringList GearPanels = {"Gear", "Weapons", "Deck"};

QStringList panelsOf(int section)
{
    return section == 2 ? AssetsPanels : section == 3 ? StatsPanels : GearPanels;
}

// Each row of tab buttons from the left; the leftmost shows the section's first panel.
const Tab Tabs[] = {
    {"Command6", 3, {"Character", "Attributes"}},
    {"Command2", 3, {"Skills"}},
    {"Command7", 3, {"Spells"}},
    {"Command8", 3, {"Adept"}},
    {"Command3", 3, {"Cyber"}},
    {"Command15", 2, {"Contacts"}},
    {"Command16", 2, {"Vehicles"}},
    {"Command17", 2, {"LifeStyles"}},
    {"Command19", 4, {"Gear"}},
    {"Command20", 4, {"Weapons"}},
    {"Command18", 4, {"Deck"}},
};

const Tab &tabNamed(const QString &button)
{
    for (const Tab &tab : Tabs)
        if (button == QLatin1String(tab.button))
            return tab;
    qFatal("no tab %s", qPrintable(button));
}

// Window points, in pixels from the window's corner.
const QPoint OnTheCase(5, 5);
const QPoint OnTheScreenOnly(160, 351); // between the tab row and the section buttons
const QPoint InThePanels(200, 100);     // inside every section panel and the Open panel

// Everything that a user or a handler can change about the window, by
// control name and by state variable, to tell what an action left alone.
using Snapshot = QMap<QString, QString>;

// The window with its controls, driven through mouse events.
class Gadget
{
public:
    Gadget() { form.show(); }

    bool exposed() { return QTest::qWaitForWindowExposed(&form); }

    ImageControl *image(const char *name) const { return form.control<ImageControl>(name); }

    // One step of a user, by name: "Power", "Main", a section ("Stats"), a tab
    // button ("Command2"), "Open" (the top row's label) or "Cancel" (the Open
    // panel's). Afterwards nothing of a section but the chosen one may show.
    QString run(const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QByteArray name = step.toLatin1();
            const int section = sectionNumber(step);
            if (step == QLatin1String("Power")) {
                QTest::mousePress(image("Image1"), Qt::LeftButton);
                QTest::mouseRelease(image("Image1"), Qt::LeftButton);
            } else if (step == QLatin1String("Main")) {
                QTest::mouseClick(image("Image2"), Qt::LeftButton);
            } else if (section > 0) {
                QTest::mouseClick(image(Sections[section].button), Qt::LeftButton);
            } else {
                // A label or a push button: only one that can be seen can be clicked.
                const char *control = step == QLatin1String("Open")     ? "Label1"
                                      : step == QLatin1String("Cancel") ? "Command22"
                                                                        : name.constData();
                QWidget *target = form.control(control);
                if (!target->isVisible())
                    return QStringLiteral("%1 cannot be clicked: it is not shown").arg(step);
                QTest::mouseClick(target, Qt::LeftButton);
            }
            const QStringList stray = strayContent();
            if (!stray.isEmpty())
                return QStringLiteral("after %1: %2 shown with section %3")
                    .arg(step, stray.join(u' '))
                    .arg(form.CurrentSection);
        }
        return {};
    }

    // Controls of a section other than the chosen one that can be seen.
    QStringList strayContent() const
    {
        QStringList stray;
        for (int s = 1; s <= 5; ++s)
            if (s != form.CurrentSection)
                for (const QString &name : Sections[s].content)
                    if (form.control(name.toLatin1().constData())->isVisible())
                        stray << name;
        return stray;
    }

    QStringList visibleContent(int section) const
    {
        QStringList seen;
        for (const QString &name : Sections[section].content)
            if (form.control(name.toLatin1().constData())->isVisible())
                seen << name;
        return sorted(seen);
    }

    bool shown(const char *name) const { return form.control(name)->isVisible(); }

    // The pointer moves there without a button held: the move reaches
    // whichever control lies on top at that point.
    void pointAt(QPoint windowPoint) { QTest::mouseMove(&form, windowPoint); }
    void pointAt(const char *control, QPoint local = {}) { QTest::mouseMove(form.control(control), local); }

    // The five section buttons' pictures, "off", "over", "on" or "other".
    QString pictures() const
    {
        QStringList looks;
        for (int s = 1; s <= 5; ++s) {
            const qint64 key = image(Sections[s].button)->picture().cacheKey();
            const Section &sec = Sections[s];
            looks << (key == image(sec.off)->picture().cacheKey()    ? "off"
                      : key == image(sec.over)->picture().cacheKey() ? "over"
                      : key == image(sec.on)->picture().cacheKey()   ? "on"
                                                                     : "other");
        }
        return looks.join(u' ');
    }

    QString smallPicture(const char *button) const
    {
        const qint64 key = image(button)->picture().cacheKey();
        return key == image("Bup")->picture().cacheKey()   ? "released"
               : key == image("BDN")->picture().cacheKey() ? "pressed"
                                                           : "other";
    }

    // The top control of the window at a point: the window's direct child
    // that holds whatever lies there.
    QString frontAt(QPoint windowPoint) const
    {
        QWidget *w = form.childAt(windowPoint);
        while (w && w->parentWidget() != &form)
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    Snapshot snapshot() const
    {
        Snapshot s;
        for (const QWidget *w : form.findChildren<QWidget *>()) {
            if (w->objectName().isEmpty())
                continue;
            QString d = QStringLiteral("%1 %2").arg(w->isHidden() ? "hidden" : "shown",
                                                     w->isEnabled() ? "enabled" : "disabled");
            if (auto *img = qobject_cast<const ImageControl *>(w))
                d += QStringLiteral(" picture %1").arg(img->picture().cacheKey());
            s[w->objectName()] = d;
        }
        s["PowerOn"] = QString::number(form.PowerOn);
        s["CurrentSection"] = QString::number(form.CurrentSection);
        s["ScreenToggle"] = QString::number(form.ScreenToggle);
        s["Dragging"] = QString::number(form.Dragging);
        s["window place"] = QStringLiteral("%1 %2").arg(form.x()).arg(form.y());
        return s;
    }

    // The values the user keeps in the window: texts, list entries and
    // selection, the check box and every label's text.
    QMap<QString, QString> values() const
    {
        QMap<QString, QString> v;
        for (const QWidget *w : form.findChildren<QWidget *>()) {
            const QString name = w->objectName();
            if (qobject_cast<const LineBox *>(w) || qobject_cast<const MultiLineBox *>(w))
                v[name] = boxText(w);
            else if (auto *list = qobject_cast<const ListBox *>(w)) {
                QStringList entries;
                for (int i = 0; i < list->entryCount(); ++i)
                    entries << list->entry(i);
                v[name] = entries.join(u'|') + QStringLiteral(" selected %1").arg(list->selectedIndex());
            } else if (auto *box = qobject_cast<const QCheckBox *>(w))
                v[name] = box->isChecked() ? "checked" : "unchecked";
            else if (auto *label = qobject_cast<const QLabel *>(w); label && !name.isEmpty())
                v[name] = label->text();
        }
        return v;
    }

    FakeDialogs dialogs;
    Form1 form{dialogs};
};

QStringList changed(const Snapshot &before, const Snapshot &after)
{
    QStringList names;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            names << it.key();
    return names;
}

QStringList changedAmong(const Snapshot &before, const Snapshot &after, const QStringList &names)
{
    QStringList found;
    for (const QString &name : names)
        if (before.value(name) != after.value(name))
            found << name;
    return found;
}

const QStringList SectionButtons = {"Image6", "Image7", "Image8", "Image9", "Image10"};
const QStringList TopRow = {"Label1", "Label2", "Label3"};

// Where the window may stand before an action, as the steps that lead there
// once switched on; with the section chosen and a tab's panel shown besides
// the first content, if any.
struct Place
{
    const char *label;
    QStringList steps;
    int section;
    QString tabPanel;
};

const QList<Place> &places()
{
    static const QList<Place> p = {
        {"main screen", {}, 0, {}},
        {"second screen picture", {"Main"}, 0, {}},
        {"title picture after Main twice", {"Main", "Main"}, 0, {}},
        {"switched off and on from Skills", {"Stats", "Command2", "Power", "Power"}, 0, {}},
        {"Notes", {"Notes"}, 1, {}},
        {"Assets", {"Assets"}, 2, {}},
        {"Assets, Vehicles", {"Assets", "Command16"}, 2, "Vehicles"},
        {"Assets, Lifestyles", {"Assets", "Command17"}, 2, "LifeStyles"},
        {"Stats", {"Stats"}, 3, {}},
        {"Stats, Skills", {"Stats", "Command2"}, 3, "Skills"},
        {"Stats, Spells", {"Stats", "Command7"}, 3, "Spells"},
        {"Stats, Adept", {"Stats", "Command8"}, 3, "Adept"},
        {"Stats, Cyber", {"Stats", "Command3"}, 3, "Cyber"},
        {"Gear", {"Gear"}, 4, {}},
        {"Gear, Weapons", {"Gear", "Command20"}, 4, "Weapons"},
        {"Gear, Deck", {"Gear", "Command18"}, 4, "Deck"},
        {"Roll", {"Roll"}, 5, {}},
        {"Roll after Notes, both on", {"Notes", "Roll"}, 5, {}},
    };
    return p;
}

} // namespace

class TestGadget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyKeltabLook(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // ---- Power ----

    void powerOnFromStart_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void powerOnFromStart()
    {
        QFETCH(Qt::MouseButton, button);
        Gadget g;
        QVERIFY(g.exposed());
        const Snapshot before = g.snapshot();

        QTest::mousePress(g.image("Image1"), button);

        QCOMPARE(g.form.PowerOn, 1);
        QCOMPARE(g.smallPicture("Image1"), "pressed");
        QVERIFY(!g.shown("Shape1"));
        for (const QString &label : TopRow)
            QVERIFY(g.shown(label.toLatin1().constData()));
        QVERIFY(g.shown("Image11"));
        QVERIFY(!g.shown("Image12"));
        for (const QString &b : SectionButtons)
            QVERIFY(g.form.control(b.toLatin1().constData())->isEnabled());
        QCOMPARE(g.pictures(), "off off off off off");
        QCOMPARE(g.form.CurrentSection, 0);
        QCOMPARE(g.form.ScreenToggle, 1);
        // Nothing else: no section content, no Open panel.
        QCOMPARE(sorted(changed(before, g.snapshot())),
                 sorted(QStringList{"Image1", "PowerOn", "Shape1", "Image11"} + TopRow + SectionButtons));

        // Holding the button, and releasing it anywhere, changes nothing more.
        const Snapshot pressed = g.snapshot();
        QTest::mouseMove(g.image("Image1"), QPoint(60, -80));
        QTest::mouseRelease(g.image("Image1"), button, {}, QPoint(60, -80));
        QCOMPARE(changed(pressed, g.snapshot()), QStringList());

        // The next press switches off.
        QTest::mousePress(g.image("Image1"), button);
        QCOMPARE(g.form.PowerOn, 0);
        QCOMPARE(g.smallPicture("Image1"), "released");
        QTest::mouseRelease(g.image("Image1"), button);
    }

    void powerOff_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("openPanel");
        for (bool open : {false, true})
            for (const Place &place : places())
                QTest::addRow("%s%s", place.label, open ? ", Open panel shown" : "")
                    << (open ? QStringList{"Open"} + place.steps : place.steps) << open;
    }

    void powerOff()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, openPanel);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        const int toggle = g.form.ScreenToggle;

        QCOMPARE(g.run({"Power"}), QString());

        QCOMPARE(g.form.PowerOn, 0);
        QCOMPARE(g.smallPicture("Image1"), "released");
        QVERIFY(g.shown("Shape1"));
        QCOMPARE(g.form.CurrentSection, 0);
        QCOMPARE(g.pictures(), "off off off off off");
        for (const QString &label : TopRow)
            QVERIFY(!g.shown(label.toLatin1().constData()));
        QVERIFY(!g.shown("Image11"));
        QVERIFY(!g.shown("Image12"));
        for (const QString &b : SectionButtons)
            QVERIFY(!g.form.control(b.toLatin1().constData())->isEnabled());
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(g.visibleContent(s), QStringList());
        QCOMPARE(g.form.ScreenToggle, toggle);
        QCOMPARE(g.shown("OpenFile"), openPanel);
        QCOMPARE(g.frontAt(InThePanels), openPanel ? "OpenFile" : "Shape1");

        // On again: the title picture and no section, whatever showed before.
        QCOMPARE(g.run({"Power"}), QString());
        QVERIFY(g.shown("Image11"));
        QVERIFY(!g.shown("Image12"));
        QCOMPARE(g.form.CurrentSection, 0);
        QCOMPARE(g.pictures(), "off off off off off");
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(g.visibleContent(s), QStringList());
        QCOMPARE(g.form.ScreenToggle, toggle);
        QCOMPARE(g.shown("OpenFile"), openPanel);
    }

    // ---- Main ----

    void mainClearsTheScreen_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("openPanel");
        for (bool open : {false, true})
            for (const Place &place : places()) {
                // Every acting release turns the screen picture over; switching off and on does not.
                const bool secondNext = place.steps.count("Main") % 2 == 0;
                QTest::addRow("%s%s", place.label, open ? ", Open panel shown" : "")
                    << (open ? QStringList{"Open"} + place.steps : place.steps)
                    << (secondNext ? "Image12" : "Image11") << open;
            }
    }

    void mainClearsTheScreen()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, picture);
        QFETCH(bool, openPanel);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        const Snapshot before = g.snapshot();

        QCOMPARE(g.run({"Main"}), QString());

        QCOMPARE(g.form.CurrentSection, 0);
        QCOMPARE(g.pictures(), "off off off off off");
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(g.visibleContent(s), QStringList());
        QCOMPARE(g.shown("Image11"), picture == "Image11");
        QCOMPARE(g.shown("Image12"), picture == "Image12");
        QCOMPARE(g.form.ScreenToggle, picture == "Image12" ? 0 : 1);
        QCOMPARE(g.smallPicture("Image2"), "released");
        // Main leaves the cover, the top row, the buttons' enabled state and the Open panel alone.
        QCOMPARE(changedAmong(before, g.snapshot(), QStringList{"Shape1", "OpenFile", "PowerOn", "Image1"} + TopRow),
                 QStringList());
        for (const QString &b : SectionButtons)
            QVERIFY(g.form.control(b.toLatin1().constData())->isEnabled());
        QVERIFY(!g.shown("Shape1"));
        QCOMPARE(g.shown("OpenFile"), openPanel);
        // The second screen picture lies above the screen surface, the title picture below it.
        QCOMPARE(g.frontAt(InThePanels), openPanel ? "OpenFile" : picture == "Image12" ? "Image12" : "Image5");
    }

    void mainAlternatesTheScreenPictures()
    {
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power"}), QString());
        struct Step
        {
            QStringList steps;
            const char *picture;
        };
        const Step walk[] = {
            {{"Main"}, "Image12"},          {{"Main"}, "Image11"},  {{"Stats", "Main"}, "Image12"},
            {{"Power", "Power"}, "Image11"}, {{"Main"}, "Image11"}, {{"Main"}, "Image12"},
            {{"Notes", "Main"}, "Image11"},
        };
        for (const Step &step : walk) {
            QCOMPARE(g.run(step.steps), QString());
            QCOMPARE(g.shown("Image11"), qstrcmp(step.picture, "Image11") == 0);
            QCOMPARE(g.shown("Image12"), qstrcmp(step.picture, "Image12") == 0);
        }
    }

    void mainWhileSwitchedOffOnlyTurnsItsPicture()
    {
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Stats", "Main", "Power"}), QString());
        const Snapshot before = g.snapshot();

        QTest::mousePress(g.image("Image2"), Qt::LeftButton);
        QCOMPARE(g.smallPicture("Image2"), "pressed");
        QTest::mouseRelease(g.image("Image2"), Qt::LeftButton);

        QCOMPARE(g.smallPicture("Image2"), "released");
        QCOMPARE(changed(before, g.snapshot()), QStringList());
    }

    // ---- The release test of Main and Close ----

    void releaseTest_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::addColumn<QList<QPoint>>("path"); // moves while held, then the release at the last
        QTest::addColumn<bool>("acts");

        const struct
        {
            const char *label;
            QList<QPoint> path;
            bool acts;
        } releases[] = {
            {"at 0,0", {{0, 0}}, true},
            {"at 23,23", {{23, 23}}, true},
            {"at 23,0", {{23, 0}}, true},
            {"at 0,23", {{0, 23}}, true},
            {"at -1,12", {{-1, 12}}, false},
            {"at 24,12", {{24, 12}}, false},
            {"at 12,-1", {{12, -1}}, false},
            {"at 12,24", {{12, 24}}, false},
            {"moved off and back", {{-30, 5}, {60, -40}, {12, 12}}, true},
            {"moved off", {{12, 12}, {40, -30}}, false},
        };
        const struct
        {
            const char *label;
            Qt::MouseButton button;
        } buttons[] = {{"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
        for (const char *button : {"Image2", "Image3"})
            for (const auto &b : buttons)
                for (const auto &r : releases)
                    QTest::addRow("%s, %s, %s", button, b.label, r.label)
                        << QByteArray(button) << b.button << r.path << r.acts;
    }

    // Through the window, so that the press captures the pointer as it does
    // for a user: every move and the release go to the pressed button.
    void releaseTest()
    {
        QFETCH(QByteArray, button);
        QFETCH(Qt::MouseButton, mouseButton);
        QFETCH(QList<QPoint>, path);
        QFETCH(bool, acts);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Stats"}), QString());
        QSignalSpy ending(&g.form, &Form1::programEnding);
        QWindow *window = g.form.windowHandle();
        const QPoint corner = g.form.control(button.constData())->pos();
        const Snapshot before = g.snapshot();

        QTest::mousePress(window, mouseButton, {}, corner + QPoint(11, 11));
        QCOMPARE(g.smallPicture(button.constData()), "pressed");
        for (const QPoint &p : path) {
            QTest::mouseMove(window, corner + p);
            QCOMPARE(g.smallPicture(button.constData()), "pressed");
        }
        QSignalSpy released(g.image(button.constData()), &ImageControl::mouseUp);
        QTest::mouseRelease(window, mouseButton, {}, corner + path.last());

        QCOMPARE(released.count(), 1);
        QCOMPARE(released.first().at(0).toPoint(), path.last());
        QCOMPARE(g.smallPicture(button.constData()), "released");
        if (button == "Image3") {
            QCOMPARE(ending.count(), acts ? 1 : 0);
            QCOMPARE(changed(before, g.snapshot()), QStringList());
        } else {
            QCOMPARE(ending.count(), 0);
            QCOMPARE(g.form.CurrentSection, acts ? 0 : 3);
            QCOMPARE(g.shown("Image12"), acts);
            if (!acts)
                QCOMPARE(changed(before, g.snapshot()), QStringList());
        }
        QVERIFY(g.dialogs.messages.isEmpty());
        QVERIFY(g.dialogs.prompts.isEmpty());
    }

    // ---- Close ----

    void closeEndsTheProgram_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("switched off at start") << QStringList{};
        QTest::newRow("switched on") << QStringList{"Power"};
        QTest::newRow("with Stats") << QStringList{"Power", "Stats"};
        QTest::newRow("with the Open panel") << QStringList{"Power", "Open"};
        QTest::newRow("switched off again") << QStringList{"Power", "Roll", "Power"};
    }

    void closeEndsTheProgram()
    {
        QFETCH(QStringList, steps);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(steps), QString());
        QSignalSpy ending(&g.form, &Form1::programEnding);

        QTest::mousePress(g.image("Image3"), Qt::LeftButton);
        QCOMPARE(ending.count(), 0);
        QTest::mouseRelease(g.image("Image3"), Qt::LeftButton);

        QCOMPARE(ending.count(), 1);
        QVERIFY(g.dialogs.messages.isEmpty());
        QVERIFY(g.dialogs.prompts.isEmpty());
    }

    void closeEndsTheEventLoop()
    {
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Stats"}), QString());
        QTimer::singleShot(0, &g.form, [&g] {
            QTest::mousePress(g.image("Image3"), Qt::LeftButton);
            QTest::mouseRelease(g.image("Image3"), Qt::LeftButton);
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(5000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(g.dialogs.messages.isEmpty());
        QVERIFY(g.dialogs.prompts.isEmpty());
    }

    // ---- Sections ----

    void sectionClick_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("front");
        for (const Place &place : places())
            for (int to = 1; to <= 5; ++to) {
                const bool again = place.section == to;
                QStringList shown = Sections[to].first;
                if (again && !place.tabPanel.isEmpty())
                    shown << place.tabPanel;
                // The panel a repeated click leaves in front: the one shown
                // before in Stats and Assets, the Gear panel in Gear.
                QString front = to == 1 ? "Text1" : to == 5 ? "" : Sections[to].first.first();
                if (again && !place.tabPanel.isEmpty() && to != 4)
                    front = place.tabPanel;
                QTest::addRow("%s, then %s", place.label, Sections[to].name)
                    << place.steps << place.section << to << sorted(shown) << front;
            }
    }

    void sectionClick()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, shown);
        QFETCH(QString, front);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        QCOMPARE(g.form.CurrentSection, from);
        const Snapshot before = g.snapshot();
        QStringList pictures = g.pictures().split(u' ');

        QCOMPARE(g.run({Sections[to].name}), QString());

        QCOMPARE(g.form.CurrentSection, to);
        QCOMPARE(g.visibleContent(to), shown);
        QVERIFY(!g.shown("Image11"));
        QVERIFY(!g.shown("Image12"));
        if (!front.isEmpty())
            QCOMPARE(g.frontAt(InThePanels), front);
        // The on picture on the clicked button only; the others keep theirs.
        pictures[to - 1] = "on";
        QCOMPARE(g.pictures(), pictures.join(u' '));
        QCOMPARE(changedAmong(before, g.snapshot(),
                              QStringList{"OpenFile", "Shape1", "PowerOn", "ScreenToggle"} + TopRow),
                 QStringList());
    }

    void sectionButtonsDoNothingWhileOff_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("section");
        for (int s = 1; s <= 5; ++s) {
            QTest::addRow("%s at start", Sections[s].name) << QStringList{} << s;
            QTest::addRow("%s switched off from it", Sections[s].name)
                << QStringList{"Power", Sections[s].name, "Power"} << s;
        }
    }

    void sectionButtonsDoNothingWhileOff()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, section);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(steps), QString());
        const Snapshot before = g.snapshot();

        // Straight at the disabled button, and through the window as a user would.
        QTest::mouseClick(g.image(Sections[section].button), Qt::LeftButton);
        const QPoint center = g.form.control(Sections[section].button)->geometry().center();
        QTest::mouseClick(g.form.windowHandle(), Qt::LeftButton, {}, center);
        g.pointAt(center);
        g.pointAt(center + QPoint(3, 2));

        QCOMPARE(changed(before, g.snapshot()), QStringList());
    }

    // Every value the user put into a section stays while it is hidden.
    void hidingKeepsEveryValue_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("Main") << QStringList{"Main"};
        QTest::newRow("Main twice") << QStringList{"Main", "Main"};
        QTest::newRow("switched off and on") << QStringList{"Power", "Power"};
        QTest::newRow("every section and tab")
            << QStringList{"Notes",     "Assets",    "Command16", "Command17", "Command15", "Stats",
                           "Command2",  "Command7",  "Command8",  "Command3",  "Command6",  "Gear",
                           "Command20", "Command18", "Command19", "Roll",      "Roll",      "Notes"};
        QTest::newRow("with the Open panel") << QStringList{"Open", "Stats", "Main", "Cancel"};
    }

    void hidingKeepsEveryValue()
    {
        QFETCH(QStringList, steps);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Stats"}), QString());
        QTest::keyClicks(g.form.control("Text5"), "Ada");
        QTest::keyClicks(g.form.control("Text19"), "5");
        QCOMPARE(g.run({"Command2"}), QString());
        QTest::keyClicks(g.form.control("Text22"), "Sneak 4");
        QCOMPARE(g.run({"Notes"}), QString());
        QTest::keyClicks(g.form.control("Text1"), "owes Bo a favour");
        QCOMPARE(g.run({"Roll"}), QString());
        QTest::keyClicks(g.form.control("Text2"), "3");
        QTest::keyClicks(g.form.control("Text3"), "4");
        QTest::mouseClick(g.form.control("Check1"), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::keyClicks(g.form.control("Text4"), "5");
        QCOMPARE(g.run({"Command1"}), QString());
        QVERIFY(!g.form.control<QLabel>("Label7")->text().isEmpty());
        QCOMPARE(g.run({"Assets", "Command23", "Command23", "Command23"}), QString());
        auto *contacts = g.form.control<ListBox>("List1");
        QTest::mouseClick(contacts->viewport(), Qt::LeftButton, {}, contacts->visualItemRect(contacts->item(1)).center());
        QCOMPARE(contacts->selectedIndex(), 1);
        QCOMPARE(g.run({"Command16", "Command14"}), QString());
        g.form.control<ListBox>("List3")->setSelectedIndex(0);
        QCOMPARE(g.run({"Command17", "Command9", "Command9"}), QString());
        QCOMPARE(g.run({"Gear"}), QString());
        QTest::keyClicks(g.form.control("Text48"), "rope");
        const QMap<QString, QString> before = g.values();
        QVERIFY(g.dialogs.messages.isEmpty());

        QCOMPARE(g.run(steps), QString());

        const QMap<QString, QString> after = g.values();
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QCOMPARE(after.value("Check1"), "checked");
        QCOMPARE(after.value("Text5"), "Ada");
        QCOMPARE(after.value("List1"), "|| selected 1");
        QVERIFY(g.dialogs.messages.isEmpty());
    }

    // ---- Tabs ----

    void tabs_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tab");
        for (const Tab &tab : Tabs) {
            const QString section = Sections[tab.section].name;
            QTest::addRow("%s after the section's click", tab.button) << QStringList{section} << tab.button;
            for (const Tab &before : Tabs) {
                if (before.section != tab.section)
                    continue;
                QTest::addRow("%s after %s", tab.button, before.button)
                    << QStringList{section, before.button} << tab.button;
                if (before.shows != Sections[tab.section].first.mid(0, before.shows.size()))
                    QTest::addRow("%s with two panels after %s", tab.button, before.button)
                        << QStringList{section, before.button, section} << tab.button;
            }
            QTest::addRow("%s with the Open panel", tab.button) << QStringList{"Open", section} << tab.button;
        }
    }

    void tabs()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, tab);
        const Tab &t = tabNamed(tab);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        const Snapshot before = g.snapshot();

        QCOMPARE(g.run({tab}), QString());

        const Snapshot after = g.snapshot();
        for (const QString &panel : panelsOf(t.section))
            QCOMPARE(g.shown(panel.toLatin1().constData()), t.shows.contains(panel));
        // Only the section's panels change: not the tab buttons, not a
        // picture, not CurrentSection, not the Open panel.
        for (const QString &name : changed(before, after))
            QVERIFY2(panelsOf(t.section).contains(name), qPrintable(name));
        QCOMPARE(g.form.CurrentSection, t.section);
        if (steps.first() == "Open")
            QCOMPARE(g.frontAt(InThePanels), "OpenFile");
    }

    // ---- The Open panel stays in front of all the gadget does ----

    void openPanelStaysInFront_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("switched off") << QStringList{"Power"};
        QTest::newRow("switched off and on") << QStringList{"Power", "Power"};
        QTest::newRow("Main") << QStringList{"Main"};
        QTest::newRow("Main twice") << QStringList{"Main", "Main"};
        for (int s = 1; s <= 5; ++s) {
            QTest::addRow("%s", Sections[s].name) << QStringList{Sections[s].name};
            QTest::addRow("%s twice", Sections[s].name) << QStringList{Sections[s].name, Sections[s].name};
        }
        for (const Tab &tab : Tabs)
            QTest::addRow("tab %s", tab.button) << QStringList{Sections[tab.section].name, tab.button};
    }

    void openPanelStaysInFront()
    {
        QFETCH(QStringList, steps);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Open"}), QString());
        for (const QString &step : steps) {
            QCOMPARE(g.run({step}), QString());
            QVERIFY(g.shown("OpenFile"));
            QCOMPARE(g.frontAt(InThePanels), "OpenFile");
        }
    }

    // ---- Section button pictures ----

    void pictures_data()
    {
        QTest::addColumn<int>("section");
        for (int s = 1; s <= 5; ++s)
            QTest::addRow("%s", Sections[s].name) << s;
    }

    void pictures()
    {
        QFETCH(int, section);
        const int next = section % 5 + 1;
        const char *button = Sections[section].button;
        const char *neighbour = Sections[next].button;
        auto looks = [](std::initializer_list<std::pair<int, const char *>> set) {
            QStringList l(5, "off");
            for (auto [s, look] : set)
                l[s - 1] = look;
            return l.join(u' ');
        };
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power"}), QString());

        g.pointAt(button, QPoint(10, 10));
        QCOMPARE(g.pictures(), looks({{section, "over"}}));
        g.pointAt(OnTheScreenOnly);
        QCOMPARE(g.pictures(), looks({}));
        g.pointAt(button, QPoint(20, 20));
        QCOMPARE(g.pictures(), looks({{section, "over"}}));
        g.pointAt(OnTheCase);
        QCOMPARE(g.pictures(), looks({}));
        // One move straight onto the neighbour.
        g.pointAt(button, QPoint(25, 20));
        g.pointAt(neighbour, QPoint(25, 21));
        QCOMPARE(g.pictures(), looks({{next, "over"}}));
        // Over the small buttons nothing reacts: the over picture stays.
        g.pointAt("Image1");
        QCOMPARE(g.pictures(), looks({{next, "over"}}));

        g.pointAt(button, QPoint(30, 30));
        QCOMPARE(g.run({Sections[section].name}), QString());
        QCOMPARE(g.pictures(), looks({{section, "on"}}));
        g.pointAt(button, QPoint(31, 30));
        QCOMPARE(g.pictures(), looks({{section, "on"}}));
        g.pointAt(neighbour, QPoint(10, 10));
        QCOMPARE(g.pictures(), looks({{section, "on"}, {next, "over"}}));
        g.pointAt(OnTheScreenOnly);
        QCOMPARE(g.pictures(), looks({{section, "on"}}));
        g.pointAt(OnTheCase);
        QCOMPARE(g.pictures(), looks({{section, "on"}}));
    }

    // The button of the section chosen before keeps its on picture until
    // the pointer next moves over a section button, the screen or the case.
    void lagOfTheOldOnPicture_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("moveOver");
        for (int from = 1; from <= 5; ++from)
            for (int to = 1; to <= 5; ++to)
                if (from != to)
                    for (const char *over : {"the new button", "the screen", "the case"})
                        QTest::addRow("%s to %s, then %s", Sections[from].name, Sections[to].name, over)
                            << from << to << QString(over);
    }

    void lagOfTheOldOnPicture()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, moveOver);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", Sections[from].name, Sections[to].name}), QString());
        QStringList looks(5, "off");
        looks[from - 1] = looks[to - 1] = "on";
        QCOMPARE(g.pictures(), looks.join(u' '));

        if (moveOver == "the new button")
            g.pointAt(Sections[to].button, QPoint(12, 13));
        else
            g.pointAt(moveOver == "the screen" ? OnTheScreenOnly : OnTheCase);

        looks[from - 1] = "off";
        QCOMPARE(g.pictures(), looks.join(u' '));
    }

    void noOverPictureWhileSwitchedOff()
    {
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Power"}), QString());
        const Snapshot before = g.snapshot();
        for (const QString &b : SectionButtons)
            g.pointAt(b.toLatin1().constData());
        g.pointAt(OnTheScreenOnly);
        g.pointAt(OnTheCase);
        QCOMPARE(changed(before, g.snapshot()), QStringList());
    }

    // ---- Dragging ----

    void dragMovesTheWindow_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("left, switched off") << Qt::LeftButton << QStringList{} << QPoint(7, -3);
        QTest::newRow("right, switched off") << Qt::RightButton << QStringList{} << QPoint(7, -3);
        QTest::newRow("middle, switched off") << Qt::MiddleButton << QStringList{} << QPoint(7, -3);
        QTest::newRow("left, with Stats") << Qt::LeftButton << QStringList{"Power", "Stats"} << QPoint(7, -3);
        QTest::newRow("off the screen's top left") << Qt::LeftButton << QStringList{} << QPoint(-1000, -2000);
        QTest::newRow("far right and down") << Qt::LeftButton << QStringList{} << QPoint(3000, 2500);
    }

    void dragMovesTheWindow()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QStringList, steps);
        QFETCH(QPoint, by);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(steps), QString());
        const QPoint start = g.form.pos();
        ImageControl *surface = g.image("Image4");

        QTest::mousePress(surface, button, {}, QPoint(20, 10));
        QCOMPARE(g.form.Dragging, 1);
        QCOMPARE(g.form.DragStartX, 20);
        QCOMPARE(g.form.DragStartY, 10);
        QCOMPARE(g.form.WindowLeft, start.x() * 15);
        QCOMPARE(g.form.WindowTop, start.y() * 15);

        // Each move of a drag runs UpdatePics too: a stale over picture goes.
        g.image("Image6")->setPicture(g.image("NotesOver")->picture());
        QTest::mouseMove(surface, QPoint(20, 10) + by);
        QCOMPARE(g.image("Image6")->picture().cacheKey(), g.image("NotesOff")->picture().cacheKey());
        QCOMPARE(g.form.WindowLeft, start.x() * 15 + by.x() * 15);
        QCOMPARE(g.form.WindowTop, start.y() * 15 + by.y() * 15);
        QTRY_COMPARE(g.form.pos(), start + by);
        QCOMPARE(g.form.size(), QSize(325, 450));

        // The pressed point is under the pointer again: a further move is
        // measured from it.
        QTest::mouseMove(surface, QPoint(25, 12));
        QTRY_COMPARE(g.form.pos(), start + by + QPoint(5, 2));
        QCOMPARE(g.form.WindowLeft, (start.x() + by.x() + 5) * 15);
        QCOMPARE(g.form.Dragging, 1);

        QTest::mouseRelease(surface, button, {}, QPoint(25, 12));
        QCOMPARE(g.form.Dragging, 0);
        const QPoint dropped = g.form.pos();
        g.pointAt(OnTheCase + QPoint(40, 3));
        g.pointAt(OnTheCase);
        QCOMPARE(g.form.pos(), dropped);
    }

    void secondPressStartsTheDragAfresh()
    {
        Gadget g;
        QVERIFY(g.exposed());
        const QPoint start = g.form.pos();
        ImageControl *surface = g.image("Image4");
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseMove(surface, QPoint(30, 10));
        QTRY_COMPARE(g.form.pos(), start + QPoint(10, 0));

        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(100, 40));
        QCOMPARE(g.form.DragStartX, 100);
        QCOMPARE(g.form.DragStartY, 40);
        QCOMPARE(g.form.WindowLeft, (start.x() + 10) * 15);
        QTest::mouseMove(surface, QPoint(102, 41));
        QTRY_COMPARE(g.form.pos(), start + QPoint(12, 1));

        // Releasing either button ends the drag.
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(102, 41));
        QCOMPARE(g.form.Dragging, 0);
        QTest::mouseMove(surface, QPoint(140, 60));
        QCOMPARE(g.form.pos(), start + QPoint(12, 1));
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(140, 60));
    }

    void moveOverTheCaseWithoutAPressOnlyUpdatesPictures()
    {
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Stats", "Gear"}), QString());
        g.pointAt("Image7");
        QCOMPARE(g.pictures(), "off over off on off");
        const Snapshot before = g.snapshot();

        g.pointAt(OnTheCase);

        QCOMPARE(g.pictures(), "off off off on off");
        QCOMPARE(changed(before, g.snapshot()), QStringList{"Image7"});
        QCOMPARE(g.form.WindowLeft, 0);
        QCOMPARE(g.form.WindowTop, 0);
    }

    void dragLeavesTheContactsAlone()
    {
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run({"Power", "Assets", "Command23", "Command23", "Command23"}), QString());
        auto *contacts = g.form.control<ListBox>("List1");
        contacts->setSelectedIndex(2);
        const QMap<QString, QString> before = g.values();
        ImageControl *surface = g.image("Image4");

        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseMove(surface, QPoint(27, 7));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(27, 7));

        QCOMPARE(contacts->entryCount(), 3);
        QCOMPARE(contacts->selectedIndex(), 2);
        QCOMPARE(g.values(), before);
        // The table still counts three: a fourth New Record lands after them.
        QCOMPARE(g.run({"Command23"}), QString());
        QCOMPARE(contacts->entryCount(), 4);
    }

    void pressElsewhereStartsNoDrag_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QPoint>("at");
        const QPoint power(37, 424), main(126, 424), close(218, 424);
        QTest::newRow("the screen, switched off") << QStringList{} << OnTheScreenOnly;
        QTest::newRow("the screen") << QStringList{"Power"} << OnTheScreenOnly;
        QTest::newRow("the title picture") << QStringList{"Power"} << InThePanels;
        QTest::newRow("a panel") << QStringList{"Power", "Stats"} << InThePanels;
        QTest::newRow("the Open panel") << QStringList{"Power", "Open"} << InThePanels;
        QTest::newRow("a section button") << QStringList{"Power"} << QPoint(160, 376);
        QTest::newRow("a section button, switched off") << QStringList{} << QPoint(160, 376);
        QTest::newRow("Power") << QStringList{} << power;
        QTest::newRow("Main") << QStringList{"Power"} << main;
        QTest::newRow("Close") << QStringList{"Power"} << close;
    }

    void pressElsewhereStartsNoDrag()
    {
        QFETCH(QStringList, steps);
        QFETCH(QPoint, at);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(steps), QString());
        QSignalSpy surfacePresses(g.image("Image4"), &ImageControl::mouseDown);
        QSignalSpy ending(&g.form, &Form1::programEnding);
        const QPoint start = g.form.pos();
        QWindow *window = g.form.windowHandle();

        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(30, -30));
        QTest::mouseMove(window, at + QPoint(37, -33));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(37, -33));

        QCOMPARE(surfacePresses.count(), 0);
        QCOMPARE(g.form.Dragging, 0);
        QCOMPARE(g.form.pos(), start);
        QCOMPARE(ending.count(), 0);
    }
};

QTEST_MAIN(TestGadget)
#include "tst_gadget.moc"
