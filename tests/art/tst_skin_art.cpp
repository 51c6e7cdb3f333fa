/*
 * Checks the skin's compiled-in pictures for their sizes, PNG formats, placement on the background
 * and agreement with the generator's output. initTestCase loads the background once, in RGB32,
 * into m_background. Most tests cut pieces out of it at the window places below and compare them
 * with pictures converted the same way, so a difference in stored format never counts as a pixel
 * difference. The format checks read the raw PNG bytes, because the decoded QImage does not keep
 * the file's colour type or palette size. One test runs the generator into a temporary directory
 * and compares its output with the committed files and the resources.
 */
#include "shell/SkinArt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <set>

namespace {

// Places in the window, in pixels.
const QRect ScreenCover(29, 22, 268, 377);
// The top-left corner of the title and second screen pictures.
const QPoint ScreenPicturePlace(29, 45);
const int SectionTop = 353;
// Left edges of the five section buttons, each 51 x 47 at SectionTop, indexed by section number
// minus one.
const int SectionLefts[] = {34, 84, 135, 186, 237};
const int SmallButtonTop = 413;
// Left edges of the three 23 x 23 small buttons, at SmallButtonTop.
const int SmallButtonLefts[] = {26, 115, 207};

QImage load(const QString &path)
{
    // A failed load gives a null image with a warning. Callers then fail on a size or null check
    // rather than here.
    QImage image(path);
    if (image.isNull())
        qWarning("cannot load %s", qPrintable(path));
    return image;
}

QImage rgb(const QImage &image)
{
    // A common format lets an indexed picture and a 24-bit one compare pixel by pixel.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Where two images of one size first differ, and in how many pixels.
QString difference(const QImage &a, const QImage &b)
{
    // Images of different sizes are reported by their sizes, and no pixels are counted.
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // The post-increment is 0 only at the first differing pixel, so that pixel is the
                // one recorded.
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    // An empty text means the images are equal; every caller tests isEmpty.
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ, the first at %2,%3: %4 and %5")
        .arg(count).arg(first.x()).arg(first.y())
        .arg(a.pixel(first), 8, 16, QLatin1Char('0'))
        .arg(b.pixel(first), 8, 16, QLatin1Char('0'));
}

int differingPixels(const QImage &a, const QImage &b)
{
    // Counts over a's size; callers pass images of one size.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The outermost ring of pixels, in order.
QList<QRgb> border(const QImage &image)
{
    // The order is top and bottom pixel for each column, then left and right pixel for each inner
    // row. A 51 x 47 picture gives 2 * 51 + 2 * 45 = 192 entries. Two rings compare equal only if
    // they were taken in this same order.
    QList<QRgb> ring;
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x)
        ring << image.pixel(x, 0) << image.pixel(x, h - 1);
    for (int y = 1; y < h - 1; ++y)
        ring << image.pixel(0, y) << image.pixel(w - 1, y);
    return ring;
}

struct PngHeader
{
    int bitDepth = -1;
    int colourType = -1;
    int paletteEntries = 0;
};

// Reads the header and palette chunks of a PNG file.
PngHeader pngHeader(const QByteArray &bytes)
{
    PngHeader header;
    // Without the PNG signature, the defaults of -1, -1 and 0 come back, and every format check
    // fails.
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return header;
    qsizetype at = 8;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, its data and a 4-byte checksum,
    // hence the step of 12 plus the length.
    while (at + 8 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "IHDR") {
            // IHDR data begins with width and height, 4 bytes each, so bit depth and colour type
            // sit at data offsets 8 and 9.
            header.bitDepth = quint8(bytes.at(at + 8 + 8));
            header.colourType = quint8(bytes.at(at + 8 + 9));
        } else if (type == "PLTE") {
            // Each palette entry is 3 bytes: a 48-byte PLTE chunk holds 16 entries.
            header.paletteEntries = int(length / 3);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + qsizetype(length);
    }
    return header;
}

} // namespace

class TestSkinArt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureSizeAndDepth_data();
    void pictureSizeAndDepth();
    void sectionPicturesAreNamedBySectionAndLook();
    void committedFilesAreWhatTheGeneratorDraws();
    void screenIsBlackWhereTheCoverLies();
    void backgroundUnderEachSectionButtonIsItsOffPicture();
    void sectionPicturesMeetTheScreenAtTheirEdges();
    void sectionLooksAreClearlyDifferent();
    void smallButtonPicturesMeetTheirSockets();
    void screenPicturesFadeIntoTheBlackScreen();

private:
    // Loaded once by initTestCase and only read by the tests.
    QImage m_background;
};

