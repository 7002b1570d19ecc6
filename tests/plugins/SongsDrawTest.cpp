// The rows of the songs page drawn into a picture and read back: part cards
// in their kind colours, the one-line rows and the current search result.
#include "plugins/SongsDrawUnit.h"

#include "tests/plugins/SongPartSample.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

// The pixel checks and the expected heights below are derived from this value: the gradient's end
// is read at row H - 1, which is 15.
constexpr int H = 16;

QImage drawCard(const TSongChunk &part, bool selected, bool classified, TColor color, int height = 80)
{
    // This format has no transparency, so a pixel read back is opaque and can be compared with a
    // plain colour.
    QImage image(300, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPalette palette;
    // The palette's base is fixed to white, so the expected body colour doesn't depend on the
    // desktop theme.
    palette.setColor(QPalette::Base, Qt::white);
    DrawSongPartCard(painter, QRect(0, 0, 300, height), part, {}, selected, classified, color, H, palette);
    return image;
}

} // namespace

TEST(SongsDraw, AnUnclassifiedCardRunsFromTheDefaultColourToItsDarkeningOverAnUntintedBody)
{
    const QImage image = drawCard(songPart(QString(), QStringLiteral("a\r\n")), false, false, DefaultChunkColor);
    // The top row is the frame; the gradient starts under it.
    const QColor top = image.pixelColor(150, 1);
    // Row 1 already lies a little way into the gradient, hence the tolerance around the start
    // colour.
    EXPECT_NEAR(top.red(), 139, 5);
    EXPECT_NEAR(top.green(), 155, 5);
    EXPECT_NEAR(top.blue(), 255, 5);
    // The end colour is the start divided by 1.3 and cut to whole numbers: 139, 155 and 255 give
    // 106, 119 and 196. Row H - 1 has to reach it exactly.
    EXPECT_EQ(image.pixelColor(150, H - 1), QColor(106, 119, 196));
    EXPECT_EQ(image.pixelColor(150, 40), QColor(Qt::white));
    // The frame in the darkened colour, the strip under the card left alone.
    EXPECT_EQ(image.pixelColor(0, 40), QColor(106, 119, 196));
    EXPECT_EQ(image.pixelColor(150, 79), QColor(Qt::white));
}

TEST(SongsDraw, AClassifiedCardHasItsBodyTintedByTheKindColour)
{
    const TColor green = 0x00C000;
    const QImage image = drawCard(songPart(QString(), QString()), false, true, green);
    // The body is checked against the colour helpers themselves, so a change of the factor 0.9 or
    // 1.3 in the drawing has to be made here too.
    EXPECT_EQ(image.pixelColor(150, 40), TColorToQColor(LightenRGB(green, 0.9f)));
    EXPECT_EQ(image.pixelColor(150, H - 1), TColorToQColor(DarkenColor(green, 1.3f)));
}

TEST(SongsDraw, ALongPartMakesATallerCard)
{
    QFont font;
    // A size in pixels keeps the measured heights independent of the screen's resolution.
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const TSongChunk shortPart = songPart("V", "one line\r\n");
    TSongChunk longPart = songPart("V", QString());
    for (int i = 0; i < 20; ++i)
        longPart.Text += QStringLiteral("a line of the song\r\n");
    const int shortHeight = SongPartCardHeight(shortPart, 300, H, metrics);
    // One line of text plus twice H, that is 32 pixels more. The line end closing the text doesn't
    // count as a second line.
    EXPECT_EQ(shortHeight, metrics.height() + 2 * H);
    EXPECT_GT(SongPartCardHeight(longPart, 300, H, metrics), shortHeight);
    // Half the width makes the lines wrap, so the same text needs a taller card.
    EXPECT_GT(SongPartCardHeight(longPart, 150, H, metrics), SongPartCardHeight(longPart, 300, H, metrics));
}

TEST(SongsDraw, TheCurrentResultRowHasItsOwnBackgroundUnlessSelected)
{
    const TSongChunk part = songPart("Припев", "Слава\r\n");
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, Qt::blue);
    for (const auto &[current, selected, expected] :
         {std::tuple{true, false, QColor(224, 224, 240)}, std::tuple{false, false, QColor(Qt::white)},
          std::tuple{true, true, QColor(Qt::blue)}}) {
        QImage image(400, 20, QImage::Format_RGB32);
        // Black is none of the expected colours, so a row that left its background unpainted would
        // fail.
        image.fill(Qt::black);
        QPainter painter(&image);
        const int head = DrawSongResultRow(painter, QRect(0, 0, 400, 20), 12, part, QString(), {}, true, selected,
                                           current, palette);
        // The painter is ended before the picture is read, so that all drawing is finished.
        painter.end();
        // The pixel lies near the lower right corner, clear of the short text, and shows the
        // background alone. With both flags set, the selection's colour wins.
        EXPECT_EQ(image.pixelColor(398, 18), expected) << current << selected;
        // The head: "(12) : Припев" measured in the painter's font.
        EXPECT_NEAR(head, 2 + QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("(12) : Припев")), 2)
            << current << selected;
    }
}

TEST(SongsDraw, TheCardTextIsThePartsLinesJoinedByBlanks)
{
    // Each line is trimmed before joining, so "  Свет утра" and " над землёй " meet with a single
    // blank, and the closing line end adds none.
    EXPECT_EQ(SongPartBlankLines(songPart("x", "  Свет утра\r\n над землёй \r\n")), "Свет утра над землёй");
}
