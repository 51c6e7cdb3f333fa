// The gadget's own behaviour: the small buttons, the section buttons and
// their pictures, the sections, the tabs and dragging the window.
#include "shell/Form1.h"

#include "controls/ImageControl.h"

#include <QCoreApplication>
#include <QPushButton>

#include <array>
#include <initializer_list>

namespace {

struct Section
{
    const char *button;
    const char *off;
    const char *over;
    const char *on;
    void (*hide)(Form1 &); // all of the section's content
    std::initializer_list<const char *> first; // what its click shows: its first content and its tab buttons
};

// Indexed by section number; 0 is the main screen and has no button.
const std::array<Section, 6> Sections = {{
    {nullptr, nullptr, nullptr, nullptr, nullptr, {}},
    {"Image6", "NotesOff", "NotesOver", "NotesOn", [](Form1 &f) { f.control("Text1")->hide(); }, {"Text1"}},
    {"Image7", "AssetsOff", "AssetsOver", "AssetsOn", [](Form1 &f) { f.disableAssets(); },
     {"Command15", "Command16", "Command17", "Contacts"}},
    {"Image8", "StatsOff", "StatsOver", "StatsOn", [](Form1 &f) { f.DisableStats(); },
     {"Character", "Attributes", "Command2", "Command3", "Command6", "Command7", "Command8"}},
    {"Image9", "GearOff", "GearOver", "GearOn", [](Form1 &f) { f.DisableGear(); },
     {"Gear", "Command18", "Command19", "Command20"}},
    {"Image10", "RollOff", "RollOver", "RollOn", [](Form1 &f) { f.DisableRoll(); },
     {"Command1", "Frame1", "Label4", "Label5", "Label6", "Check1", "Text2", "Text3", "Text4"}},
}};

// Hides the content of every section but the one kept; 0 keeps none. The
// order does not matter: no other handler runs before the last one is hidden.
void hideSectionsBut(Form1 &form, int kept)
{
    for (int section = 1; section <= 5; ++section)
        if (section != kept)
            Sections[section].hide(form);
}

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
        ImageControl *button = image(Sections[section].button);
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
            control(Sections[section].button)->setEnabled(true);
    } else {
        givePicture("Image1", "Bup");
        PowerOn = 0;
        control("Shape1")->show();
        CurrentSection = 0;
        UpdatePics();
        setShown({"Label1", "Label2", "Label3"}, false);
        setShown({"Image11", "Image12"}, false);
        for (int section = 1; section <= 5; ++section)
            control(Sections[section].button)->setEnabled(false);
        hideSectionsBut(*this, 0);
    }
}

void Form1::Image2_MouseUp(QPoint pos)
{
    givePicture("Image2", "Bup");
    if (!releasedOver(control("Image2"), pos) || PowerOn != 1)
        return;
    // The two screen pictures take turns.
    ScreenToggle = ScreenToggle == 0 ? 1 : 0;
    CurrentSection = 0;
    UpdatePics();
    control("Image11")->setVisible(ScreenToggle == 1);
    control("Image12")->setVisible(ScreenToggle == 0);
    hideSectionsBut(*this, 0);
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
            givePicture(Sections[section].button, Sections[section].off);
}

void Form1::sectionButtonMouseMove(int section)
{
    UpdatePics();
    if (CurrentSection != section)
        givePicture(Sections[section].button, Sections[section].over);
}

void Form1::chooseSection(int section)
{
    CurrentSection = section;
    givePicture(Sections[section].button, Sections[section].on);
    setShown({"Image11", "Image12"}, false);
    hideSectionsBut(*this, section);
    setShown(Sections[section].first, true);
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
