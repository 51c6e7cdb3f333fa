#pragma once

#include <QRect>

#include <array>
#include <span>

class QWidget;

// The sections by number, as CurrentSection holds them, left to right on the case.
enum SectionNumber : int { MainScreen, NotesSection, AssetsSection, StatsSection, GearSection, RollSection };

// A control that a section shows and hides, lying directly on the window: a
// panel with all that it holds, the Notes text or one of the dice controls.
struct SectionControl
{
    const char *name;
    // The tab button that shows it, counted from the left. The section's
    // click shows what tab 0 shows; in a section without tab buttons that is
    // all of its content.
    int tab;
    // Makes the control on the window at its place, with its caption and
    // what it holds.
    void (*build)(QWidget &window, const char *name);
};

// A tab button: a push button on the window, under its section's panels.
struct TabButton
{
    const char *name;
    const char *caption;
    QRect at;
};

// One section of the gadget: its button with the stores of its three
// pictures, the content that it shows and hides, and its row of tab buttons.
struct SectionDescription
{
    const char *button;
    int buttonLeft; // twips; the five stand in one row
    // The stores of the off, over and on pictures, on a grid below the
    // window: a row for each section, a column for each picture.
    const char *off, *over, *on;
    int storeTop; // twips
    // In the order in which they are made, and in which the tabs and the
    // hide operations go through them.
    std::span<const SectionControl> content;
    // Left to right.
    std::span<const TabButton> tabs;
};

// Indexed by section number; the main screen has nothing.
extern const std::array<SectionDescription, RollSection + 1> Sections;
