// Every control of the window as the user first gets it: kind, place and size,
// caption, colours and state at start, and the order in which the controls
// lie over each other. The expected figures are written out here in twips,
// as laid out, and compared in pixels (15 twips to the pixel).

#include "controls/Frame.h"
#include "controls/ImageControl.h"
#include "controls/Placement.h"
#include "controls/TextBoxes.h"
#include "shell/Form1.h"
#include "shell/Look.h"
#include "shell/SkinArt.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Picks what controls() checks about a row's palette. None checks nothing. WhiteOnBlack wants a
// black background and white text, plus a filled background unless the control is a scroll area.
// Standard wants the same colours as QApplication::palette() for the control's two roles.
enum class Colours { None, WhiteOnBlack, Standard };

// Twips to pixels; every figure of the layout is a whole number of pixels.
QRect pixels(int left, int top, int width, int height)
{
    // Every figure must divide by 15, so the integer division below loses nothing. A figure such
    // as 350 trips the assertion, but only in builds where Q_ASSERT_X is compiled in.
    for (int figure : {left, top, width, height})
        Q_ASSERT_X(figure % 15 == 0, "pixels", "figure not a multiple of 15");
    // Each figure is divided by 15 on its own, so pixels(60, 315, 4875, 6750) gives QRect(4, 21,
    // 325, 450).
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// One expected control as the helper lambdas in controls_data() fill it. The rectangle stays in
// twips here and is turned into pixels only in controls().
struct Row
{
    // The exact class name that the control's metaObject reports, for example "LineBox". A
    // subclass would not match.
    const char *kind;
    // objectName of the control's direct parent widget, either the window or one of its frames.
    const char *parent;
    // Position and size in twips, relative to the parent named above.
    QRect twips;
    // Text expected from captionOf(). It is empty for kinds that have no caption, such as images
    // and boxes.
    const char *caption;
    // Which of the three palette checks controls() runs for this row.
    Colours colours;
    // Compared with isHidden(), so this is the control's own hidden state. The form is never shown
    // in these tests.
    bool hidden;
    // Compared with isEnabled(), which also turns false when a parent is disabled.
    bool enabled;
    // Expected box text. It is compared only for LineBox and MultiLineBox rows and is empty for
    // all but two of them.
    const char *text;
};

// Picks the caption by the first kind that matches: label, then Frame, then any QAbstractButton,
// so check boxes come out through text(). Every other kind gives an empty string, which the rows
// for those kinds expect.
QString captionOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *frame = qobject_cast<Frame *>(w))
        return frame->caption();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return {};
}

// The roles a control is drawn with: its background and its text.
std::pair<QPalette::ColorRole, QPalette::ColorRole> colourRoles(const QWidget *w)
{
    // Scroll areas and line edits paint on Base with Text. Push buttons use Button and ButtonText.
    // Everything else, including check boxes, labels and frames, uses Window and WindowText.
    // controls() reads the palette under whichever pair this returns.
    if (qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w))
        return {QPalette::Base, QPalette::Text};
    if (qobject_cast<const QPushButton *>(w))
        return {QPalette::Button, QPalette::ButtonText};
    return {QPalette::Window, QPalette::WindowText};
}

