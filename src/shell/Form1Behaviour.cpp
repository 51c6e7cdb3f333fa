// The gadget's own behaviour: the small buttons, the section buttons and
// their pictures, the sections, the tabs and dragging the window.
#include "shell/Form1.h"

#include "controls/ImageControl.h"
#include "shell/Sections.h"

#include <QCoreApplication>
#include <QPushButton>

#include <initializer_list>

namespace {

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

    for (int section = NotesSection; section <= RollSection; ++section) {
        ImageControl *button = image(Sections[section].button);
        connect(button, &ImageControl::clicked, this, [this, section] { chooseSection(section); });
        connect(button, &ImageControl::mouseMove, this, [this, section] { sectionButtonMouseMove(section); });
    }
    connect(image("Image5"), &ImageControl::mouseMove, this, [this] { UpdatePics(); });

    connect(image("Image4"), &ImageControl::mouseDown, this, [this](QPoint pos) { Image4_MouseDown(pos); });
    connect(image("Image4"), &ImageControl::mouseMove, this, [this] { Image4_MouseMove(); });
    connect(image("Image4"), &ImageControl::mouseUp, this, [this] { Dragging = 0; });

    // Every tab sets each panel of its section: shown if the tab shows it,
    // hidden otherwise.
    for (const SectionDescription &section : Sections)
        for (int tab = 0; tab < int(section.tabs.size()); ++tab)
            connect(control<QPushButton>(section.tabs[tab].name), &QPushButton::clicked, this, [this, &section, tab] {
                for (const SectionControl &panel : section.content)
                    control(panel.name)->setVisible(panel.tab == tab);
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
        for (int section = NotesSection; section <= RollSection; ++section)
            control(Sections[section].button)->setEnabled(true);
    } else {
        givePicture("Image1", "Bup");
        PowerOn = 0;
        control("Shape1")->show();
        CurrentSection = 0;
        UpdatePics();
        setShown({"Label1", "Label2", "Label3"}, false);
        setShown({"Image11", "Image12"}, false);
        for (int section = NotesSection; section <= RollSection; ++section)
            control(Sections[section].button)->setEnabled(false);
        hideSectionsBut(MainScreen);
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
    hideSectionsBut(MainScreen);
}

void Form1::Image3_MouseUp(QPoint pos)
{
    givePicture("Image3", "Bup");
    if (releasedOver(control("Image3"), pos))
        endProgram();
}

void Form1::UpdatePics()
{
    for (int section = NotesSection; section <= RollSection; ++section)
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
    const SectionDescription &chosen = Sections[section];
    CurrentSection = section;
    givePicture(chosen.button, chosen.on);
    setShown({"Image11", "Image12"}, false);
    hideSectionsBut(section);
    // Its first content, then its tab buttons.
    for (const SectionControl &c : chosen.content)
        if (c.tab == 0)
            control(c.name)->show();
    for (const TabButton &t : chosen.tabs)
        control(t.name)->show();
}

void Form1::hideSection(int section) const
{
    for (const SectionControl &c : Sections[section].content)
        control(c.name)->hide();
    for (const TabButton &t : Sections[section].tabs)
        control(t.name)->hide();
}

// The Notes text goes here directly, having no hide operation of its own.
// The order does not matter: no other handler runs before the last one is hidden.
void Form1::hideSectionsBut(int kept) const
{
    for (int section = NotesSection; section <= RollSection; ++section)
        if (section != kept)
            hideSection(section);
}

void Form1::DisableStats()
{
    hideSection(StatsSection);
}

void Form1::disableAssets()
{
    hideSection(AssetsSection);
}

void Form1::DisableGear()
{
    hideSection(GearSection);
}

void Form1::DisableRoll()
{
    hideSection(RollSection);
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
