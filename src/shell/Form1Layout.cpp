// The window's controls, each at its place as laid out in twips (15 to the
// pixel), with its caption, colours and state at start.

#include "shell/Form1.h"

#include "controls/Frame.h"
#include "controls/ImageControl.h"
#include "controls/ListBox.h"
#include "controls/Placement.h"
#include "controls/PushButton.h"
#include "controls/TextBoxes.h"
#include "shell/SkinArt.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>

#include <span>

namespace {

QPixmap skin(const QString &resource)
{
    SkinArt::initResources();
    QPixmap pixmap(resource);
    Q_ASSERT_X(!pixmap.isNull(), "skin", qPrintable(resource));
    return pixmap;
}

ImageControl *image(QWidget *parent, const char *name, QRect at, const QPixmap &pixmap = {})
{
    auto *control = place(new ImageControl(parent), name, at);
    if (!pixmap.isNull())
        control->setPicture(pixmap);
    return control;
}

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
    auto *panel = place(new Frame(QString::fromLatin1(caption), parent), name, at);
    panel->hide();
    return panel;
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
};

void fields(QWidget *frame, std::span<const Field> rows)
{
    for (const Field &f : rows) {
        captionLabel(frame, f.label, f.caption, twips(f.labelLeft, f.labelTop, f.labelWidth, f.labelHeight));
        lineBox(frame, f.box, twips(f.boxLeft, f.boxTop, f.boxWidth, f.boxHeight));
    }
}

void singleTextFrame(QWidget *window, const char *name, const char *caption, const char *box)
{
    Frame *panel = frame(window, name, caption, CommonFrame);
    whiteOnBlack(multiLineBox(panel, box, twips(75, 210, 3750, 3750)));
}

// A control of the record tables' frames, with its caption where it has one.
struct TableControl
{
    enum Kind { Frame, Caption, Line, MultiLine, List, Button } kind;
    const char *name;
    const char *caption;
    int left, top, width, height;
};

// Makes the controls in the order of the rows; each frame holds the rows
// that follow it up to the next frame.
void tableFrames(QWidget *window, std::span<const TableControl> rows)
{
    QWidget *panel = nullptr;
    for (const TableControl &c : rows) {
        const QRect at = twips(c.left, c.top, c.width, c.height);
        switch (c.kind) {
        case TableControl::Frame:
            panel = frame(window, c.name, c.caption, at);
            break;
        case TableControl::Caption:
            captionLabel(panel, c.name, c.caption, at);
            break;
        case TableControl::Line:
            lineBox(panel, c.name, at);
            break;
        case TableControl::MultiLine:
            multiLineBox(panel, c.name, at);
            break;
        case TableControl::List:
            place(new ListBox(panel), c.name, at);
            break;
        case TableControl::Button:
            pushButton(panel, c.name, c.caption, at);
            break;
        }
    }
}

} // namespace

