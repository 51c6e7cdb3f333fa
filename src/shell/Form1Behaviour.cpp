// The gadget's own behaviour: the small buttons, the section buttons and
// their pictures, the sections, the tabs and dragging the window.
#include "shell/Form1.h"

#include "controls/ImageControl.h"

#include <QCoreApplication>
#include <QPushButton>

#include <array>
#include <initializer_list>

namespace {

struct SectionButton
{
    const char *button;
    const char *off;
    const char *over;
    const char *on;
};

// Indexed by section number; 0 is the main screen and has no button.
constexpr std::array<SectionButton, 6> SectionButtons = {{
    {nullptr, nullptr, nullptr, nullptr},
    {"Image6", "NotesOff", "NotesOver", "NotesOn"},
    {"Image7", "AssetsOff", "AssetsOver", "AssetsOn"},
    {"Image8", "StatsOff", "StatsOver", "StatsOn"},
    {"Image9", "GearOff", "GearOver", "GearOn"},
    {"Image10", "RollOff", "RollOver", "RollOn"},
}};

struct Tab
{
    const char *button;
    std::initializer_list<const char *> sectionPanels; // in the order every tab of the section sets them
    std::initializer_list<const char *> shows;
};

constexpr auto StatsPanels = {"Character", "Attributes", "Skills", "Spells", "Adept", "Cyber"};
constexpr auto AssetsPanels = {"Contacts", "Vehicles", "LifeStyles"};
constexpr auto GearPanels = {"Gear", "Weapons", "Deck"};

const Tab Tabs[] = {
    {"Command6", StatsPanels, {"Character", "Attributes"}},
    {"Command2", StatsPanels, {"Skills"}},
    {"Command7", StatsPanels, {"Spells"}},
    {"Command8", StatsPanels, {"Adept"}},
    {"Command3", StatsPanels, {"Cyber"}},
    {"Command15", AssetsPanels, {"Contacts"}},
    {"Command16", AssetsPanels, {"Vehicles"}},
    {"Command17", AssetsPanels, {"LifeStyles"}},
    {"Command19", GearPanels, {"Gear"}},
    {"Command20", GearPanels, {"Weapons"}},
    {"Command18", GearPanels, {"Deck"}},
};

bool contains(std::initializer_list<const char *> names, const char *name)
{
    for (const char *n : names)
        if (qstrcmp(n, name) == 0)
            return true;
    return false;
}

// Released over the button: edges included, measured from its own corner.
bool releasedOver(const QWidget *button, QPoint pos)
{
    return pos.x() >= 0 && pos.x() <= button->width() && pos.y() >= 0 && pos.y() <= button->height();
}

} // namespace

void Form1::setShown(std::initializer_list<const char *> names, bool shown) const
{
    for (const char *name : names)
        control(name)->setVisible(shown);
}

void Form1::givePicture(const char *button, const char *store) const
{
    control<ImageControl>(button)->setPicture(control<ImageControl>(store)->picture());
}

void Form1::connectGadget()
{
    auto image = [this](const char *name) { return control<ImageControl>(name); };

    connect(image("Image1"), &ImageControl::mouseDown, this, [this] { Image1_MouseDown(); });
    connect(image("Image2"), &ImageControl::mouseDown, this, [this] { givePicture("Image2", "BDN"); });
    connect(image("Image2"), &ImageControl::mouseUp, this, [this](QPoint pos) { Image2_MouseUp(pos); });
    connect(image("Image3"), &ImageControl::mouseDown, this, [this] { givePicture("Image3", "BDN"); });
    connect(image("Image3"), &ImageControl::mouseUp, this, [this](QPoint pos) { Image3_MouseUp(pos); });

    for (int section = 1; section <= 5; ++section) {
        ImageControl *button = image(SectionButtons[section].button);
        connect(button, &ImageControl::clicked, this, [this, section] { chooseSection(section); });
        connect(button, &ImageControl::mouseMove, this, [this, section] { sectionButtonMouseMove(section); });
    }
    connect(image("Image5"), &ImageControl::mouseMove, this, [this] { UpdatePics(); });

    connect(image("Image4"), &ImageControl::mouseDown, this, [this](QPoint pos) { Image4_MouseDown(pos); });
    connect(image("Image4"), &ImageControl::mouseMove, this, [this] { Image4_MouseMove(); });
    connect(image("Image4"), &ImageControl::mouseUp, this, [this] { Dragging = 0; });

    for (const Tab &tab : Tabs)
        connect(control<QPushButton>(tab.button), &QPushButton::clicked, this, [this, &tab] {
            for (const char *panel : tab.sectionPanels)
                control(panel)->setVisible(contains(tab.shows, panel));
        });
}

