// The gadget's own behaviour, driven with mouse and key events as a user
// gives them: Power, Main and Close, the section buttons and their pictures,
// the tabs, dragging the window by its case, and what the keys reach.

#include "controls/FocusGuard.h"
#include "controls/ImageControl.h"
#include "controls/ListBox.h"
#include "controls/PushButton.h"
#include "controls/TextBoxes.h"
#include "record/CharacterRecord.h"
#include "record/RecordFile.h"
#include "shell/Form1.h"
#include "shell/Look.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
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

const Tab *tabNamedOrNull(const QString &button)
{
    for (const Tab &tab : Tabs)
        if (button == QLatin1String(tab.button))
            return &tab;
    return nullptr;
}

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

    // The window system has made the window the one that takes the keys.
    bool active() { return QTest::qWaitForWindowActive(&form); }

    // Keys as a person gives them: to the window on the screen, which hands
    // each one to the control of the window that has the focus, shown or not.
    void type(const char *letters)
    {
        for (; *letters; ++letters)
            QTest::keyClick(form.windowHandle(), *letters);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(form.windowHandle(), key, modifiers);
    }

    // A left click where a control lies, given to the window as the pointer
    // gives it: a control that takes the focus by clicks takes it.
    void clickAt(const char *name, QPoint local)
    {
        QWidget *control = form.control(name);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, control->mapTo(&form, local));
    }
    void clickOn(const char *name) { clickAt(name, form.control(name)->rect().center()); }
    void clickEntry(const char *list, int index)
    {
        auto *box = form.control<QListWidget>(list);
        QListWidgetItem *item = box->item(index);
        box->scrollToItem(item);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          box->viewport()->mapTo(&form, box->visualItemRect(item).center()));
    }

    // A press on a push button, let go off it: the button takes the focus
    // and is not clicked.
    void focusWithoutClick(const char *name)
    {
        QWidget *target = form.control(name);
        QWindow *window = form.windowHandle();
        const QPoint centre = target->mapTo(&form, target->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        QTest::mouseMove(window, centre + QPoint(0, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre + QPoint(0, 60));
    }

    // Chooses the file of that name in the Open panel's file list.
    bool chooseFile(const QString &name)
    {
        auto *files = form.control<QListWidget>("File1");
        const auto found = files->findItems(name, Qt::MatchExactly);
        if (found.size() != 1)
            return false;
        clickEntry("File1", files->row(found.first()));
        return files->currentItem() == found.first();
    }

    // The name of the control that has the keyboard focus, "window" for the
    // window itself, "none" when nothing of this window has it.
    QString focus() const
    {
        const QWidget *f = QApplication::focusWidget();
        return f == &form ? QStringLiteral("window") : f && form.isAncestorOf(f) ? f->objectName() : "none";
    }

    // Where the focus is after each of count strokes of Tab, or of Shift+Tab.
    QStringList tabRound(int count, bool forward)
    {
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            if (forward)
                press(Qt::Key_Tab);
            else
                press(Qt::Key_Backtab, Qt::ShiftModifier);
            visited << focus();
        }
        return visited;
    }

    // Whether the focus is on one of the controls named, or inside one.
    bool focusIn(const QStringList &names) const
    {
        const QWidget *f = QApplication::focusWidget();
        for (const QString &name : names) {
            const QWidget *w = form.control(name.toLatin1().constData());
            if (f && (f == w || w->isAncestorOf(f)))
                return true;
        }
        return false;
    }

    // The values() of the controls named and of those inside them.
    QMap<QString, QString> valuesIn(const QStringList &names) const
    {
        QMap<QString, QString> all = values(), in;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const QWidget *control = form.findChild<QWidget *>(it.key());
            for (const QString &name : names) {
                const QWidget *w = form.control(name.toLatin1().constData());
                if (control && (control == w || w->isAncestorOf(control)))
                    in[it.key()] = it.value();
            }
        }
        return in;
    }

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

// The values that differ, each with its value before and after.
QStringList changedValues(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList found;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            found << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(it.key(), before.value(it.key()), it.value());
    return found;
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

// A control that can have the keyboard focus, the steps after switching on
// that show it, and the tabs of its own section that hide it.
struct Focusable
{
    const char *label;
    const char *control;
    QStringList steps;
    QStringList ownTabs;
};

const Focusable Focusables[] = {
    {"Notes text", "Text1", {"Notes"}, {}},
    {"contact Name", "Text26", {"Assets"}, {"Command16", "Command17"}},
    {"contacts list", "List1", {"Assets"}, {"Command16", "Command17"}},
    {"contacts New Record", "Command23", {"Assets"}, {"Command16", "Command17"}},
    {"vehicle Mods", "Text32", {"Assets", "Command16"}, {"Command15", "Command17"}},
    {"Name", "Text5", {"Stats"}, {"Command2", "Command7", "Command8", "Command3"}},
    {"Skills text", "Text22", {"Stats", "Command2"}, {"Command6", "Command7", "Command8", "Command3"}},
    {"tab Skills", "Command2", {"Stats"}, {}},
    {"Gear text", "Text48", {"Gear"}, {"Command20", "Command18"}},
    {"deck Type", "Text44", {"Gear", "Command18"}, {"Command19", "Command20"}},
    {"tab Deck", "Command18", {"Gear"}, {}},
    {"number of dice", "Text2", {"Roll"}, {}},
    {"Initiative check box", "Check1", {"Roll"}, {}},
    {"Roll button", "Command1", {"Roll"}, {}},
};

// The name of a file, no record, that the Open panel lists in the working
// directory of the test.
const char *const PlainFile = "plain";

// The name of a record file there, and the value that it holds for the
// field shown in a box ("" for a box of no field).
const char *const RecordSheet = "sheet";
QString sheetValue(const QString &box)
{
    for (int field = 0; field < CharacterRecord::FieldCount; ++field)
        if (box == QLatin1String(fieldBoxName(CharacterRecord::Field(field))))
            return QStringLiteral("loaded %1").arg(field);
    return {};
}

} // namespace