void TestSkinArt::initTestCase()
{
    // Must come before the first load, or no ":/art/" path resolves.
    SkinArt::initResources();
    m_background = rgb(load(SkinArt::Background));
    QVERIFY(!m_background.isNull());
}

void TestSkinArt::pictureSizeAndDepth_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("paletted");

    // One row per picture: the six fixed ones, then 15 section pictures named by their resource
    // paths.
    QTest::newRow("background") << SkinArt::Background << QSize(325, 450) << false;
    QTest::newRow("title") << SkinArt::TitlePicture << QSize(267, 305) << false;
    QTest::newRow("second screen") << SkinArt::SecondScreenPicture << QSize(267, 305) << false;
    QTest::newRow("button up") << SkinArt::ButtonUp << QSize(23, 23) << false;
    QTest::newRow("button down") << SkinArt::ButtonDown << QSize(23, 23) << false;
    QTest::newRow("icon") << SkinArt::Icon << QSize(32, 32) << true;
    for (int section = 1; section <= 5; ++section)
        for (SkinArt::ButtonPicture look : {SkinArt::ButtonPicture::Off, SkinArt::ButtonPicture::Over, SkinArt::ButtonPicture::On}) {
            const QString path = SkinArt::sectionPicture(section, look);
            QTest::newRow(qPrintable(path)) << path << QSize(51, 47) << false;
        }
}

void TestSkinArt::pictureSizeAndDepth()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, paletted);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + QStringLiteral(" is not a resource")));
    const QByteArray bytes = file.readAll();
    const PngHeader header = pngHeader(bytes);
    // Decoding the bytes already read makes the header and the image describe the same file.
    const QImage image = QImage::fromData(bytes);
    QCOMPARE(image.size(), size);
    QVERIFY(!image.hasAlphaChannel());
    if (paletted) {
        // Colour type 3: indexed, with at most 16 entries.
        QCOMPARE(header.colourType, 3);
        // Indexed pictures are checked both in the file's palette and in the decoded colour table.
        QVERIFY(header.paletteEntries >= 2 && header.paletteEntries <= 16);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() <= 16);
    } else {
        // Colour type 2, 8 bits a channel: 24-bit colour.
        QCOMPARE(header.colourType, 2);
        QCOMPARE(header.bitDepth, 8);
    }
}

void TestSkinArt::sectionPicturesAreNamedBySectionAndLook()
{
    QCOMPARE(SkinArt::sectionPicture(1, SkinArt::ButtonPicture::Over), QStringLiteral(":/art/notes-over.png"));
    QCOMPARE(SkinArt::sectionPicture(5, SkinArt::ButtonPicture::On), QStringLiteral(":/art/roll-on.png"));
    QCOMPARE(SkinArt::sectionPicture(0, SkinArt::ButtonPicture::Off), QString());
    QCOMPARE(SkinArt::sectionPicture(6, SkinArt::ButtonPicture::Off), QString());

    const QStringList all = SkinArt::allPictures();
    // The set drops duplicates, so equal sizes mean all 21 paths differ.
    QCOMPARE(std::set<QString>(all.begin(), all.end()).size(), std::size_t(all.size()));
}