void Form1::Image1_MouseDown()
{
    if (PowerOn == 0) {
        givePicture("Image1", "BDN");
        PowerOn = 1;
        control("Shape1")->hide();
        setShown({"Label1", "Label2", "Label3"}, true);
        control("Image11")->show();
        for (int section = 1; section <= 5; ++section)
            control(SectionButtons[section].button)->setEnabled(true);
    } else {
        givePicture("Image1", "Bup");
        PowerOn = 0;
        control("Shape1")->show();
        CurrentSection = 0;
        UpdatePics();
        setShown({"Label1", "Label2", "Label3"}, false);
        setShown({"Image11", "Image12"}, false);
        for (int section = 1; section <= 5; ++section)
            control(SectionButtons[section].button)->setEnabled(false);
        control("Text1")->hide();
        disableAssets();
        DisableRoll();
        DisableStats();
        DisableGear();
    }
}

void Form1::Image2_MouseUp(QPoint pos)
{
    givePicture("Image2", "Bup");
    if (!releasedOver(control("Image2"), pos) || PowerOn != 1)
        return;
    if (ScreenToggle == 0) {
        CurrentSection = 0;
        UpdatePics();
        control("Image11")->show();
        control("Image12")->hide();
        control("Text1")->hide();
        DisableRoll();
        disableAssets();
        DisableGear();
        DisableStats();
        ScreenToggle = 1;
    } else {
        ScreenToggle = 0;
        CurrentSection = 0;
        UpdatePics();
        control("Image12")->show();
        control("Image11")->hide();
        control("Text1")->hide();
        DisableRoll();
        disableAssets();
        DisableGear();
        DisableStats();
    }
}

void Form1::Image3_MouseUp(QPoint pos)
{
    givePicture("Image3", "Bup");
    if (releasedOver(control("Image3"), pos))
        endProgram();
}

void Form1::UpdatePics()
{
    for (int section = 1; section <= 5; ++section)
        if (section != CurrentSection)
            givePicture(SectionButtons[section].button, SectionButtons[section].off);
}

void Form1::sectionButtonMouseMove(int section)
{
    UpdatePics();
    if (CurrentSection != section)
        givePicture(SectionButtons[section].button, SectionButtons[section].over);
}

void Form1::chooseSection(int section)
{
    CurrentSection = section;
    givePicture(SectionButtons[section].button, SectionButtons[section].on);
    switch (section) {
    case 1: // Notes
        setShown({"Image11", "Image12"}, false);
        control("Text1")->show();
        DisableRoll();
        disableAssets();
        DisableStats();
        DisableGear();
        break;
    case 2: // Assets
        setShown({"Image12", "Image11", "Text1"}, false);
        DisableRoll();
        DisableStats();
        DisableGear();
        setShown({"Command15", "Command16", "Command17", "Contacts"}, true);
        break;
    case 3: // Stats
        setShown({"Image11", "Image12", "Text1"}, false);
        DisableRoll();
        disableAssets();
        DisableGear();
        setShown({"Character", "Attributes", "Command2", "Command3", "Command6", "Command7", "Command8"}, true);
        break;
    case 4: // Gear
        setShown({"Image11", "Image12", "Text1"}, false);
        DisableRoll();
        disableAssets();
        DisableStats();
        setShown({"Gear", "Command18", "Command19", "Command20"}, true);
        break;
    case 5: // Roll
        DisableStats();
        disableAssets();
        setShown({"Image11", "Image12", "Text1"}, false);
        DisableGear();
        setShown({"Command1", "Frame1", "Label4", "Label5", "Label6", "Check1", "Text2", "Text3", "Text4"}, true);
        break;
    }
}

void Form1::DisableStats()
{
    setShown({"Character", "Attributes", "Skills", "Spells", "Adept", "Cyber",
              "Command2", "Command3", "Command6", "Command7", "Command8"}, false);
}

void Form1::disableAssets()
{
    setShown({"Contacts", "Vehicles", "LifeStyles", "Command15", "Command16", "Command17"}, false);
}

void Form1::DisableGear()
{
    setShown({"Weapons", "Deck", "Gear", "Command18", "Command19", "Command20"}, false);
}

void Form1::DisableRoll()
{
    setShown({"Command1", "Frame1", "Label4", "Label5", "Label6", "Check1", "Text2", "Text3", "Text4"}, false);
}

void Form1::Image4_MouseDown(QPoint pos)
{
    // The contacts list is left alone: emptied here, it would show none of
    // the contacts that ContactCount still counts and that a save still writes.
    Dragging = 1;
    DragStartX = pos.x();
    DragStartY = pos.y();
    WindowLeft = x() * 15;
    WindowTop = y() * 15;
}

void Form1::Image4_MouseMove()
{
    if (Dragging == 1) {
        // Measured from where the window was last put rather than from the
        // surface's corner: a window manager moves the window a little after
        // it is asked to, and a corner read before then would make it jitter.
        const QPoint global = control<ImageControl>("Image4")->lastGlobalPos();
        const int X = global.x() - WindowLeft / 15;
        const int Y = global.y() - WindowTop / 15;
        const int newLeft = WindowLeft + 15 * (X - DragStartX);
        const int newTop = WindowTop + 15 * (Y - DragStartY);
        move(newLeft / 15, newTop / 15);
        WindowLeft = newLeft;
        WindowTop = newTop;
    }
    UpdatePics();
}

void Form1::endProgram()
{
    emit programEnding();
    QCoreApplication::quit();
}
