#include "output/DIBContainerUnit.h"
#include "output/DirectBlitUnit.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every alpha with random colours, and a frame of random premultiplied pixels.
TImage32 randomPicture(int w, int h, quint32 seed)
{
    QRandomGenerator random(seed);
    TImage32 picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.SetPixel(x, y, (quint32((x + y * w) % 256) << 24) | (random.generate() & 0xFFFFFF));
    return picture;
}

QImage randomFrame(int w, int h, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage frame(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame.setPixel(x, y, random.generate());
    return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

namespace {

// The largest difference of one channel between two frames of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

} // namespace

// Drawn straight or by Qt (a clip makes the painter take Qt's way), a picture
// at its own size gives the same pixels at full opacity, also where it
// reaches over the frame's edges. With an opacity Qt's pipeline rounds some
// channels the other way: never by more than one step.
TEST(DirectBlit, SamePixelsAsQt)
{
    const TImage32 picture = randomPicture(300, 200, 7);
    const QImage start = randomFrame(260, 230, 8);
    for (double opacity : {1.0, 0.9, 0.5, 0.33, 0.01, 0.0})
        for (QPointF at : {QPointF(0, 0), QPointF(-20, 50), QPointF(10.0, -7.0)}) {
            auto draw = [&](bool viaQt) {
                QImage frame = start;
                QPainter painter(&frame);
                painter.translate(3, 4);
                painter.setOpacity(opacity);
                if (viaQt)
                    painter.setClipRect(QRect(-10, -10, 1000, 1000));
                DrawImage32(painter, QRectF(at, QSizeF(picture.Width(), picture.Height())), picture);
                return frame;
            };
            const QImage direct = draw(false), viaQt = draw(true);
            if (opacity == 1.0)
                EXPECT_EQ(direct, viaQt) << "at " << at.x() << "," << at.y();
            else
                EXPECT_LE(largestDifference(direct, viaQt), 1) << opacity << " at " << at.x() << "," << at.y();
        }
}

TEST(DirectBlit, LeavesOtherCasesToQt)
{
    const TImage32 picture = randomPicture(8, 8, 1);
    QImage frame(20, 20, QImage::Format_ARGB32_Premultiplied);
    frame.fill(0);
    QImage other(20, 20, QImage::Format_RGB32);
    {
        QPainter painter(&frame);
        EXPECT_TRUE(BlitImage32(painter, QPoint(1, 1), picture));
        painter.translate(0.5, 0);
        EXPECT_FALSE(BlitImage32(painter, QPoint(1, 1), picture));
        painter.resetTransform();
        painter.scale(2, 2);
        EXPECT_FALSE(BlitImage32(painter, QPoint(1, 1), picture));
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        EXPECT_FALSE(BlitImage32(painter, QPoint(1, 1), picture));
    }
    QPainter painter(&other);
    EXPECT_FALSE(BlitImage32(painter, QPoint(1, 1), picture));
}
