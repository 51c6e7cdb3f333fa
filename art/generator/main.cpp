// keltab_artgen: draws every bitmap of the skin into a folder.
//
//   keltab_artgen OUTPUT_DIR [--screenshots DOCS_DIR]
//
// With --screenshots it also writes skin-off.png and skin-on.png, the window
// composed with the pictures in their places.

#include "Skin.h"

#include <QDir>
#include <QImageWriter>
#include <QStringList>

#include <cstdio>

namespace {

bool save(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "keltab_artgen: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

int usage()
{
    std::fprintf(stderr, "usage: keltab_artgen OUTPUT_DIR [--screenshots DOCS_DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 1 && !(args.size() == 3 && args[1] == QLatin1String("--screenshots")))
        return usage();

    const QDir out(args[0]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "keltab_artgen: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    bool ok = true;
    for (const Skin::Picture &picture : Skin::allPictures())
        ok = save(picture.image, out.filePath(picture.fileName)) && ok;

    if (args.size() == 3) {
        const QDir docs(args[2]);
        QDir().mkpath(docs.path());
        using Skin::ButtonState;
        const std::array<ButtonState, Skin::SectionCount> off{ButtonState::Off, ButtonState::Off, ButtonState::Off, ButtonState::Off, ButtonState::Off};
        const std::array<ButtonState, Skin::SectionCount> on{ButtonState::Off, ButtonState::Over, ButtonState::On, ButtonState::Off, ButtonState::Off};
        ok = save(Skin::composeWindow(off, false), docs.filePath(QStringLiteral("skin-off.png"))) && ok;
        ok = save(Skin::composeWindow(on, true), docs.filePath(QStringLiteral("skin-on.png"))) && ok;
    }
    return ok ? 0 : 1;
}
