// The window's controls, each at its place as laid out in twips (15 to the
// pixel), with its caption, colours and state at start.

#include "shell/Form1.h"

#include "controls/Frame.h"
#include "controls/ImageControl.h"
#include "controls/ListBox.h"
#include "controls/Placement.h"
#include "controls/PushButton.h"
#include "controls/TextBoxes.h"
#include "shell/Sections.h"
#include "shell/SkinArt.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>

#include <span>

namespace {

// Registers the skin resources before every load, so a picture can be asked for before anything
// else has touched them. A resource that fails to load stops a debug build with its path as the
// message; otherwise the null pixmap is returned as it is.
QPixmap skin(const QString &resource)
{
    SkinArt::initResources();
    QPixmap pixmap(resource);
    Q_ASSERT_X(!pixmap.isNull(), "skin", qPrintable(resource));
    return pixmap;
}

// The picture is set only when one is given. Image5 and Image4 are made without one and serve only
// as surfaces for the mouse.
ImageControl *image(QWidget *parent, const char *name, QRect at, const QPixmap &pixmap = {})
{
    auto *control = place(new ImageControl(parent), name, at);
    if (!pixmap.isNull())
        control->setPicture(pixmap);
    return control;
}

// Captions are Latin-1 text, kept to the top left of their place and drawn white on black.
QLabel *captionLabel(QWidget *parent, const char *name, const char *caption, QRect at)
{
    auto *label = place(new QLabel(QString::fromLatin1(caption), parent), name, at);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    whiteOnBlack(label);
    return label;
}

LineBox *lineBox(QWidget *parent, const char *name, QRect at)
{
    return place(new LineBox(parent), name, at);
}

// The scroll bar is on by default; only the Notes text turns it off.
MultiLineBox *multiLineBox(QWidget *parent, const char *name, QRect at, bool verticalScrollBar = true)
{
    return place(new MultiLineBox(verticalScrollBar, parent), name, at);
}

PushButton *pushButton(QWidget *parent, const char *name, const char *caption, QRect at)
{
    return place(new PushButton(QString::fromLatin1(caption), parent), name, at);
}

Frame *frame(QWidget *parent, const char *name, const char *caption, QRect at)
{
    return place(new Frame(QString::fromLatin1(caption), parent), name, at);
}

// The place every section frame takes on the screen but Character and Attributes.
const QRect CommonFrame = twips(480, 705, 3900, 4050);

// A single-line field with its caption label to its left; places are twips
// from the frame's corner.
struct Field
{
    const char *label;
    const char *caption;
    int labelLeft, labelTop, labelWidth, labelHeight;
    const char *box;
    int boxLeft, boxTop, boxWidth, boxHeight;
    const char *text = ""; // what the box holds at start
};

// Each row makes its label before its box, so the keys reach the caption first and then its field.
void fields(QWidget *frame, std::span<const Field> rows)
{
    for (const Field &f : rows) {
        captionLabel(frame, f.label, f.caption, twips(f.labelLeft, f.labelTop, f.labelWidth, f.labelHeight));
        LineBox *box = lineBox(frame, f.box, twips(f.boxLeft, f.boxTop, f.boxWidth, f.boxHeight));
        // A box gets text only for a non-empty start text. Of the rows here, only Text42 in the
        // Deck has one: a single space.
        if (*f.text)
            setBoxText(box, QString::fromLatin1(f.text));
    }
}

// One frame at the common place, holding a single white-on-black text box inset 75 by 210 twips.
// For example, 3750 twips is 250 pixels, which leaves 75 twips of the 3900 frame width on the
// right as well.
void singleTextPanel(QWidget &window, const char *name, const char *caption, const char *box)
{
    Frame *panel = frame(&window, name, caption, CommonFrame);
    whiteOnBlack(multiLineBox(panel, box, twips(75, 210, 3750, 3750)));
}

// A control inside a record table's frame, with its caption, or for a
// single-line box the text it holds at start.
struct TableControl
{
    // Caption holds a label's or a button's text and a Line box's start text. It is unused for
    // MultiLine and List.
    enum Kind { Caption, Line, MultiLine, List, Button } kind;
    const char *name;
    const char *caption;
    int left, top, width, height;
};

// Each row is made in the order it is listed, inside one frame at the common place.
void tablePanel(QWidget &window, const char *name, const char *caption, std::span<const TableControl> rows)
{
    Frame *panel = frame(&window, name, caption, CommonFrame);
    for (const TableControl &c : rows) {
        const QRect at = twips(c.left, c.top, c.width, c.height);
        switch (c.kind) {
        case TableControl::Caption:
            captionLabel(panel, c.name, c.caption, at);
            break;
        case TableControl::Line:
            // Only Text35 among the vehicle rows starts with text, a single space. Every other
            // Line row gets an empty box.
            if (*c.caption)
                setBoxText(lineBox(panel, c.name, at), QString::fromLatin1(c.caption));
            else
                lineBox(panel, c.name, at);
            break;
        case TableControl::MultiLine:
            multiLineBox(panel, c.name, at);
            break;
        case TableControl::List:
            // Lists have no helper of their own and are placed here directly.
            place(new ListBox(panel), c.name, at);
            break;
        case TableControl::Button:
            pushButton(panel, c.name, c.caption, at);
            break;
        }
    }
}

void characterPanel(QWidget &window, const char *name)
{
    // The rows are static and are built once. The span passes them on without copying the array.
    static const Field rows[] = {
        {"Label8", "Name:", 90, 240, 555, 225, "Text5", 645, 255, 3105, 285},
        {"Label9", "Age:", 90, 660, 375, 285, "Text6", 630, 630, 450, 300},
        {"Label10", "Sex:", 1170, 675, 375, 255, "Text7", 1590, 645, 495, 285},
        {"Label11", "Race:", 2160, 690, 705, 270, "Text8", 2655, 645, 1095, 315},
        {"Label12", "Height:", 90, 1095, 585, 285, "Text9", 615, 1065, 480, 285},
        {"Label13", "Weight:", 2490, 1110, 615, 210, "Text10", 3105, 1080, 645, 285},
    };
    // Character is shorter than the common frame, 1470 twips tall. Attributes sits below it,
    // starting at 2220, and both are tab 0, so they share the screen.
    fields(frame(&window, name, "Character", twips(480, 705, 3900, 1470)), rows);
}

void attributesPanel(QWidget &window, const char *name)
{
    static const Field rows[] = {
        {"Label14", "Strength:", 90, 300, 675, 225, "Text11", 975, 270, 885, 285},
        {"Label15", "Body:", 120, 690, 480, 330, "Text12", 960, 645, 900, 285},
        {"Label16", "Quickness:", 120, 1065, 855, 240, "Text13", 960, 1005, 900, 285},
        {"Label20", "(Magic)", 105, 1410, 615, 225, "Text14", 945, 1380, 915, 285},
        {"Label21", "Grade:", 120, 1785, 525, 210, "Text15", 945, 1740, 915, 285},
        {"Label24", "Initiative:", 120, 2145, 705, 180, "Text16", 945, 2100, 2835, 285},
        {"Label17", "Charisma:", 1920, 330, 720, 195, "Text17", 2910, 300, 870, 285},
        {"Label18", "Intelligence:", 1920, 675, 840, 225, "Text18", 2895, 660, 885, 285},
        {"Label19", "Willpower:", 1920, 1065, 855, 255, "Text19", 2910, 1035, 870, 285},
        {"Label22", "Essence:", 1920, 1425, 705, 225, "Text20", 2910, 1410, 870, 285},
        {"Label23", "Reaction:", 1920, 1785, 795, 195, "Text21", 2910, 1770, 870, 285},
    };
    // Attributes is 15 twips narrower than the common frame and starts 15 twips further right.
    fields(frame(&window, name, "Attributes", twips(495, 2220, 3885, 2520)), rows);
}

void deckPanel(QWidget &window, const char *name)
{
    static const Field rows[] = {
        {"Label43", "Type:", 90, 255, 510, 225, "Text44", 615, 240, 3210, 285},
        {"Label42", "Bod:", 60, 660, 615, 225, "Text43", 825, 615, 975, 285},
        {"Label41", "Evasion:", 1845, 645, 630, 210, "Text42", 2670, 615, 1140, 285, " "},
        {"Label40", "Sensors:", 60, 990, 720, 225, "Text41", 840, 990, 960, 285},
        {"Label45", "Masking:", 1860, 1035, 720, 225, "Text40", 2670, 960, 1140, 300},
        {"Label39", "Response:", 60, 1365, 810, 270, "Text46", 840, 1365, 960, 285},
        {"Label38", "Initiative:", 1875, 1410, 780, 270, "Text39", 2655, 1335, 1155, 300},
    };
    // The seven fields come first, then the Programs caption and its box beneath them, so the keys
    // reach the programs last.
    Frame *deck = frame(&window, name, "Deck", CommonFrame);
    fields(deck, rows);
    captionLabel(deck, "Label44", "Programs:", twips(75, 1710, 765, 240));
    // Programs keeps the default vertical scroll bar and the standard colours.
    multiLineBox(deck, "Text45", twips(75, 1965, 3735, 1995));
}

void contactsPanel(QWidget &window, const char *name)
{
    using C = TableControl;
    // The record table is List1. Save, New Record and Delete sit along the bottom edge of the
    // frame at 3660 twips.
    static const TableControl rows[] = {
        {C::Caption, "Label25", "Name:", 90, 255, 510, 225},
        {C::Line, "Text26", "", 630, 240, 3210, 285},
        {C::Caption, "Label26", "Profession:", 90, 615, 840, 225},
        {C::Line, "Text27", "", 930, 600, 2895, 285},
        {C::Caption, "Label27", "Notes:", 90, 975, 765, 240},
        {C::MultiLine, "Text28", "", 90, 1230, 3735, 780},
        {C::List, "List1", "", 90, 2100, 3705, 1425},
        {C::Button, "Command4", "Save", 75, 3660, 1200, 345},
        {C::Button, "Command23", "New Record", 1350, 3660, 1290, 345},
        {C::Button, "Command5", "Delete", 2715, 3660, 1140, 345},
    };
    // The frame is named by the caller, "Contacts" from AssetsContent.
    tablePanel(window, name, "Contacts", rows);
}

void lifeStylesPanel(QWidget &window, const char *name)
{
    using C = TableControl;
    static const TableControl rows[] = {
        {C::Caption, "Label30", "Where:", 90, 255, 510, 225},
        {C::Line, "Text31", "", 615, 240, 3210, 285},
        {C::Caption, "Label29", "Cost:", 90, 615, 420, 225},
        {C::Line, "Text30", "", 600, 600, 945, 285},
        {C::Caption, "Label28", "Notes:", 90, 975, 765, 240},
        {C::MultiLine, "Text29", "", 90, 1230, 3735, 840},
        {C::List, "List2", "", 90, 2130, 3735, 1425},
        {C::Button, "Command11", "Save", 60, 3645, 1200, 345},
        {C::Button, "Command9", "New Record", 1335, 3645, 1290, 345},
        {C::Button, "Command10", "Delete", 2685, 3645, 1140, 345},
    };
    // Same layout as Contacts, with List2 and the Notes box 60 twips taller.
    tablePanel(window, name, "Life Styles", rows);
}

void vehiclesPanel(QWidget &window, const char *name)
{
    using C = TableControl;
    static const TableControl rows[] = {
        {C::Caption, "Label33", "Name:", 90, 255, 510, 225},
        {C::Line, "Text34", "", 630, 240, 3210, 285},
        {C::Caption, "Label32", "B/A:", 90, 660, 375, 225},
        {C::Line, "Text33", "", 600, 615, 1200, 285},
        {C::Caption, "Label34", "Speed:", 1845, 630, 570, 285},
        {C::Line, "Text35", " ", 2430, 615, 1380, 285},
        {C::Caption, "Label35", "Handling:", 120, 990, 720, 225},
        {C::Line, "Text36", "", 840, 990, 960, 285},
        {C::Caption, "Label36", "Auto:", 1875, 1035, 495, 270},
        {C::Line, "Text37", "", 2430, 960, 1380, 300},
        {C::Caption, "Label37", "Seating:", 120, 1350, 600, 225},
        {C::Line, "Text38", "", 840, 1350, 960, 285},
        {C::Caption, "Label31", "Mods:", 75, 1665, 765, 240},
        {C::MultiLine, "Text32", "", 75, 1920, 3735, 615},
        {C::List, "List3", "", 75, 2610, 3720, 840},
        {C::Button, "Command12", "Save", 60, 3645, 1200, 345},
        {C::Button, "Command14", "New Record", 1335, 3645, 1290, 345},
        {C::Button, "Command13", "Delete", 2700, 3645, 1140, 345},
    };
    // More fields push Mods and List3 lower, so the list is only 840 twips tall here, against 1425
    // in the other two tables.
    tablePanel(window, name, "Vehicles", rows);
}

// Each section's content and tab buttons.
const SectionControl NotesContent[] = {
    {"Text1", 0, [](QWidget &w, const char *name) {
         // The Notes box lies on the window itself, not in a frame, at a place of its own. It is
         // white on black and has no vertical scroll bar.
         whiteOnBlack(multiLineBox(&w, name, twips(450, 675, 3990, 4575), false));
     }},
};

// A panel's number is the index of the tab that shows it, not its position here. So 0 is Command15
// (Contacts), 1 is Command16 (Vehicles) and 2 is Command17 (Lifestyles). Choosing Assets shows
// Contacts first.
const SectionControl AssetsContent[] = {
    {"Contacts", 0, contactsPanel},
    {"LifeStyles", 2, lifeStylesPanel},
    {"Vehicles", 1, vehiclesPanel},
};
const TabButton AssetsTabs[] = {
    {"Command15", "Contacts", twips(480, 4845, 1215, 360)},
    {"Command16", "Vehicles", twips(1740, 4845, 1275, 360)},
    {"Command17", "Lifestyles", twips(3060, 4845, 1320, 360)},
};

// Character and Attributes are both tab 0, so choosing Stats or pressing Command6 shows the two
// together. Skills to Cyber each fill the common frame on their own.
const SectionControl StatsContent[] = {
    {"Character", 0, characterPanel},
    {"Attributes", 0, attributesPanel},
    {"Skills", 1, [](QWidget &w, const char *name) { singleTextPanel(w, name, "Skills", "Text22"); }},
    {"Spells", 2, [](QWidget &w, const char *name) { singleTextPanel(w, name, "Spells", "Text23"); }},
    {"Adept", 3, [](QWidget &w, const char *name) { singleTextPanel(w, name, "Adept", "Text24"); }},
    {"Cyber", 4, [](QWidget &w, const char *name) { singleTextPanel(w, name, "Cyber", "Text25"); }},
};
const TabButton StatsTabs[] = {
    {"Command6", "Attributes", twips(480, 4950, 855, 255)},
    {"Command2", "Skills", twips(1380, 4950, 585, 255)},
    {"Command7", "Spells", twips(1995, 4950, 705, 255)},
    {"Command8", "Adept", twips(2730, 4950, 795, 255)},
    {"Command3", "Cyber", twips(3555, 4950, 810, 255)},
};

// Gear is tab 0 although it is listed second, so it is what choosing Gear shows first.
const SectionControl GearContent[] = {
    {"Weapons", 1, [](QWidget &w, const char *name) { singleTextPanel(w, name, "Weapons", "Text47"); }},
    {"Gear", 0, [](QWidget &w, const char *name) { singleTextPanel(w, name, "Gear", "Text48"); }},
    {"Deck", 2, deckPanel},
};
const TabButton GearTabs[] = {
    {"Command19", "Gear", twips(480, 4875, 825, 315)},
    {"Command20", "Weapons", twips(2025, 4875, 945, 315)},
    {"Command18", "Deck", twips(3540, 4890, 825, 315)},
};

// The dice controls lie on the window, in the standard colours but for the
// labels and the check box.
const SectionControl RollContent[] = {
    {"Label4", 0, [](QWidget &w, const char *name) {
         // Every Roll control is tab 0 and the section has no tabs, so choosing it shows them all
         // at once.
         captionLabel(&w, name, "Number of dice to roll:", twips(555, 780, 1620, 210));
     }},
    {"Text2", 0, [](QWidget &w, const char *name) { lineBox(&w, name, twips(2160, 750, 525, 285)); }},
    {"Check1", 0, [](QWidget &w, const char *name) {
         whiteOnBlack(place(new QCheckBox(QStringLiteral("Initiative"), &w), name, twips(2835, 750, 1485, 255)));
     }},
    {"Label5", 0, [](QWidget &w, const char *name) {
         captionLabel(&w, name, "Target Number:", twips(555, 1155, 1560, 255));
     }},
    {"Text3", 0, [](QWidget &w, const char *name) { lineBox(&w, name, twips(2145, 1140, 540, 285)); }},
    {"Label6", 0, [](QWidget &w, const char *name) {
         captionLabel(&w, name, "Reaction:", twips(2820, 1170, 780, 255));
     }},
    {"Text4", 0, [](QWidget &w, const char *name) { lineBox(&w, name, twips(3630, 1155, 495, 285)); }},
    {"Frame1", 0, [](QWidget &w, const char *name) {
         // Label7 is made inside Results rather than listed as content, so it is shown and hidden
         // with its frame.
         Frame *results = frame(&w, name, "Results", twips(840, 1605, 3180, 720));
         auto *resultLine = place(new QLabel(results), "Label7", twips(105, 255, 3000, 405));
         resultLine->setAlignment(Qt::AlignCenter);
         resultLine->setFont(QFont(QStringLiteral("Arial"), 18));
         whiteOnBlack(resultLine);
     }},
    {"Command1", 0, [](QWidget &w, const char *name) {
         pushButton(&w, name, "Roll", twips(1875, 2460, 1110, 405));
     }},
};

} // namespace