void Form1::buildScreen()
{
    m_background = skin(SkinArt::Background);
    setWindowIcon(QIcon(skin(SkinArt::Icon)));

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

void Form1::buildButtons()
{
    const QPixmap released = skin(SkinArt::ButtonUp);
    const QPixmap pressed = skin(SkinArt::ButtonDown);
    image(this, "Image1", twips(390, 6195, 345, 345), released);
    image(this, "Image2", twips(1725, 6195, 345, 345), released);
    image(this, "Image3", twips(3105, 6195, 345, 345), released);
    image(this, "Bup", twips(525, 6840, 345, 345), released);
    image(this, "BDN", twips(45, 6840, 345, 345), pressed);

    struct Section
    {
        int section;
        const char *button;
        int left;
        const char *off, *over, *on;
        int storeTop;
    };
    static const Section sections[] = {
        {1, "Image6", 510, "NotesOff", "NotesOver", "NotesOn", 7230},
        {2, "Image7", 1260, "AssetsOff", "AssetsOver", "AssetsOn", 7950},
        {3, "Image8", 2025, "StatsOff", "StatsOver", "StatsOn", 8670},
        {4, "Image9", 2790, "GearOff", "GearOver", "GearOn", 9390},
        {5, "Image10", 3555, "RollOff", "RollOver", "RollOn", 10125},
    };
    for (const Section &s : sections) {
        const auto look = [&](SkinArt::Look l) { return skin(SkinArt::sectionPicture(s.section, l)); };
        const QPixmap off = look(SkinArt::Look::Off);
        image(this, s.off, twips(75, s.storeTop, 765, 705), off);
        image(this, s.over, twips(870, s.storeTop, 765, 705), look(SkinArt::Look::Over));
        image(this, s.on, twips(1665, s.storeTop, 765, 705), look(SkinArt::Look::On));
        image(this, s.button, twips(s.left, 5295, 765, 705), off)->setEnabled(false);
    }
}

void Form1::buildStatsPanels()
{
    Frame *character = frame(this, "Character", "Character", twips(480, 705, 3900, 1470));
    static const Field characterFields[] = {
        {"Label8", "Name:", 90, 240, 555, 225, "Text5", 645, 255, 3105, 285},
        {"Label9", "Age:", 90, 660, 375, 285, "Text6", 630, 630, 450, 300},
        {"Label10", "Sex:", 1170, 675, 375, 255, "Text7", 1590, 645, 495, 285},
        {"Label11", "Race:", 2160, 690, 705, 270, "Text8", 2655, 645, 1095, 315},
        {"Label12", "Height:", 90, 1095, 585, 285, "Text9", 615, 1065, 480, 285},
        {"Label13", "Weight:", 2490, 1110, 615, 210, "Text10", 3105, 1080, 645, 285},
    };
    fields(character, characterFields);

    Frame *attributes = frame(this, "Attributes", "Attributes", twips(495, 2220, 3885, 2520));
    static const Field attributeFields[] = {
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
    fields(attributes, attributeFields);

    singleTextFrame(this, "Skills", "Skills", "Text22");
    singleTextFrame(this, "Spells", "Spells", "Text23");
    singleTextFrame(this, "Adept", "Adept", "Text24");
    singleTextFrame(this, "Cyber", "Cyber", "Text25");
}

void Form1::buildGearPanels()
{
    singleTextFrame(this, "Weapons", "Weapons", "Text47");
    singleTextFrame(this, "Gear", "Gear", "Text48");

    Frame *deck = frame(this, "Deck", "Deck", CommonFrame);
    static const Field deckFields[] = {
        {"Label43", "Type:", 90, 255, 510, 225, "Text44", 615, 240, 3210, 285},
        {"Label42", "Bod:", 60, 660, 615, 225, "Text43", 825, 615, 975, 285},
        {"Label41", "Evasion:", 1845, 645, 630, 210, "Text42", 2670, 615, 1140, 285},
        {"Label40", "Sensors:", 60, 990, 720, 225, "Text41", 840, 990, 960, 285},
        {"Label45", "Masking:", 1860, 1035, 720, 225, "Text40", 2670, 960, 1140, 300},
        {"Label39", "Response:", 60, 1365, 810, 270, "Text46", 840, 1365, 960, 285},
        {"Label38", "Initiative:", 1875, 1410, 780, 270, "Text39", 2655, 1335, 1155, 300},
    };
    fields(deck, deckFields);
    captionLabel(deck, "Label44", "Programs:", twips(75, 1710, 765, 240));
    multiLineBox(deck, "Text45", twips(75, 1965, 3735, 1995));
    setBoxText(control("Text42"), QStringLiteral(" "));
}

void Form1::buildAssetsPanels()
{
    using C = TableControl;
    static const TableControl controls[] = {
        {C::Frame, "Contacts", "Contacts", 480, 705, 3900, 4050},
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

        {C::Frame, "LifeStyles", "Life Styles", 480, 705, 3900, 4050},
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

        {C::Frame, "Vehicles", "Vehicles", 480, 705, 3900, 4050},
        {C::Caption, "Label33", "Name:", 90, 255, 510, 225},
        {C::Line, "Text34", "", 630, 240, 3210, 285},
        {C::Caption, "Label32", "B/A:", 90, 660, 375, 225},
        {C::Line, "Text33", "", 600, 615, 1200, 285},
        {C::Caption, "Label34", "Speed:", 1845, 630, 570, 285},
        {C::Line, "Text35", "", 2430, 615, 1380, 285},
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
    tableFrames(this, controls);
    setBoxText(control("Text35"), QStringLiteral(" "));
}

void Form1::buildNotesAndRoll()
{
    MultiLineBox *notes = multiLineBox(this, "Text1", twips(450, 675, 3990, 4575), false);
    whiteOnBlack(notes);
    notes->hide();

    captionLabel(this, "Label4", "Number of dice to roll:", twips(555, 780, 1620, 210))->hide();
    lineBox(this, "Text2", twips(2160, 750, 525, 285))->hide();
    auto *initiative = place(new QCheckBox(QStringLiteral("Initiative"), this), "Check1", twips(2835, 750, 1485, 255));
    whiteOnBlack(initiative);
    initiative->hide();
    captionLabel(this, "Label5", "Target Number:", twips(555, 1155, 1560, 255))->hide();
    lineBox(this, "Text3", twips(2145, 1140, 540, 285))->hide();
    captionLabel(this, "Label6", "Reaction:", twips(2820, 1170, 780, 255))->hide();
    lineBox(this, "Text4", twips(3630, 1155, 495, 285))->hide();

    Frame *results = frame(this, "Frame1", "Results", twips(840, 1605, 3180, 720));
    auto *resultLine = place(new QLabel(results), "Label7", twips(105, 255, 3000, 405));
    resultLine->setAlignment(Qt::AlignCenter);
    resultLine->setFont(QFont(QStringLiteral("Arial"), 18));
    whiteOnBlack(resultLine);

    pushButton(this, "Command1", "Roll", twips(1875, 2460, 1110, 405))->hide();
}

void Form1::buildTabButtons()
{
    struct Tab
    {
        const char *name;
        const char *caption;
        int left, top, width, height;
    };
    static const Tab tabs[] = {
        {"Command6", "Attributes", 480, 4950, 855, 255},
        {"Command2", "Skills", 1380, 4950, 585, 255},
        {"Command7", "Spells", 1995, 4950, 705, 255},
        {"Command8", "Adept", 2730, 4950, 795, 255},
        {"Command3", "Cyber", 3555, 4950, 810, 255},
        {"Command15", "Contacts", 480, 4845, 1215, 360},
        {"Command16", "Vehicles", 1740, 4845, 1275, 360},
        {"Command17", "Lifestyles", 3060, 4845, 1320, 360},
        {"Command19", "Gear", 480, 4875, 825, 315},
        {"Command20", "Weapons", 2025, 4875, 945, 315},
        {"Command18", "Deck", 3540, 4890, 825, 315},
    };
    for (const Tab &t : tabs)
        pushButton(this, t.name, t.caption, twips(t.left, t.top, t.width, t.height))->hide();
}
