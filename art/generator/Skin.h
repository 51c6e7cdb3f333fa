#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

// Every bitmap of the gadget's skin, drawn from code. Places are the
// window's, in pixels from its top-left corner.
namespace Skin {

enum class ButtonState { Off, Over, On };

inline constexpr QSize WindowSize(325, 450);
// The black screen, exactly where the window's screen cover lies.
inline constexpr QRect ScreenRect(29, 22, 268, 377);
// Where the title picture and the second screen picture are shown.
inline constexpr QPoint ScreenPicturePlace(29, 45);
inline constexpr QSize ScreenPictureSize(267, 305);

inline constexpr int SectionCount = 5;
inline constexpr QSize SectionButtonSize(51, 47);
inline constexpr int SectionButtonTop = 353;
inline constexpr std::array<int, SectionCount> SectionButtonLefts{34, 84, 135, 186, 237};
inline constexpr std::array<const char *, SectionCount> SectionNames{"Notes", "Assets", "Stats",
                                                                     "Gear", "Roll"};

inline constexpr QSize SmallButtonSize(23, 23);
inline constexpr int SmallButtonTop = 413;
inline constexpr std::array<int, 3> SmallButtonLefts{26, 115, 207};
inline constexpr std::array<const char *, 3> SmallButtonNames{"Power", "Main", "Close"};

inline constexpr QSize IconSize(32, 32);

// section is 0 (Notes) to 4 (Roll).
QRect sectionButtonRect(int section);
QRect smallButtonRect(int button);

QImage background();
QImage titleScreen();
QImage statusScreen();
QImage sectionPicture(int section, ButtonState look);
QImage smallButton(bool pressed);
QImage icon();

struct Picture
{
    QString fileName;
    QImage image;
};

// Every bitmap with the name of its file.
QList<Picture> allPictures();

// The window as a user sees it switched on: the background, the section
// buttons in the looks given, the small buttons released, and optionally
// the title picture with the screen's top row of commands.
QImage composeWindow(const std::array<ButtonState, SectionCount> &looks, bool withTitle);

} // namespace Skin