void TestSkinArt::committedFilesAreWhatTheGeneratorDraws()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess generator;
    // The generator takes the output directory as its only argument; the test waits up to two
    // minutes for it.
    generator.start(QStringLiteral(KELTAB_ARTGEN), {out.path()});
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());

    const QDir committed(QStringLiteral(KELTAB_ART_DIR));
    const QStringList png{QStringLiteral("*.png")};
    // Lists are sorted by name, so the comparisons below are exact, order included.
    const QStringList drawn = QDir(out.path()).entryList(png, QDir::Files, QDir::Name);
    // The generator draws every resource and nothing else is committed.
    QCOMPARE(committed.entryList(png, QDir::Files, QDir::Name), drawn);
    QStringList resources;
    for (const QString &path : SkinArt::allPictures())
        resources << path.mid(QStringLiteral(":/art/").size());
    resources.sort();
    QCOMPARE(resources, drawn);

    for (const QString &name : drawn) {
        const QImage fresh = load(QDir(out.path()).filePath(name));
        const QImage kept = load(committed.filePath(name));
        const QImage compiled = load(QStringLiteral(":/art/") + name);
        // The committed file must match both the fresh drawing and the compiled resource. Pixels
        // are compared in RGB32, so for indexed pictures the colour tables are checked separately.
        const QString changed = difference(rgb(fresh), rgb(kept));
        QVERIFY2(changed.isEmpty(),
                 qPrintable(name + QStringLiteral(" is not what the generator draws now (")
                            + changed + QStringLiteral("); redraw it with the target art")));
        QVERIFY2(difference(rgb(compiled), rgb(kept)).isEmpty(),
                 qPrintable(name + QStringLiteral(": the resource is not the committed file")));
        if (fresh.format() == QImage::Format_Indexed8)
            QCOMPARE(fresh.colorTable(), kept.colorTable());
    }
}

void TestSkinArt::screenIsBlackWhereTheCoverLies()
{
    // Black wherever the cover lies, but in the section buttons' row; the
    // case around it is not, so the cover's edges are the screen's.
    const QRect buttonRow(SectionLefts[0], SectionTop, SectionLefts[4] + 51 - SectionLefts[0], 47);
    for (int y = ScreenCover.top(); y <= ScreenCover.bottom(); ++y)
        for (int x = ScreenCover.left(); x <= ScreenCover.right(); ++x)
            if (!buttonRow.contains(x, y) && y != SectionTop - 2)
                QVERIFY2(m_background.pixel(x, y) == qRgb(0, 0, 0), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // Two pixels outside the cover: y 20 above and y 401 below (bottom 398 + 3). Both must be
    // non-black across the cover's width plus one pixel on each side.
    for (int x = ScreenCover.left() - 1; x <= ScreenCover.right() + 1; ++x) {
        QVERIFY(m_background.pixel(x, ScreenCover.top() - 2) != qRgb(0, 0, 0));
        QVERIFY(m_background.pixel(x, ScreenCover.bottom() + 3) != qRgb(0, 0, 0));
    }
    for (int y = ScreenCover.top() - 1; y <= ScreenCover.bottom() + 1; ++y) {
        // Likewise x 27 and x 298 (right 296 + 2) down the cover's height plus one row each way.
        QVERIFY(m_background.pixel(ScreenCover.left() - 2, y) != qRgb(0, 0, 0));
        QVERIFY(m_background.pixel(ScreenCover.right() + 2, y) != qRgb(0, 0, 0));
    }
}

void TestSkinArt::backgroundUnderEachSectionButtonIsItsOffPicture()
{
    for (int section = 1; section <= 5; ++section) {
        // The cut-out must equal the Off picture exactly, pixel for pixel.
        const QRect place(SectionLefts[section - 1], SectionTop, 51, 47);
        const QImage off = rgb(load(SkinArt::sectionPicture(section, SkinArt::ButtonPicture::Off)));
        const QString changed = difference(m_background.copy(place), off);
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("section %1: ").arg(section) + changed));
    }
}

