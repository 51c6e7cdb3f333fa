#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Where the skin's bitmaps are in the program's resources. They are drawn by
// art/generator and compiled in from art/art.qrc.

// Must stand outside any namespace: it declares the resource initialiser.
inline void keltabInitArtResources()
{
    Q_INIT_RESOURCE(art);
}

namespace SkinArt {

// The resources live in a static library, whose unreferenced parts the linker
// drops; call this once before loading any picture.
inline void initResources()
{
    static const bool done = (keltabInitArtResources(), true);
    Q_UNUSED(done);
}

// The window's background, 325 x 450, 24-bit colour.
inline const QString Background = QStringLiteral(":/art/background.png");
// The title picture and the second screen picture, 267 x 305 each.
inline const QString TitlePicture = QStringLiteral(":/art/title.png");
inline const QString SecondScreenPicture = QStringLiteral(":/art/status.png");
// The small buttons' released and pressed pictures, 23 x 23.
inline const QString ButtonUp = QStringLiteral(":/art/button-up.png");
inline const QString ButtonDown = QStringLiteral(":/art/button-down.png");
// The window's icon, 32 x 32 in 16 colours.
inline const QString Icon = QStringLiteral(":/art/icon.png");

enum class ButtonPicture { Off, Over, On };

// A section button's picture, 51 x 47: section 1 Notes, 2 Assets, 3 Stats,
// 4 Gear, 5 Roll; an empty text for any other number.
inline QString sectionPicture(int section, ButtonPicture look)
{
    static const char *const names[] = {"notes", "assets", "stats", "gear", "roll"};
    if (section < 1 || section > 5)
        return {};
    const char *suffix = look == ButtonPicture::Off ? "-off.png" : look == ButtonPicture::Over ? "-over.png" : "-on.png";
    return QStringLiteral(":/art/") + QLatin1String(names[section - 1]) + QLatin1String(suffix);
}

// Every picture of the skin.
inline QStringList allPictures()
{
    QStringList all{Background, TitlePicture, SecondScreenPicture, ButtonUp, ButtonDown, Icon};
    for (int section = 1; section <= 5; ++section)
        for (ButtonPicture look : {ButtonPicture::Off, ButtonPicture::Over, ButtonPicture::On})
            all << sectionPicture(section, look);
    return all;
}

} // namespace SkinArt