class TestGadget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        applyKeltabLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        // The Open panel lists the working directory: one file there, no record.
        QVERIFY(m_workingDir.isValid());
        QFile plain(m_workingDir.filePath(PlainFile));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("no record\r\n");
        plain.close();
        CharacterRecord sheet;
        for (int field = 0; field < CharacterRecord::FieldCount; ++field)
            sheet.fields[field] = sheetValue(fieldBoxName(CharacterRecord::Field(field)));
        QCOMPARE(saveRecordFile(m_workingDir.filePath(RecordSheet), sheet), SaveOutcome::Saved);
        QVERIFY(QDir::setCurrent(m_workingDir.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(QDir::rootPath()); }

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

    // ---- The keyboard reaches only what is shown ----

    // Every operation that hides the control with the focus gives the focus
    // to the window: letters, Space and Enter then change nothing at all.
    void keysReachNoHiddenControl_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("control"); // given the focus by a click; none when the hiding click gives it
        QTest::addColumn<QStringList>("hide");
        QTest::addColumn<QString>("focus"); // afterwards
        for (const Focusable &f : Focusables) {
            const int own = sectionNumber(f.steps.first());
            // A tab button takes the focus from the panel it hides, as it is
            // clicked: it stays shown, and a key on it presses it again,
            // which changes nothing.
            const auto row = [&](const QString &how, const QStringList &hide) {
                QTest::addRow("%s, %s", f.label, qPrintable(how))
                    << f.steps << QString(f.control) << hide
                    << (tabNamedOrNull(hide.last()) ? hide.last() : QStringLiteral("window"));
            };
            row("switched off", {"Power"});
            row("switched off and on", {"Power", "Power"});
            row("Main", {"Main"});
            row("Main twice", {"Main", "Main"});
            for (int s = 1; s <= 5; ++s)
                if (s != own)
                    row(Sections[s].name, {Sections[s].name});
            for (const QString &tab : f.ownTabs)
                row(tab, {tab});
        }
        QTest::newRow("Open panel Cancel") << QStringList{"Open"} << QString() << QStringList{"Cancel"} << "window";
        QTest::newRow("Open panel Cancel over Stats")
            << QStringList{"Stats", "Open"} << QString() << QStringList{"Cancel"} << "window";
        QTest::newRow("Open panel Open over Stats")
            << QStringList{"Stats", "Open"} << QString() << QStringList{PlainFile, "Command21"} << "window";
    }

    void keysReachNoHiddenControl()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, control);
        QFETCH(QStringList, hide);
        QFETCH(QString, focus);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        if (control == "List1") {
            // Two contacts, the first named "Bo": a "b" typed into the list
            // would choose it and fill the detail fields.
            QCOMPARE(g.run({"Command23", "Command23"}), QString());
            g.clickEntry("List1", 0);
            g.clickOn("Text26");
            g.type("Bo");
            QCOMPARE(g.run({"Command4"}), QString());
            g.clickEntry("List1", 1);
            QCOMPARE(g.form.control<ListBox>("List1")->selectedIndex(), 1);
        } else if (!control.isEmpty()) {
            g.clickOn(control.toLatin1().constData());
        }
        if (!control.isEmpty())
            QCOMPARE(g.focus(), control);

        for (const QString &step : hide) {
            if (step == PlainFile) {
                QVERIFY(g.chooseFile(step));
            } else {
                QCOMPARE(g.run({step}), QString());
            }
        }
        if (!control.isEmpty())
            QVERIFY(!g.shown(control.toLatin1().constData()));
        QCOMPARE(g.focus(), focus);
        const Snapshot before = g.snapshot();
        const QMap<QString, QString> values = g.values();
        const QStringList messages = g.dialogs.messages;

        g.type("bxz");
        g.press(Qt::Key_Space);
        g.press(Qt::Key_Return);
        g.press(Qt::Key_Enter, Qt::KeypadModifier);
        g.press(Qt::Key_Backspace);

        QCOMPARE(changed(before, g.snapshot()), QStringList());
        QCOMPARE(changedValues(values, g.values()), QStringList());
        QCOMPARE(g.dialogs.messages, messages);
        QCOMPARE(g.focus(), focus);
    }

    // Tab and Shift+Tab go through shown controls only; with none shown,
    // they leave the focus on the window.
    void tabMovesThroughShownControlsOnly_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("reached"); // some of the controls Tab must reach
        QTest::newRow("switched off from the Name") << QStringList{"Stats", "Text5", "Power"} << QStringList{};
        QTest::newRow("switched off from tab Skills") << QStringList{"Stats", "Command2", "Power"} << QStringList{};
        QTest::newRow("switched off and on") << QStringList{"Stats", "Text5", "Power", "Power"} << QStringList{};
        QTest::newRow("Main from the Notes text") << QStringList{"Notes", "Text1", "Main"} << QStringList{};
        QTest::newRow("Stats from the dice") << QStringList{"Roll", "Text2", "Stats"}
                                             << QStringList{"Text5", "Text21", "Command6", "Command3"};
        QTest::newRow("Roll from tab Skills") << QStringList{"Stats", "Command2", "Roll"}
                                              << QStringList{"Text2", "Text4", "Check1", "Command1"};
        QTest::newRow("Assets from tab Deck") << QStringList{"Gear", "Command18", "Assets"}
                                              << QStringList{"Text26", "Text27", "List1", "Command15"};
        QTest::newRow("Deck from the Gear text") << QStringList{"Gear", "Text48", "Command18"}
                                                 << QStringList{"Text44", "Text39", "Command19"};
        QTest::newRow("Open panel, switched off from the Name")
            << QStringList{"Stats", "Text5", "Open", "Power"} << QStringList{"Dir1", "File1", "Command21"};
    }

    void tabMovesThroughShownControlsOnly()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, reached);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run({"Power"}), QString());
        for (const QString &step : steps) {
            // A box is given the focus by a click; any other step is the user's.
            const QByteArray name = step.toLatin1();
            if (step.startsWith("Text")) {
                g.clickOn(name.constData());
                QCOMPARE(g.focus(), step);
            } else {
                QCOMPARE(g.run({step}), QString());
            }
        }
        // The Open panel's file list has the focus from the panel's showing
        // on; else a tab clicked last keeps it; otherwise the window has it.
        QCOMPARE(g.focus(), g.shown("OpenFile")              ? QStringLiteral("File1")
                            : tabNamedOrNull(steps.last()) ? steps.last()
                                                           : QStringLiteral("window"));
        const Snapshot before = g.snapshot();

        const QStringList forward = g.tabRound(40, true);
        const QStringList backward = g.tabRound(40, false);

        for (const QStringList &visited : {forward, backward})
            for (const QString &name : visited)
                QVERIFY2(name == "window" || g.shown(name.toLatin1().constData()),
                         qPrintable(name + " has the focus, hidden"));
        for (const QString &name : reached)
            QVERIFY2(forward.contains(name) && backward.contains(name),
                     qPrintable(name + " not reached: " + forward.join(u' ') + " / " + backward.join(u' ')));
        if (reached.isEmpty()) {
            QCOMPARE(forward, QStringList(40, "window"));
            QCOMPARE(backward, QStringList(40, "window"));
        }
        QCOMPARE(changed(before, g.snapshot()), QStringList());
    }

    // Enter, of either kind, presses the push button that has the focus, as
    // Space does; every push button of the window is one that does.
    void enterPressesAFocusedPushButton_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        const struct
        {
            const char *button;
            QStringList steps;
        } buttons[] = {
            {"Command2", {"Stats"}},    {"Command6", {"Stats", "Command3"}},
            {"Command16", {"Assets"}},  {"Command17", {"Assets"}},
            {"Command20", {"Gear"}},    {"Command19", {"Gear", "Command18"}},
            {"Command23", {"Assets"}},  {"Command4", {"Assets"}},
            {"Command14", {"Assets", "Command16"}}, {"Command11", {"Assets", "Command17"}},
            {"Command1", {"Roll"}},     {"Command22", {"Open"}},
            {"Command21", {"Open"}},
        };
        const struct
        {
            const char *label;
            int key;
        } keys[] = {{"Return", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
        for (const auto &b : buttons)
            for (const auto &k : keys)
                QTest::addRow("%s, %s", b.button, k.label) << b.steps << QString(b.button) << k.key;
    }

    void enterPressesAFocusedPushButton()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(int, key);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        auto *target = g.form.control<QPushButton>(button.toLatin1().constData());
        QSignalSpy clicked(target, &QPushButton::clicked);
        g.focusWithoutClick(button.toLatin1().constData());
        QCOMPARE(g.focus(), button);
        QCOMPARE(clicked.count(), 0);
        const Snapshot before = g.snapshot();
        const QMap<QString, QString> values = g.values();
        const auto dialogs = [&g] { return g.dialogs.messages.size() + g.dialogs.beeps; };
        const auto rows = [&g] { return g.form.ContactCount() + g.form.LifestyleCount() + g.form.VehicleCount(); };
        const auto dialogsBefore = dialogs();
        const int rowsBefore = rows();

        g.press(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QCOMPARE(clicked.count(), 1);
        QVERIFY2(changed(before, g.snapshot()) != QStringList() || g.values() != values || dialogs() != dialogsBefore
                     || rows() != rowsBefore,
                 "the press changed nothing");
    }

    void tabToOpenThenEnter()
    {
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run({"Power", "Stats", "Open", "Main"}), QString());
        for (int i = 0; i < 10 && g.focus() != "Command21"; ++i) {
            g.press(Qt::Key_Tab);
            QVERIFY(g.shown(g.focus().toLatin1().constData()));
        }
        QCOMPARE(g.focus(), "Command21");

        // No file chosen: the Open button only beeps.
        g.press(Qt::Key_Return);
        QCOMPARE(g.dialogs.beeps, 1);
        g.press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(g.dialogs.beeps, 2);
        QVERIFY(g.shown("OpenFile"));
    }

    void everyPushButtonTakesEnter()
    {
        Gadget g;
        const QList<QPushButton *> buttons = g.form.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 23);
        for (QPushButton *button : buttons)
            QVERIFY2(qobject_cast<PushButton *>(button), qPrintable(button->objectName()));
    }

    // ---- Covered controls take no key ----

    // A control behind a panel in front, the Open panel or a section's panel
    // over another of its section, is for the keyboard a hidden one: it loses
    // the focus, and neither keys nor Tab reach it. The Open panel takes the
    // focus to its file list.
    void keysReachNoCoveredControl_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("control"); // given the focus by a click, if any
        QTest::addColumn<QStringList>("cover");
        QTest::addColumn<QString>("focus"); // afterwards
        QTest::addColumn<QStringList>("behind"); // shown, and lying behind the panel in front
        const struct
        {
            const char *label;
            QStringList steps;
            const char *control;
            QStringList behind;
        } underOpen[] = {
            {"Notes text", {"Notes"}, "Text1", {"Text1"}},
            {"contact Name", {"Assets"}, "Text26", {"Contacts"}},
            {"contacts list", {"Assets"}, "List1", {"Contacts"}},
            {"lifestyle Notes", {"Assets", "Command17"}, "Text29", {"LifeStyles"}},
            {"vehicle Mods", {"Assets", "Command16"}, "Text32", {"Vehicles"}},
            {"Name", {"Stats"}, "Text5", {"Character", "Attributes"}},
            {"Reaction", {"Stats"}, "Text21", {"Character", "Attributes"}},
            {"Skills text", {"Stats", "Command2"}, "Text22", {"Skills"}},
            {"Cyber text", {"Stats", "Command3"}, "Text25", {"Cyber"}},
            {"Gear text", {"Gear"}, "Text48", {"Gear"}},
            {"Weapons text", {"Gear", "Command20"}, "Text47", {"Weapons"}},
            {"deck Type", {"Gear", "Command18"}, "Text44", {"Deck"}},
            {"deck Programs", {"Gear", "Command18"}, "Text45", {"Deck"}},
            {"number of dice", {"Roll"}, "Text2", Roll},
            {"Initiative check box", {"Roll"}, "Check1", Roll},
            {"Roll button", {"Roll"}, "Command1", Roll},
        };
        for (const auto &row : underOpen)
            QTest::addRow("%s under the Open panel", row.label)
                << row.steps << QString(row.control) << QStringList{"Open"} << "File1" << row.behind;
        QTest::newRow("Stats chosen behind the Open panel")
            << QStringList{"Open"} << QString() << QStringList{"Stats"} << "File1"
            << QStringList{"Character", "Attributes"};

        // The section's button again: its first panels come back behind the
        // one in front, which keeps the focus where it was.
        const struct
        {
            const char *tab;
            const char *box;
            QStringList behind;
        } inFront[] = {
            {"Command2", "Text22", {"Character", "Attributes"}},
            {"Command7", "Text23", {"Character", "Attributes"}},
            {"Command8", "Text24", {"Character", "Attributes"}},
            {"Command3", "Text25", {"Character", "Attributes"}},
            {"Command16", "Text34", {"Contacts"}},
            {"Command17", "Text31", {"Contacts"}},
        };
        for (const auto &row : inFront) {
            const char *section = Sections[tabNamed(row.tab).section].name;
            const QStringList steps{section, row.tab};
            for (const char *control : {row.box, row.tab})
                QTest::addRow("%s again behind %s, from %s", section, row.tab, control)
                    << steps << QString(control) << QStringList{section} << control << row.behind;
            // The Open panel came while the window had the focus, and gives
            // it back when put away.
            QTest::addRow("%s again behind %s, from the window", section, row.tab)
                << QStringList{"Open", section, row.tab, "Cancel"} << QString() << QStringList{section} << "window"
                << row.behind;
        }
        // Gear's own panel comes in front of the tab's: the tab's box is covered.
        QTest::newRow("Gear again over Weapons")
            << QStringList{"Gear", "Command20"} << "Text47" << QStringList{"Gear"} << "window" << QStringList{"Weapons"};
        QTest::newRow("Gear again over Deck")
            << QStringList{"Gear", "Command18"} << "Text44" << QStringList{"Gear"} << "window" << QStringList{"Deck"};
    }

    void keysReachNoCoveredControl()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, control);
        QFETCH(QStringList, cover);
        QFETCH(QString, focus);
        QFETCH(QStringList, behind);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        if (!control.isEmpty()) {
            g.clickOn(control.toLatin1().constData());
            QCOMPARE(g.focus(), control);
        }

        QCOMPARE(g.run(cover), QString());

        QCOMPARE(g.focus(), focus);
        for (const QString &name : behind)
            QVERIFY2(g.shown(name.toLatin1().constData()), qPrintable(name + " is not shown"));
        const QMap<QString, QString> values = g.valuesIn(behind);
        const QStringList messages = g.dialogs.messages;
        // Letters, Space and Enter; then Tab and Shift+Tab, each followed by
        // a letter, far enough round to pass what lies behind either way.
        QList<std::function<void()>> keys = {[&] { g.type("bxz"); }, [&] { g.press(Qt::Key_Space); },
                                             [&] { g.press(Qt::Key_Return); }};
        for (int i = 0; i < 4; ++i)
            keys << [&] { g.press(Qt::Key_Tab); } << [&] { g.type("q"); };
        for (int i = 0; i < 8; ++i)
            keys << [&] { g.press(Qt::Key_Backtab, Qt::ShiftModifier); } << [&] { g.type("w"); };
        for (const auto &key : keys) {
            key();
            QVERIFY2(!g.focusIn(behind), qPrintable(g.focus() + " behind the panel in front has the focus"));
        }

        QCOMPARE(changedValues(values, g.valuesIn(behind)), QStringList());
        QCOMPARE(g.dialogs.messages, messages);
    }

    // While the Open panel is shown, Tab and Shift+Tab go round its own
    // controls, whatever else the screen shows.
    void openPanelHoldsTab_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("main screen") << QStringList{};
        QTest::newRow("switched off") << QStringList{"Open", "Power"};
        for (int s = 1; s <= 5; ++s)
            QTest::addRow("%s", Sections[s].name) << QStringList{Sections[s].name};
        QTest::newRow("Stats, from tab Skills") << QStringList{"Stats", "Command2"};
        QTest::newRow("Assets, from tab Lifestyles") << QStringList{"Assets", "Command17"};
        QTest::newRow("Stats chosen with the panel shown") << QStringList{"Open", "Stats"};
    }

    void openPanelHoldsTab()
    {
        QFETCH(QStringList, steps);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        if (!g.shown("OpenFile"))
            QCOMPARE(g.run({"Open"}), QString());
        QCOMPARE(g.focus(), "File1");

        QCOMPARE(g.tabRound(6, true), (QStringList{"Drive1", "Command21", "Command22", "Dir1", "File1", "Drive1"}));
        QCOMPARE(g.tabRound(6, false), (QStringList{"File1", "Dir1", "Command22", "Command21", "Drive1", "File1"}));

        // Cancel: the panel holds the keys no more, and gives the focus back
        // to the tab button that had it, or else to the window.
        QCOMPARE(g.run({"Cancel"}), QString());
        QCOMPARE(g.focus(), tabNamedOrNull(steps.value(steps.size() - 1)) ? steps.last() : QStringLiteral("window"));
        g.press(Qt::Key_Tab);
        QVERIFY(!g.focusIn({"OpenFile"}));
    }

    // ---- The arrow keys move the focus as Tab does ----

    // A push button with the focus moves it on with the arrow keys. Behind a
    // panel in front, the Open panel or a section's panel over another of its
    // section, no box takes the focus or a letter that way, and while the
    // Open panel is shown the focus stays on it.
    void arrowKeysReachNoCoveredControl_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button"); // given the focus without a click
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("behind"); // shown, and lying behind the panel in front
        const struct
        {
            const char *key;
            int code;
        } keys[] = {{"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}};
        const auto rows = [&](const QString &where, const QStringList &steps, const QStringList &buttons,
                              const QStringList &behind) {
            for (const QString &button : buttons)
                for (const auto &k : keys)
                    QTest::addRow("%s, %s, %s", qPrintable(where), qPrintable(button), k.key)
                        << steps << button << k.code << behind;
        };
        const auto tabsOf = [](int section) {
            QStringList buttons;
            for (const Tab &tab : Tabs)
                if (tab.section == section)
                    buttons << tab.button;
            return buttons;
        };
        for (int s = 1; s <= 5; ++s) {
            QStringList behind;
            for (const QString &name : Sections[s].first)
                if (!tabNamedOrNull(name))
                    behind << name;
            rows(QStringLiteral("Open panel over %1").arg(Sections[s].name), {Sections[s].name, "Open"},
                 QStringList{"Command21", "Command22"} + tabsOf(s), behind);
        }
        rows("Stats again behind Skills", {"Stats", "Command2", "Stats"}, tabsOf(3), {"Character", "Attributes"});
        rows("Gear again behind Weapons", {"Gear", "Command20", "Gear"}, tabsOf(4), {"Weapons"});
        rows("Assets again behind Vehicles", {"Assets", "Command16", "Assets"},
             tabsOf(2) + QStringList{"Command12", "Command14", "Command13"}, {"Contacts"});
    }

    void arrowKeysReachNoCoveredControl()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QStringList, behind);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        g.focusWithoutClick(button.toLatin1().constData());
        QCOMPARE(g.focus(), button);
        for (const QString &name : behind)
            QVERIFY2(g.shown(name.toLatin1().constData()), qPrintable(name + " is not shown"));
        const bool held = g.shown("OpenFile");
        const QMap<QString, QString> values = g.valuesIn(behind);
        const QStringList messages = g.dialogs.messages;

        // What is wrong with where the focus is, if anything.
        const auto misplaced = [&]() -> QString {
            const QString focus = g.focus();
            if (g.focusIn(behind))
                return focus + " behind the panel in front has the focus";
            const QWidget *control = focus == "window" ? nullptr : g.form.control(focus.toLatin1().constData());
            if (control && (!control->isVisible() || isCovered(*control)))
                return focus + " cannot be seen and has the focus";
            if (held && !g.focusIn({"OpenFile"}))
                return focus + " outside the Open panel has the focus";
            return {};
        };
        for (int i = 0; i < 6; ++i) {
            g.press(Qt::Key(key));
            QVERIFY2(misplaced().isEmpty(), qPrintable(misplaced() + ", after the arrow key"));
            g.type("q");
            QVERIFY2(misplaced().isEmpty(), qPrintable(misplaced() + ", after a letter"));
        }

        QCOMPARE(changedValues(values, g.valuesIn(behind)), QStringList());
        QCOMPARE(g.dialogs.messages, messages);
        QCOMPARE(g.shown("OpenFile"), held);
    }

    // Between controls that can be seen, the arrow keys on a push button go
    // on moving the focus: Right and Down to the next one, Left and Up back.
    void arrowKeysMoveBetweenShownControls_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("Attributes, Right") << QStringList{"Stats"} << "Command6" << int(Qt::Key_Right) << "Command2";
        QTest::newRow("Skills, Left") << QStringList{"Stats"} << "Command2" << int(Qt::Key_Left) << "Command6";
        QTest::newRow("Spells, Down") << QStringList{"Stats"} << "Command7" << int(Qt::Key_Down) << "Command8";
        QTest::newRow("Adept, Up") << QStringList{"Stats"} << "Command8" << int(Qt::Key_Up) << "Command7";
        QTest::newRow("Gear, Right") << QStringList{"Gear"} << "Command19" << int(Qt::Key_Right) << "Command20";
        QTest::newRow("Deck, Left") << QStringList{"Gear"} << "Command18" << int(Qt::Key_Left) << "Command20";
        QTest::newRow("Contacts, Right") << QStringList{"Assets"} << "Command15" << int(Qt::Key_Right) << "Command16";
        QTest::newRow("contacts New Record, Right")
            << QStringList{"Assets"} << "Command23" << int(Qt::Key_Right) << "Command5";
        QTest::newRow("contacts New Record, Left")
            << QStringList{"Assets"} << "Command23" << int(Qt::Key_Left) << "Command4";
        QTest::newRow("Open panel, Open, Right") << QStringList{"Open"} << "Command21" << int(Qt::Key_Right) << "Command22";
        QTest::newRow("Open panel, Cancel, Left") << QStringList{"Open"} << "Command22" << int(Qt::Key_Left) << "Command21";
        QTest::newRow("Open panel, Cancel, Right, round the panel")
            << QStringList{"Stats", "Open"} << "Command22" << int(Qt::Key_Right) << "Dir1";
        // Behind Skills in front, the Stats panels are passed over either way.
        QTest::newRow("Stats again behind Skills, Cyber, Right")
            << QStringList{"Stats", "Command2", "Stats"} << "Command3" << int(Qt::Key_Right) << "Text22";
        QTest::newRow("Stats again behind Skills, Attributes, Left")
            << QStringList{"Stats", "Command2", "Stats"} << "Command6" << int(Qt::Key_Left) << "Text22";
    }

    void arrowKeysMoveBetweenShownControls()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, after);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        g.focusWithoutClick(button.toLatin1().constData());
        QCOMPARE(g.focus(), button);
        const Snapshot before = g.snapshot();

        g.press(Qt::Key(key));

        QCOMPARE(g.focus(), after);
        QCOMPARE(changed(before, g.snapshot()), QStringList());
    }

    // ---- The focus comes back after the Open panel ----

    // Cancel, or Open, gives the focus back to the box that had it when the
    // panel came, and typing goes on there: after Open, after the box's
    // loaded value. A box that is hidden or covered by then, or no box at
    // all, leaves the focus with the window, and keys change nothing.
    void focusComesBackAfterTheOpenPanel_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("box"); // given the focus by a click, and "ab" typed; none: the window
        QTest::addColumn<QStringList>("meanwhile"); // while the panel is shown
        QTest::addColumn<QString>("file"); // opened; none: Cancel
        QTest::addColumn<bool>("back"); // whether the box has the focus again
        const struct
        {
            const char *label;
            QStringList steps;
            const char *box;
        } boxes[] = {
            {"Notes text", {"Notes"}, "Text1"},
            {"contact Name", {"Assets"}, "Text26"},
            {"lifestyle Notes", {"Assets", "Command17"}, "Text29"},
            {"Name", {"Stats"}, "Text5"},
            {"Reaction", {"Stats"}, "Text21"},
            {"Skills text", {"Stats", "Command2"}, "Text22"},
            {"Gear text", {"Gear"}, "Text48"},
            {"Weapons text", {"Gear", "Command20"}, "Text47"},
            {"deck Type", {"Gear", "Command18"}, "Text44"},
            {"number of dice", {"Roll"}, "Text2"},
        };
        for (const auto &b : boxes) {
            QTest::addRow("%s, Cancel", b.label) << b.steps << QString(b.box) << QStringList{} << QString() << true;
            QTest::addRow("%s, Open", b.label) << b.steps << QString(b.box) << QStringList{} << QString(RecordSheet)
                                               << true;
        }
        QTest::newRow("Name, Open of a file that is no record")
            << QStringList{"Stats"} << "Text5" << QStringList{} << QString(PlainFile) << true;
        // A tab or a section chosen behind the panel; a tab button clicked
        // takes the focus, which the panel's own button takes next.
        QTest::newRow("Name, Skills chosen, Cancel")
            << QStringList{"Stats"} << "Text5" << QStringList{"Command2"} << QString() << false;
        QTest::newRow("Name, Skills chosen, Open")
            << QStringList{"Stats"} << "Text5" << QStringList{"Command2"} << QString(RecordSheet) << false;
        QTest::newRow("Name, Notes chosen, Cancel")
            << QStringList{"Stats"} << "Text5" << QStringList{"Notes"} << QString() << false;
        QTest::newRow("Name, switched off, Cancel")
            << QStringList{"Stats"} << "Text5" << QStringList{"Power"} << QString() << false;
        QTest::newRow("Weapons text, Gear again in front, Cancel")
            << QStringList{"Gear", "Command20"} << "Text47" << QStringList{"Gear"} << QString() << false;
        QTest::newRow("Weapons text, Gear again in front, Open")
            << QStringList{"Gear", "Command20"} << "Text47" << QStringList{"Gear"} << QString(RecordSheet) << false;
        QTest::newRow("Skills text, Stats again behind, Open")
            << QStringList{"Stats", "Command2"} << "Text22" << QStringList{"Stats"} << QString(RecordSheet) << true;
        QTest::newRow("the window, Cancel") << QStringList{"Stats"} << QString() << QStringList{} << QString() << false;
        QTest::newRow("the window, Open")
            << QStringList{"Stats"} << QString() << QStringList{} << QString(RecordSheet) << false;
    }

    void focusComesBackAfterTheOpenPanel()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, box);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, file);
        QFETCH(bool, back);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        const QByteArray name = box.toLatin1();
        if (!box.isEmpty()) {
            g.clickOn(name.constData());
            g.type("ab");
            QCOMPARE(boxText(g.form.control(name.constData())), "ab");
        }
        QCOMPARE(g.run({"Open"}), QString());
        QCOMPARE(g.focus(), "File1");
        QCOMPARE(g.run(meanwhile), QString());

        if (file.isEmpty()) {
            QCOMPARE(g.run({"Cancel"}), QString());
        } else {
            QVERIFY(g.chooseFile(file));
            QCOMPARE(g.run({"Command21"}), QString());
        }

        QVERIFY(!g.shown("OpenFile"));
        QCOMPARE(g.focus(), back ? box : QStringLiteral("window"));
        const QMap<QString, QString> values = g.values();
        g.type("xy");
        if (back) {
            const QString loaded = file == RecordSheet ? sheetValue(box) : QString();
            QCOMPARE(boxText(g.form.control(name.constData())), (loaded.isEmpty() ? "ab" : loaded) + "xy");
        } else {
            QCOMPARE(changedValues(values, g.values()), QStringList());
        }
    }

    // ---- Tab leaves a multi-line box ----

    // Every multi-line box of the window, with the steps that show it.
    static QList<std::pair<QString, QStringList>> multiLineBoxes()
    {
        Gadget g;
        QList<std::pair<QString, QStringList>> boxes;
        for (const MultiLineBox *box : g.form.findChildren<MultiLineBox *>()) {
            QStringList steps;
            if (box->parentWidget() == &g.form) {
                steps = QStringList{"Notes"};
            } else {
                for (const Tab &tab : Tabs)
                    if (tab.shows.contains(box->parentWidget()->objectName()))
                        steps = QStringList{Sections[tab.section].name, tab.button};
            }
            boxes.append({box->objectName(), steps});
        }
        return boxes;
    }

    // Tab and Shift+Tab move the focus out and type nothing; a tab that the
    // text held already stays.
    void tabLeavesEveryMultiLineBox_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        for (const auto &[box, steps] : multiLineBoxes())
            for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)})
                QTest::addRow("%s, %s", qPrintable(box), key == Qt::Key_Tab ? "Tab" : "Shift+Tab")
                    << steps << box << key;
    }

    void tabLeavesEveryMultiLineBox()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, box);
        QFETCH(int, key);
        QVERIFY2(!steps.isEmpty(), qPrintable(box + ": no steps known to show it"));
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        QWidget *control = g.form.control(box.toLatin1().constData());
        const QString loaded = QStringLiteral("a\tb\nc");
        setBoxText(control, loaded);
        g.clickOn(box.toLatin1().constData());
        QCOMPARE(g.focus(), box);

        g.press(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

        // The Notes text is the one control of its section: there Tab has
        // nowhere else to go.
        if (box == "Text1")
            QCOMPARE(g.focus(), box);
        else
            QVERIFY(g.focus() != box);
        QVERIFY2(g.shown(g.focus().toLatin1().constData()), qPrintable(g.focus()));
        QCOMPARE(boxText(control), loaded);
    }

    // ---- Lists answer the left button only ----

    // A right or a middle click, or double-click, on an entry of a list
    // chooses nothing, opens nothing and changes no box; the left button
    // chooses the entry.
    void listsAnswerTheLeftButtonOnly_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("newRecord"); // for a table: its New Record button
        QTest::addColumn<QString>("detail");    // and a detail box
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("doubleClick");
        const struct
        {
            QStringList steps;
            const char *list, *newRecord, *detail;
        } lists[] = {
            {{"Assets"}, "List1", "Command23", "Text26"},
            {{"Assets", "Command17"}, "List2", "Command9", "Text29"},
            {{"Assets", "Command16"}, "List3", "Command14", "Text32"},
            {{"Open"}, "Dir1", "", ""},
            {{"Open"}, "File1", "", ""},
        };
        const std::pair<const char *, Qt::MouseButton> buttons[] = {{"right", Qt::RightButton},
                                                                    {"middle", Qt::MiddleButton}};
        for (const auto &l : lists)
            for (const auto &[label, button] : buttons)
                for (const bool twice : {false, true})
                    QTest::addRow("%s, %s %s", l.list, label, twice ? "double-click" : "click")
                        << l.steps << QString(l.list) << QString(l.newRecord) << QString(l.detail) << button << twice;
    }

    void listsAnswerTheLeftButtonOnly()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, list);
        QFETCH(QString, newRecord);
        QFETCH(QString, detail);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, doubleClick);
        Gadget g;
        QVERIFY(g.active());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        auto *box = g.form.control<QListWidget>(list.toLatin1().constData());
        if (!newRecord.isEmpty()) {
            // Two rows, the first chosen, and a text typed but not saved:
            // choosing an entry would load the row over it.
            QCOMPARE(g.run({newRecord, newRecord}), QString());
            g.clickEntry(list.toLatin1().constData(), 0);
            g.clickOn(detail.toLatin1().constData());
            g.type("typed");
        }
        const auto selection = [box] {
            QStringList rows;
            for (const QListWidgetItem *item : box->selectedItems())
                rows << QString::number(box->row(item));
            return rows.join(u' ');
        };
        const QString selectedBefore = selection();
        const QString dirBefore = g.form.control<QListWidget>("Dir1")->item(0)->text();
        const Snapshot before = g.snapshot();
        const QMap<QString, QString> values = g.values();
        // On every entry but the last, the chosen one among them.
        const int entries = qMin(box->count(), 4);
        QVERIFY(entries >= 1);

        for (int i = 0; i < entries; ++i) {
            box->scrollToItem(box->item(i));
            const QPoint at = box->viewport()->mapTo(&g.form, box->visualItemRect(box->item(i)).center());
            if (doubleClick)
                QTest::mouseDClick(g.form.windowHandle(), button, {}, at);
            else
                QTest::mouseClick(g.form.windowHandle(), button, {}, at);
            QCOMPARE(selection(), selectedBefore);
        }

        QCOMPARE(changedValues(values, g.values()), QStringList());
        QCOMPARE(changed(before, g.snapshot()), QStringList());
        QCOMPARE(g.form.control<QListWidget>("Dir1")->item(0)->text(), dirBefore);
        if (!detail.isEmpty())
            QCOMPARE(boxText(g.form.control(detail.toLatin1().constData())), "typed");

        // The left button chooses.
        const int other = box->count() - 1;
        g.clickEntry(list.toLatin1().constData(), other);
        QCOMPARE(selection(), QString::number(other));
    }

    // ---- Section buttons answer the left button only ----

    void sectionButtonsAnswerTheLeftButtonOnly_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("section");
        QTest::addColumn<Qt::MouseButton>("button");
        const std::pair<const char *, Qt::MouseButton> buttons[] = {{"right", Qt::RightButton},
                                                                    {"middle", Qt::MiddleButton}};
        for (int s = 1; s <= 5; ++s)
            for (const auto &[label, button] : buttons) {
                QTest::addRow("%s, %s, main screen", Sections[s].name, label) << QStringList{} << s << button;
                const int other = s == 3 ? 2 : 3;
                QTest::addRow("%s, %s, from %s", Sections[s].name, label, Sections[other].name)
                    << QStringList{Sections[other].name} << s << button;
            }
    }

    void sectionButtonsAnswerTheLeftButtonOnly()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, section);
        QFETCH(Qt::MouseButton, button);
        Gadget g;
        QVERIFY(g.exposed());
        QCOMPARE(g.run(QStringList{"Power"} + steps), QString());
        ImageControl *sectionButton = g.image(Sections[section].button);
        const QPoint centre = sectionButton->geometry().center();
        // The pointer is on the button first, so that only the click is left to tell.
        g.pointAt(centre);
        const Snapshot before = g.snapshot();
        QSignalSpy downs(sectionButton, &ImageControl::mouseDown);
        QSignalSpy ups(sectionButton, &ImageControl::mouseUp);

        QTest::mouseClick(g.form.windowHandle(), button, {}, centre);

        QCOMPARE(downs.count(), 1);
        QCOMPARE(ups.count(), 1);
        QCOMPARE(changed(before, g.snapshot()), QStringList());

        // The left button chooses it.
        QTest::mouseClick(g.form.windowHandle(), Qt::LeftButton, {}, centre);
        QCOMPARE(g.form.CurrentSection, section);
        QCOMPARE(g.visibleContent(section), sorted(Sections[section].first));
    }

private:
    QTemporaryDir m_workingDir;
};

QTEST_MAIN(TestGadget)
#include "tst_gadget.moc"