void TestSkinArt::sectionPicturesMeetTheScreenAtTheirEdges()
{
    // Every look leaves the outermost ring as the background has it, so a
    // button never shows a seam, lit or not; the last row lies below the
    // cover and is seen even while the screen is off.
    for (int section = 1; section <= 5; ++section) {
        const QRect place(SectionLefts[section - 1], SectionTop, 51, 47);
        // Off already equals the background cut-out, so only the lit looks are checked against its
        // ring.
        const QList<QRgb> expected = border(m_background.copy(place));
        for (SkinArt::ButtonPicture look : {SkinArt::ButtonPicture::Over, SkinArt::ButtonPicture::On}) {
            const QImage picture = rgb(load(SkinArt::sectionPicture(section, look)));
            QVERIFY2(border(picture) == expected, qPrintable(SkinArt::sectionPicture(section, look)));
        }
    }
}

void TestSkinArt::sectionLooksAreClearlyDifferent()
{
    for (int section = 1; section <= 5; ++section) {
        const QImage off = rgb(load(SkinArt::sectionPicture(section, SkinArt::ButtonPicture::Off)));
        const QImage over = rgb(load(SkinArt::sectionPicture(section, SkinArt::ButtonPicture::Over)));
        const QImage on = rgb(load(SkinArt::sectionPicture(section, SkinArt::ButtonPicture::On)));
        // A tenth of the picture at least changes between any two looks.
        const int enough = 51 * 47 / 10;
        QVERIFY(differingPixels(off, over) > enough);
        QVERIFY(differingPixels(over, on) > enough);
        QVERIFY(differingPixels(off, on) > enough);
        // Lit looks are brighter than the dim one.
        auto brightness = [](const QImage &image) {
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    sum += qGray(image.pixel(x, y));
            return sum;
        };
        // The sums are qint64, so brightness(off) * 3 / 2 cannot overflow; a lit look must exceed
        // one and a half times the dim one.
        QVERIFY(brightness(over) > brightness(off) * 3 / 2);
        QVERIFY(brightness(on) > brightness(off) * 3 / 2);
    }
}

void TestSkinArt::smallButtonPicturesMeetTheirSockets()
{
    const QImage up = rgb(load(SkinArt::ButtonUp));
    const QImage down = rgb(load(SkinArt::ButtonDown));
    // At least 132 pixels (529 / 4) must differ between the two looks.
    QVERIFY(differingPixels(up, down) > 23 * 23 / 4);
    for (int left : SmallButtonLefts) {
        // Both looks must match the ring at each of the three places, so all three sockets need
        // one ring.
        const QList<QRgb> socket = border(m_background.copy(left, SmallButtonTop, 23, 23));
        QVERIFY(border(up) == socket);
        QVERIFY(border(down) == socket);
    }
}

void TestSkinArt::screenPicturesFadeIntoTheBlackScreen()
{
    // Both pictures lie on the black screen below its top row of commands:
    // their top edge and their sides down to the horizon are black, so no
    // seam shows where they end.
    const QImage title = rgb(load(SkinArt::TitlePicture));
    const QImage second = rgb(load(SkinArt::SecondScreenPicture));
    for (const QImage &picture : {title, second})
        for (QRgb pixel : border(picture.copy(0, 0, picture.width(), 200)))
            QCOMPARE(pixel, qRgb(0, 0, 0));
    // The title at 29,45 reaches x 295 and y 349, inside the cover's 29..296 by 22..398.
    QVERIFY(QRect(ScreenCover).contains(QRect(ScreenPicturePlace, title.size())));
    // At least 8143 pixels (267 * 305 / 10) must differ.
    QVERIFY(differingPixels(title, second) > 267 * 305 / 10);
}

// Runs without a widget application; the tests only decode images and start a process.
QTEST_GUILESS_MAIN(TestSkinArt)
#include "tst_skin_art.moc"