// Keeps only widget children, in the order QObject::children() gives them. For sibling widgets Qt
// keeps that list in stacking order, bottom first, and raise() and lower() reorder it.
QStringList directChildNames(const QWidget *parent)
{
    QStringList names;
    for (QObject *child : parent->children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace

// Lets Colours serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Colours)

class TestFormLayout : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other slot. The palette, font and style checks later in the file
    // compare against what this applies to the running application.
    void initTestCase() { applyKeltabLook(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // Checks the window's own properties and the starting values of the form's public state
    // fields.
    void window()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("KELTAB"));
        QVERIFY(form.isWindow());
        QCOMPARE(form.windowType(), Qt::Tool);
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Laid out 4890 wide; the load narrows it to the picture's 4875.
        QCOMPARE(form.geometry(), pixels(60, 315, 4875, 6750));
        QCOMPARE(form.palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!form.windowIcon().isNull());

        // ScreenToggle is the only one of these fields that starts at 1. Every other one listed
        // starts at 0.
        QCOMPARE(form.ScreenToggle, 1);
        QCOMPARE(form.PowerOn, 0);
        QCOMPARE(form.CurrentSection, 0);
        QCOMPARE(form.Dragging, 0);
        QCOMPARE(form.DragStartX, 0);
        QCOMPARE(form.DragStartY, 0);
        QCOMPARE(form.WindowLeft, 0);
        QCOMPARE(form.WindowTop, 0);
    }

    // Hides every direct child, so the grab shows only the window's own painting. That painting
    // must match the background picture pixel for pixel, and 325 by 450 is exactly the window's
    // 4875 by 6750 twips divided by 15.
    void backgroundFillsTheWindow()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        for (QWidget *child : form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        // initResources() is called first so that SkinArt::Background can be loaded here, as well
        // as inside the form.
        SkinArt::initResources();
        // Both images are turned into RGB32, so the comparison is made in one format and covers
        // pixels only.
        const QImage picture = QImage(SkinArt::Background).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(325, 450));
        QCOMPARE(form.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    }

    // Gives one row per control, tagged with its objectName. controls() looks the control up by
    // that tag.
    void controls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Colours>("colours");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");

        // Pushes the values in the same order as the addColumn calls above. Swapping two pushes
        // would feed QFETCH the wrong column.
        const auto add = [](const char *name, const Row &r) {
            QTest::newRow(name) << QString::fromLatin1(r.kind) << QString::fromLatin1(r.parent) << r.twips
                                << QString::fromLatin1(r.caption) << r.colours << r.hidden << r.enabled
                                << QString::fromLatin1(r.text);
        };
        // Short names so the rows below fit on one line each.
        constexpr auto WoB = Colours::WhiteOnBlack;
        constexpr auto Std = Colours::Standard;
        constexpr auto Non = Colours::None;
        // An image row on the window with no caption and no palette check. It is visible and
        // enabled unless the row says otherwise.
        const auto img = [&](const char *name, int l, int t, int w, int h, bool hidden = false, bool enabled = true) {
            add(name, {"ImageControl", "Form1", QRect(l, t, w, h), "", Non, hidden, enabled, ""});
        };
        // Labels are always enabled and white on black. The parent is given per row, because
        // labels sit both in frames and on the window.
        const auto label = [&](const char *name, const char *parent, const char *caption, int l, int t, int w, int h,
                               bool hidden = false) {
            add(name, {"QLabel", parent, QRect(l, t, w, h), caption, WoB, hidden, true, ""});
        };
        // A LineBox with the application's colours. Its text defaults to empty; Text42 and Text35
        // pass a single space instead.
        const auto line = [&](const char *name, const char *parent, int l, int t, int w, int h, bool hidden = false,
                              const char *text = "") {
            add(name, {"LineBox", parent, QRect(l, t, w, h), "", Std, hidden, true, text});
        };
        // The colours are given per row. The boxes that fill a whole frame, and Text1, are white
        // on black, while the note boxes in the record frames use the standard palette.
        const auto multi = [&](const char *name, const char *parent, int l, int t, int w, int h, Colours colours,
                               bool hidden = false) {
            add(name, {"MultiLineBox", parent, QRect(l, t, w, h), "", colours, hidden, true, ""});
        };
        // List boxes are never hidden or disabled at start and keep the standard palette.
        const auto list = [&](const char *name, const char *parent, int l, int t, int w, int h) {
            add(name, {"ListBox", parent, QRect(l, t, w, h), "", Std, false, true, ""});
        };
        // Buttons use the standard palette. Every button row on the window passes true for hidden,
        // while the Save, New Record and Delete rows inside frames stay visible.
        const auto button = [&](const char *name, const char *parent, const char *caption, int l, int t, int w, int h,
                                bool hidden = false) {
            add(name, {"PushButton", parent, QRect(l, t, w, h), caption, Std, hidden, true, ""});
        };
        // Every frame sits on the window and starts hidden. Its palette is not checked.
        const auto frame = [&](const char *name, const char *caption, int l, int t, int w, int h) {
            add(name, {"Frame", "Form1", QRect(l, t, w, h), caption, Non, true, true, ""});
        };

        // The screen.
        add("Shape1", {"QWidget", "Form1", QRect(435, 330, 4020, 5655), "", Non, false, true, ""});
        // The screen picture. Image11 and Image12 below share one rectangle and both start hidden.
        img("Image5", 435, 360, 4020, 5655);
        img("Image11", 435, 675, 4005, 4575, true);
        img("Image12", 435, 675, 4005, 4575, true);
        // The small buttons and their picture stores.
        img("Image1", 390, 6195, 345, 345);
        img("Image2", 1725, 6195, 345, 345);
        img("Image3", 3105, 6195, 345, 345);
        // Bup and BDN sit at y 6840, below the 6750-twip height of the window.
        // storesLieBelowTheWindow relies on this.
        img("Bup", 525, 6840, 345, 345);
        img("BDN", 45, 6840, 345, 345);
        // The section buttons, disabled, and their picture stores.
        img("Image6", 510, 5295, 765, 705, false, false);
        // Each section button is 765 by 705 twips, which is 51 by 47 pixels, the same size as its
        // picture in pictures_data().
        img("Image7", 1260, 5295, 765, 705, false, false);
        img("Image8", 2025, 5295, 765, 705, false, false);
        img("Image9", 2790, 5295, 765, 705, false, false);
        img("Image10", 3555, 5295, 765, 705, false, false);
        // The stores start at y 7230, below the window like Bup and BDN. Each one is 765 wide, and
        // their x offsets step by 795 twips.
        img("NotesOff", 75, 7230, 765, 705);
        img("NotesOver", 870, 7230, 765, 705);
        img("NotesOn", 1665, 7230, 765, 705);
        img("AssetsOff", 75, 7950, 765, 705);
        img("AssetsOver", 870, 7950, 765, 705);
        img("AssetsOn", 1665, 7950, 765, 705);
        img("StatsOff", 75, 8670, 765, 705);
        img("StatsOver", 870, 8670, 765, 705);
        img("StatsOn", 1665, 8670, 765, 705);
        img("GearOff", 75, 9390, 765, 705);
        img("GearOver", 870, 9390, 765, 705);
        img("GearOn", 1665, 9390, 765, 705);
        img("RollOff", 75, 10125, 765, 705);
        img("RollOver", 870, 10125, 765, 705);
        img("RollOn", 1665, 10125, 765, 705);
        // The drag surface, larger than the window.
        img("Image4", 0, 0, 4905, 6765);

        // Stats: Character.
        frame("Character", "Character", 480, 705, 3900, 1470);
        // Child rectangles are relative to the frame. Label8 at 90, 240 lands at 6, 16 inside
        // Character.
        label("Label8", "Character", "Name:", 90, 240, 555, 225);
        line("Text5", "Character", 645, 255, 3105, 285);
        label("Label9", "Character", "Age:", 90, 660, 375, 285);
        line("Text6", "Character", 630, 630, 450, 300);
        label("Label10", "Character", "Sex:", 1170, 675, 375, 255);
        line("Text7", "Character", 1590, 645, 495, 285);
        // Label11 runs from 2160 to 2865, past the start of Text8 at 2655. This is one of the
        // overlapping pairs that textBoxesLieAboveTheirLabels checks.
        label("Label11", "Character", "Race:", 2160, 690, 705, 270);
        line("Text8", "Character", 2655, 645, 1095, 315);
        // Label12 spans x 90 to 675 and Text9 starts at 615. Their heights overlap too, from 1095
        // to 1350.
        label("Label12", "Character", "Height:", 90, 1095, 585, 285);
        line("Text9", "Character", 615, 1065, 480, 285);
        label("Label13", "Character", "Weight:", 2490, 1110, 615, 210);
        line("Text10", "Character", 3105, 1080, 645, 285);

        // Stats: Attributes.
        frame("Attributes", "Attributes", 495, 2220, 3885, 2520);
        label("Label14", "Attributes", "Strength:", 90, 300, 675, 225);
        line("Text11", "Attributes", 975, 270, 885, 285);
        label("Label15", "Attributes", "Body:", 120, 690, 480, 330);
        line("Text12", "Attributes", 960, 645, 900, 285);
        // Label16 ends at 975 and Text13 starts at 960, so these two overlap as well.
        label("Label16", "Attributes", "Quickness:", 120, 1065, 855, 240);
        line("Text13", "Attributes", 960, 1005, 900, 285);
        label("Label20", "Attributes", "(Magic)", 105, 1410, 615, 225);
        line("Text14", "Attributes", 945, 1380, 915, 285);
        label("Label21", "Attributes", "Grade:", 120, 1785, 525, 210);
        line("Text15", "Attributes", 945, 1740, 915, 285);
        label("Label24", "Attributes", "Initiative:", 120, 2145, 705, 180);
        line("Text16", "Attributes", 945, 2100, 2835, 285);
        label("Label17", "Attributes", "Charisma:", 1920, 330, 720, 195);
        line("Text17", "Attributes", 2910, 300, 870, 285);
        label("Label18", "Attributes", "Intelligence:", 1920, 675, 840, 225);
        line("Text18", "Attributes", 2895, 660, 885, 285);
        label("Label19", "Attributes", "Willpower:", 1920, 1065, 855, 255);
        line("Text19", "Attributes", 2910, 1035, 870, 285);
        label("Label22", "Attributes", "Essence:", 1920, 1425, 705, 225);
        line("Text20", "Attributes", 2910, 1410, 870, 285);
        label("Label23", "Attributes", "Reaction:", 1920, 1785, 795, 195);
        line("Text21", "Attributes", 2910, 1770, 870, 285);

        // The single-text frames.
        frame("Skills", "Skills", 480, 705, 3900, 4050);
        // The six single-text frames share the rectangle 480, 705, 3900, 4050, and each holds one
        // box at 75, 210.
        multi("Text22", "Skills", 75, 210, 3750, 3750, WoB);
        frame("Spells", "Spells", 480, 705, 3900, 4050);
        multi("Text23", "Spells", 75, 210, 3750, 3750, WoB);
        frame("Adept", "Adept", 480, 705, 3900, 4050);
        multi("Text24", "Adept", 75, 210, 3750, 3750, WoB);
        frame("Cyber", "Cyber", 480, 705, 3900, 4050);
        multi("Text25", "Cyber", 75, 210, 3750, 3750, WoB);
        frame("Weapons", "Weapons", 480, 705, 3900, 4050);
        multi("Text47", "Weapons", 75, 210, 3750, 3750, WoB);
        frame("Gear", "Gear", 480, 705, 3900, 4050);
        multi("Text48", "Gear", 75, 210, 3750, 3750, WoB);

        // Gear: Deck.
        frame("Deck", "Deck", 480, 705, 3900, 4050);
        label("Label43", "Deck", "Type:", 90, 255, 510, 225);
        line("Text44", "Deck", 615, 240, 3210, 285);
        label("Label42", "Deck", "Bod:", 60, 660, 615, 225);
        line("Text43", "Deck", 825, 615, 975, 285);
        label("Label41", "Deck", "Evasion:", 1845, 645, 630, 210);
        // Text42 starts with one space, not empty, and the text comparison in controls() tells the
        // two apart.
        line("Text42", "Deck", 2670, 615, 1140, 285, false, " ");
        label("Label40", "Deck", "Sensors:", 60, 990, 720, 225);
        line("Text41", "Deck", 840, 990, 960, 285);
        label("Label45", "Deck", "Masking:", 1860, 1035, 720, 225);
        line("Text40", "Deck", 2670, 960, 1140, 300);
        // Label39 ends at 870 and Text46 starts at 840, which makes another overlapping pair.
        label("Label39", "Deck", "Response:", 60, 1365, 810, 270);
        line("Text46", "Deck", 840, 1365, 960, 285);
        label("Label38", "Deck", "Initiative:", 1875, 1410, 780, 270);
        line("Text39", "Deck", 2655, 1335, 1155, 300);
        label("Label44", "Deck", "Programs:", 75, 1710, 765, 240);
        // The Programs box keeps the standard palette, unlike the white-on-black boxes of the
        // single-text frames.
        multi("Text45", "Deck", 75, 1965, 3735, 1995, Std);

        // Assets: Contacts.
        frame("Contacts", "Contacts", 480, 705, 3900, 4050);
        label("Label25", "Contacts", "Name:", 90, 255, 510, 225);
        line("Text26", "Contacts", 630, 240, 3210, 285);
        label("Label26", "Contacts", "Profession:", 90, 615, 840, 225);
        line("Text27", "Contacts", 930, 600, 2895, 285);
        label("Label27", "Contacts", "Notes:", 90, 975, 765, 240);
        multi("Text28", "Contacts", 90, 1230, 3735, 780, Std);
        list("List1", "Contacts", 90, 2100, 3705, 1425);
        // Each record frame ends with Save, New Record and Delete in one row near its bottom edge.
        button("Command4", "Contacts", "Save", 75, 3660, 1200, 345);
        button("Command23", "Contacts", "New Record", 1350, 3660, 1290, 345);
        button("Command5", "Contacts", "Delete", 2715, 3660, 1140, 345);

        // Assets: LifeStyles.
        frame("LifeStyles", "Life Styles", 480, 705, 3900, 4050);
        label("Label30", "LifeStyles", "Where:", 90, 255, 510, 225);
        line("Text31", "LifeStyles", 615, 240, 3210, 285);
        label("Label29", "LifeStyles", "Cost:", 90, 615, 420, 225);
        line("Text30", "LifeStyles", 600, 600, 945, 285);
        label("Label28", "LifeStyles", "Notes:", 90, 975, 765, 240);
        multi("Text29", "LifeStyles", 90, 1230, 3735, 840, Std);
        list("List2", "LifeStyles", 90, 2130, 3735, 1425);
        button("Command11", "LifeStyles", "Save", 60, 3645, 1200, 345);
        button("Command9", "LifeStyles", "New Record", 1335, 3645, 1290, 345);
        button("Command10", "LifeStyles", "Delete", 2685, 3645, 1140, 345);

        // Assets: Vehicles.
        frame("Vehicles", "Vehicles", 480, 705, 3900, 4050);
        label("Label33", "Vehicles", "Name:", 90, 255, 510, 225);
        line("Text34", "Vehicles", 630, 240, 3210, 285);
        label("Label32", "Vehicles", "B/A:", 90, 660, 375, 225);
        line("Text33", "Vehicles", 600, 615, 1200, 285);
        label("Label34", "Vehicles", "Speed:", 1845, 630, 570, 285);
        // Text35 also starts with a single space.
        line("Text35", "Vehicles", 2430, 615, 1380, 285, false, " ");
        label("Label35", "Vehicles", "Handling:", 120, 990, 720, 225);
        line("Text36", "Vehicles", 840, 990, 960, 285);
        label("Label36", "Vehicles", "Auto:", 1875, 1035, 495, 270);
        line("Text37", "Vehicles", 2430, 960, 1380, 300);
        label("Label37", "Vehicles", "Seating:", 120, 1350, 600, 225);
        line("Text38", "Vehicles", 840, 1350, 960, 285);
        label("Label31", "Vehicles", "Mods:", 75, 1665, 765, 240);
        multi("Text32", "Vehicles", 75, 1920, 3735, 615, Std);
        list("List3", "Vehicles", 75, 2610, 3720, 840);
        button("Command12", "Vehicles", "Save", 60, 3645, 1200, 345);
        button("Command14", "Vehicles", "New Record", 1335, 3645, 1290, 345);
        button("Command13", "Vehicles", "Delete", 2700, 3645, 1140, 345);

        // Notes.
        multi("Text1", "Form1", 450, 675, 3990, 4575, WoB, true);

        // Roll.
        label("Label4", "Form1", "Number of dice to roll:", 555, 780, 1620, 210, true);
        // Label4 ends at 2175 and Text2 starts at 2160, which makes the one overlapping pair on
        // the window itself.
        line("Text2", "Form1", 2160, 750, 525, 285, true);
        // Added directly because no helper makes check boxes. Its caption comes out through
        // QAbstractButton::text().
        add("Check1", {"QCheckBox", "Form1", QRect(2835, 750, 1485, 255), "Initiative", WoB, true, true, ""});
        label("Label5", "Form1", "Target Number:", 555, 1155, 1560, 255, true);
        line("Text3", "Form1", 2145, 1140, 540, 285, true);
        label("Label6", "Form1", "Reaction:", 2820, 1170, 780, 255, true);
        line("Text4", "Form1", 3630, 1155, 495, 285, true);
        // The caption "Results" differs from the object name, and the row checks the caption.
        frame("Frame1", "Results", 840, 1605, 3180, 720);
        // Label7 has no caption at start. controls() gives it a font check of its own.
        label("Label7", "Frame1", "", 105, 255, 3000, 405);
        button("Command1", "Form1", "Roll", 1875, 2460, 1110, 405, true);

        // The tab buttons.
        button("Command6", "Form1", "Attributes", 480, 4950, 855, 255, true);
        // The tab buttons of different sections share nearly the same row, between y 4845 and
        // 4890, and only one set is meant to be seen at a time. All of them start hidden.
        button("Command2", "Form1", "Skills", 1380, 4950, 585, 255, true);
        button("Command7", "Form1", "Spells", 1995, 4950, 705, 255, true);
        button("Command8", "Form1", "Adept", 2730, 4950, 795, 255, true);
        button("Command3", "Form1", "Cyber", 3555, 4950, 810, 255, true);
        button("Command15", "Form1", "Contacts", 480, 4845, 1215, 360, true);
        button("Command16", "Form1", "Vehicles", 1740, 4845, 1275, 360, true);
        button("Command17", "Form1", "Lifestyles", 3060, 4845, 1320, 360, true);
        button("Command19", "Form1", "Gear", 480, 4875, 825, 315, true);
        button("Command20", "Form1", "Weapons", 2025, 4875, 945, 315, true);
        button("Command18", "Form1", "Deck", 3540, 4890, 825, 315, true);
    }

    // Builds a fresh form for each row, so no row sees changes made by another.
    void controls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(Colours, colours);
        QFETCH(bool, hidden);
        QFETCH(bool, enabled);
        QFETCH(QString, text);

        FakeDialogs dialogs;
        Form1 form(dialogs);
        // The data tag is the control's objectName.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const QList<QWidget *> found = form.findChildren<QWidget *>(name);
        // A name must match exactly one widget anywhere under the form. A duplicate or a missing
        // control fails here.
        QCOMPARE(found.size(), 1);
        QWidget *w = found.first();

        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        // The rectangle is converted from twips only now, so a figure that is not a multiple of 15
        // asserts inside pixels().
        QCOMPARE(w->geometry(), pixels(place.x(), place.y(), place.width(), place.height()));
        QCOMPARE(captionOf(w), caption);
        QCOMPARE(w->isHidden(), hidden);
        QCOMPARE(w->isEnabled(), enabled);

        // The application palette as initTestCase left it, used as the reference for Standard
        // rows.
        const QPalette standard = QApplication::palette();
        const auto [back, fore] = colourRoles(w);
        switch (colours) {
        case Colours::WhiteOnBlack:
            QCOMPARE(w->palette().color(back), QColor(Qt::black));
            QCOMPARE(w->palette().color(fore), QColor(Qt::white));
            // Scroll areas are checked on the palette only. Every other white-on-black control
            // must also fill its background with that role, so the black actually gets painted.
            if (!qobject_cast<QAbstractScrollArea *>(w)) {
                QVERIFY(w->autoFillBackground());
                QCOMPARE(w->backgroundRole(), back);
            }
            break;
        case Colours::Standard:
            QCOMPARE(w->palette().color(back), standard.color(back));
            QCOMPARE(w->palette().color(fore), standard.color(fore));
            break;
        // Images, frames and Shape1 carry no colour expectation.
        case Colours::None:
            break;
        }

        // Label7 is the only control with its own font: Arial 18, plain, centred. Every other
        // control must carry exactly the application font.
        if (name == QLatin1String("Label7")) {
            QCOMPARE(w->font().family(), QStringLiteral("Arial"));
            QCOMPARE(w->font().pointSize(), 18);
            QVERIFY(!w->font().bold() && !w->font().italic() && !w->font().underline());
            QVERIFY(qobject_cast<QLabel *>(w)->alignment().testFlag(Qt::AlignHCenter));
        } else {
            QCOMPARE(w->font(), QApplication::font());
        }

        // Only boxes carry text expectations, and most of them are empty.
        if (kind == QLatin1String("LineBox") || kind == QLatin1String("MultiLineBox"))
            QCOMPARE(boxText(w), text);
        // Every MultiLineBox wraps at its width and never shows a horizontal scroll bar. Text1
        // alone also has no vertical bar; the others show one always.
        if (auto *box = qobject_cast<MultiLineBox *>(w)) {
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(box->verticalScrollBarPolicy(),
                     name == QLatin1String("Text1") ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
            QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        }
        // Check1 starts unchecked.
        if (auto *check = qobject_cast<QCheckBox *>(w))
            QVERIFY(!check->isChecked());
        // Every label except Label7 is left aligned.
        if (auto *label = qobject_cast<QLabel *>(w); label && name != QLatin1String("Label7"))
            QVERIFY(label->alignment().testFlag(Qt::AlignLeft));
    }

    // Gives the expected picture size in pixels. A default-constructed QSize means the image must
    // hold no picture at all.
    void pictures_data()
    {
        QTest::addColumn<QSize>("size");
        for (const char *name : {"Image1", "Image2", "Image3", "Bup", "BDN"})
            QTest::newRow(name) << QSize(23, 23);
        for (const char *name : {"Image6", "Image7", "Image8", "Image9", "Image10", "NotesOff", "NotesOver", "NotesOn",
                                 "AssetsOff", "AssetsOver", "AssetsOn", "StatsOff", "StatsOver", "StatsOn", "GearOff",
                                 "GearOver", "GearOn", "RollOff", "RollOver", "RollOn"})
            QTest::newRow(name) << QSize(51, 47);
        // 4005 by 4575 twips is 267 by 305 pixels, the layout size of Image11 and Image12.
        QTest::newRow("Image11") << QSize(267, 305);
        QTest::newRow("Image12") << QSize(267, 305);
        // Image4 and Image5 give an invalid QSize, which sends pictures() down its no-picture
        // branch.
        QTest::newRow("Image4") << QSize();
        QTest::newRow("Image5") << QSize();
    }

    // A control with a picture must be exactly the picture's size, so the picture and the layout
    // rectangle agree.
    void pictures()
    {
        QFETCH(QSize, size);
        FakeDialogs dialogs;
        Form1 form(dialogs);
        auto *image = form.control<ImageControl>(QTest::currentDataTag());
        if (!size.isValid()) {
            QVERIFY(image->picture().isNull());
            return;
        }
        QCOMPARE(image->picture().size(), size);
        QCOMPARE(image->size(), size);
    }

    void buttonsStartWithTheirStoresPictures()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        // Compares the two pictures as images, that is, by pixels.
        const auto same = [&](const char *button, const char *store) {
            return form.control<ImageControl>(button)->picture().toImage()
                == form.control<ImageControl>(store)->picture().toImage();
        };
        // All three small buttons start with the Bup picture, not BDN.
        QVERIFY(same("Image1", "Bup"));
        QVERIFY(same("Image2", "Bup"));
        QVERIFY(same("Image3", "Bup"));
        // Each section button starts with its section's Off picture.
        QVERIFY(same("Image6", "NotesOff"));
        QVERIFY(same("Image7", "AssetsOff"));
        QVERIFY(same("Image8", "StatsOff"));
        QVERIFY(same("Image9", "GearOff"));
        QVERIFY(same("Image10", "RollOff"));
    }

    // Every store must start at or below the window's bottom edge. For example, Bup's y of 6840 /
    // 15 = 456 is at least the height of 450.
    void storesLieBelowTheWindow()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        for (const char *name : {"Bup", "BDN", "NotesOff", "NotesOver", "NotesOn", "AssetsOff", "AssetsOver",
                                 "AssetsOn", "StatsOff", "StatsOver", "StatsOn", "GearOff", "GearOver", "GearOn",
                                 "RollOff", "RollOver", "RollOn"})
            QVERIFY2(form.control(name)->y() >= form.height(), name);
    }

    // Both lists are written top first. Every windowless control must stack below every windowed
    // one, which is why the expected order puts the reversed windowless list first.
    void stacking()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        // Top first, as laid down.
        const QStringList windowed = {
            "OpenFile",  "Gear",     "Weapons",   "Command20", "Command19", "Command18",  "Command17", "Command16",
            "Command15", "Deck",     "Vehicles",  "LifeStyles", "Cyber",    "Command3",   "Contacts",  "Adept",
            "Spells",    "Command8", "Command7",  "Command6",  "Skills",    "Command2",   "Attributes", "Character",
            "Command1",  "Frame1",   "Text4",     "Check1",    "Text3",     "Text2",      "Text1"};
        // The windowless controls, also top first. This list names Label1, Label2 and Label3,
        // which have no rows in controls_data().
        const QStringList windowless = {
            "Image12",   "Label3",    "Shape1",     "Label6",    "Label5",    "Label4",    "Label2",     "Label1",
            "Image10",   "Image9",    "Image8",     "Image7",    "Image6",    "RollOn",    "RollOver",   "RollOff",
            "GearOn",    "GearOver",  "GearOff",    "StatsOn",   "StatsOver", "StatsOff",  "AssetsOn",   "AssetsOver",
            "AssetsOff", "NotesOver", "NotesOn",    "NotesOff",  "Image3",    "Image2",    "Image1",     "Bup",
            "BDN",       "Image5",    "Image4",     "Image11"};

        // Sibling order runs from the bottom up.
        const QStringList bottomUp = directChildNames(&form);
        // Every direct child must have a place in one of the lists. A child with an unlisted name,
        // or with no name, fails here.
        for (const QString &name : bottomUp)
            QVERIFY2(windowed.contains(name) || windowless.contains(name), qPrintable(name + " has no place"));

        // The Open panel and the top row's labels are someone else's; they
        // are checked wherever they already exist.
        const auto expectedBottomUp = [&](const QStringList &topDown) {
            // Walks the list from the bottom up and drops names the window does not have. For
            // example, top-down {"A", "B", "C"} with B absent gives {"C", "A"}.
            QStringList order;
            for (auto it = topDown.crbegin(); it != topDown.crend(); ++it)
                if (bottomUp.contains(*it))
                    order << *it;
            return order;
        };
        // Bottom-up order, so the windowless block comes first and the windowed block goes on top
        // of it.
        QStringList expected = expectedBottomUp(windowless) + expectedBottomUp(windowed);
        QCOMPARE(bottomUp, expected);
    }

    // A name in a stacking order that is no child of the window ends the
    // program, naming it, rather than leaving a control out of the order.
    void stackingAnUnknownNameEndsTheProgram()
    {
        // In the child process this branch runs stackTopDown with a name that is not a child of
        // the window, which must end the process.
        if (qEnvironmentVariableIsSet("KELTAB_STACK_UNKNOWN")) {
            QWidget window;
            // Gives the window one child named Image1, so only Image99 is unknown.
            place(new QWidget(&window), "Image1", QRect());
            const char *const topDown[] = {"Image1", "Image99"};
            stackTopDown(window, topDown);
            return;
        }
        // In the parent process this reruns the same executable, limited to this test function,
        // with the variable set.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KELTAB_STACK_UNKNOWN"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Qt Test reports the fatal message in its log, on either channel.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // -nocrashhandler turns off Qt Test's own crash handling, so the abort comes back as a
        // plain crash exit.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-nocrashhandler"), QStringLiteral("stackingAnUnknownNameEndsTheProgram")});
        // The child gets up to 60 seconds to finish; a hang fails the test.
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        // The child must crash. A normal exit, even one with failed checks, fails here, and the
        // child's output is shown.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, output.constData());
        // The fatal message must name the unknown entry.
        QVERIFY2(output.contains("Image99"), output.constData());
    }

    // Within each frame, every label must sit below every other child, so a box that overlaps a
    // label is drawn over it.
    void textBoxesLieAboveTheirLabels()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        for (Frame *frame : form.findChildren<Frame *>()) {
            const QStringList bottomUp = directChildNames(frame);
            // The sentinels let the test pass for frames with no labels (-1) or with nothing but
            // labels (size). For bottom-up [Label8, Label9, Text5] the values are 1 and 2, which
            // passes.
            qsizetype highestLabel = -1;
            qsizetype lowestOther = bottomUp.size();
            for (qsizetype i = 0; i < bottomUp.size(); ++i) {
                // Looks each child up by its name, so a child with a name shared elsewhere in the
                // frame could be misjudged.
                if (qobject_cast<QLabel *>(frame->findChild<QWidget *>(bottomUp[i])))
                    highestLabel = qMax(highestLabel, i);
                else
                    lowestOther = qMin(lowestOther, i);
            }
            QVERIFY2(highestLabel < lowestOther, qPrintable(frame->objectName()));
        }
        // The pairs that do overlap.
        for (auto [label, box] : {std::pair{"Label11", "Text8"}, {"Label12", "Text9"}, {"Label16", "Text13"},
                                  {"Label39", "Text46"}, {"Label4", "Text2"}}) {
            // These pairs really do overlap, so the stacking order decides which one shows where
            // they meet.
            QWidget *l = form.control(label);
            QWidget *b = form.control(box);
            QVERIFY2(l->geometry().intersects(b->geometry()), label);
        }
    }

    // QFontInfo reports the font actually matched, not the one asked for. The figures in the
    // caption fit check hold only for this family, pixel size and style.
    void theDefaultFontIsPinned()
    {
        const QFontInfo info(QApplication::font());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.pixelSize(), 10);
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        // Arial has to resolve to the same family, so Label7's text is measured with known metrics
        // too.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"), 18)).family(), QStringLiteral("Liberation Sans"));
    }

    // Collects every clipped caption first and fails once at the end, listing all of them.
    void everyCaptionFitsItsBox()
    {
        FakeDialogs dialogs;
        Form1 form(dialogs);
        QStringList clipped;
        // Takes the larger of the advance and the right edge of the ink plus one, because glyph
        // ink can reach past the advance. With an advance of 40 and ink ending at 41, the text
        // needs 42.
        const auto fits = [&](QWidget *w, const QString &text, const QRect &room) {
            const QFontMetrics fm(w->font());
            const QRect ink = fm.boundingRect(text);
            const int width = qMax(fm.horizontalAdvance(text), ink.right() + 1);
            if (width > room.width() || fm.height() > room.height())
                clipped << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                               .arg(w->objectName(), text)
                               .arg(width)
                               .arg(fm.height())
                               .arg(room.width())
                               .arg(room.height());
        };
        // Labels with no text are skipped. The room for a label is its contentsRect.
        for (QLabel *label : form.findChildren<QLabel *>())
            if (!label->text().isEmpty())
                fits(label, label->text(), label->contentsRect());
        // A button's room is the contents area its style reports, which is smaller than the whole
        // button.
        for (QPushButton *button : form.findChildren<QPushButton *>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            fits(button, button->text(), button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
        }
        for (QCheckBox *check : form.findChildren<QCheckBox *>()) {
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            // The style's contents area is clipped to the check box, because that area can reach
            // beyond the widget.
            QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
            fits(check, check->text(), room.intersected(check->rect()));
        }
        for (Frame *frame : form.findChildren<Frame *>()) {
            // The caption runs along the top edge, above the first child.
            int firstChildTop = frame->height();
            for (QWidget *child : frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                firstChildTop = qMin(firstChildTop, child->y());
            const QRect caption = frame->captionRect();
            // The room runs from the caption's left inset to the same inset from the right edge,
            // and from the top of the frame down to its first child.
            fits(frame, frame->caption(), QRect(caption.x(), 0, frame->width() - 2 * caption.x(), firstChildTop));
            // The caption rectangle itself must also end above the first child and inside the
            // frame's width.
            if (caption.bottom() >= firstChildTop || caption.right() >= frame->width())
                clipped << frame->objectName() + QStringLiteral(" caption box overlaps its first child");
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

// Creates the application and runs every private slot in order. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFormLayout)
#include "tst_form_layout.moc"