// Entry 0 is left empty, so a section number indexes the array directly. Each entry gives the
// button, its left edge in twips, the names of its off, over and on picture stores, the top of
// those stores, its content and its tabs. The button lefts step by about 765 twips, one button
// width.
const std::array<SectionDescription, RollSection + 1> Sections = {{
    {},
    {"Image6", 510, "NotesOff", "NotesOver", "NotesOn", 7230, NotesContent, {}},
    {"Image7", 1260, "AssetsOff", "AssetsOver", "AssetsOn", 7950, AssetsContent, AssetsTabs},
    {"Image8", 2025, "StatsOff", "StatsOver", "StatsOn", 8670, StatsContent, StatsTabs},
    {"Image9", 2790, "GearOff", "GearOver", "GearOn", 9390, GearContent, GearTabs},
    {"Image10", 3555, "RollOff", "RollOver", "RollOn", 10125, RollContent, {}},
}};

// Shape1 is a black cover over the screen area, shown while the power is off. Image5 covers the
// screen for mouse moves, Image11 and Image12 start hidden, and Image4 spans the whole gadget,
// 4905 by 6765 twips, as the drag surface.
void Form1::buildScreen()
{
    m_background = skin(SkinArt::Background);
    setWindowIcon(QIcon(skin(SkinArt::Icon)));

    // A plain widget paints its background only with autofill on, taking the black set as its
    // Window colour.
    auto *cover = place(new QWidget(this), "Shape1", twips(435, 330, 4020, 5655));
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, Qt::black);
    cover->setPalette(palette);
    cover->setAutoFillBackground(true);

    image(this, "Image5", twips(435, 360, 4020, 5655));
    image(this, "Image11", twips(435, 675, 4005, 4575), skin(SkinArt::TitlePicture))->hide();
    image(this, "Image12", twips(435, 675, 4005, 4575), skin(SkinArt::SecondScreenPicture))->hide();
    image(this, "Image4", twips(0, 0, 4905, 6765));
}

// Bup and BDN are picture stores: givePicture copies a released or pressed face from them onto
// Image1 to Image3. They lie below the area Image4 covers.
void Form1::buildButtons()
{
    const QPixmap released = skin(SkinArt::ButtonUp);
    const QPixmap pressed = skin(SkinArt::ButtonDown);
    image(this, "Image1", twips(390, 6195, 345, 345), released);
    image(this, "Image2", twips(1725, 6195, 345, 345), released);
    image(this, "Image3", twips(3105, 6195, 345, 345), released);
    image(this, "Bup", twips(525, 6840, 345, 345), released);
    image(this, "BDN", twips(45, 6840, 345, 345), pressed);

    for (int section = NotesSection; section <= RollSection; ++section) {
        const SectionDescription &s = Sections[section];
        // Loads one of the three faces of the current section's button.
        const auto picture = [&](SkinArt::ButtonPicture p) { return skin(SkinArt::sectionPicture(section, p)); };
        const QPixmap off = picture(SkinArt::ButtonPicture::Off);
        // The stores for each section lie side by side at its own storeTop, below the area Image4
        // covers, for givePicture to copy from.
        image(this, s.off, twips(75, s.storeTop, 765, 705), off);
        image(this, s.over, twips(870, s.storeTop, 765, 705), picture(SkinArt::ButtonPicture::Over));
        image(this, s.on, twips(1665, s.storeTop, 765, 705), picture(SkinArt::ButtonPicture::On));
        // Each section button starts with its off face and disabled. Image1's power-on enables all
        // five.
        image(this, s.button, twips(s.buttonLeft, 5295, 765, 705), off)->setEnabled(false);
    }
}

// The keys go from control to control in the order in which they are made:
// so the sections' content and the rows of tab buttons each come in an
// order of their own.
void Form1::buildSectionContent()
{
    // Stats first, so its controls come first in the key order. Notes and Roll come after Assets.
    for (int section : {StatsSection, GearSection, AssetsSection, NotesSection, RollSection})
        for (const SectionControl &c : Sections[section].content) {
            // Each builder places its control on the window under the given name. It is hidden
            // right away so that every section starts hidden until chooseSection shows it.
            c.build(*this, c.name);
            control(c.name)->hide();
        }
}

void Form1::buildTabButtons()
{
    // Notes and Roll have no tabs. The rows are made hidden, and chooseSection shows the chosen
    // section's row.
    for (int section : {StatsSection, AssetsSection, GearSection})
        for (const TabButton &t : Sections[section].tabs)
            pushButton(this, t.name, t.caption, t.at)->hide();
}
