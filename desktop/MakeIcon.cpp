// Draws the program's icon, a light over an open book, and writes it into an
// icon theme tree: PNG pictures at the usual sizes and the scalable SVG, all
// from the same shapes.
//     lumiscript_icon <folder>   writes <folder>/hicolor/<n>x<n>/apps/lumiscript.png
//                                and <folder>/hicolor/scalable/apps/lumiscript.svg
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QTransform>

#include <cmath>
#include <cstdio>

namespace {

// The side of the square in which every shape's coordinates are given. The SVG uses it as its
// viewBox and writePng scales it down, so a changed value needs the shapes redrawn to match.
constexpr int Box = 256;
const int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Shape
{
    QPainterPath path;
    QColor color;
};

QPainterPath page(bool left)
{
    // The left page; the right one is its mirror image across the spine.
    QPainterPath p;
    p.moveTo(38, 214);
    p.lineTo(38, 150);
    p.cubicTo(70, 136, 102, 138, 124, 154);
    p.lineTo(124, 218);
    p.cubicTo(102, 203, 70, 201, 38, 214);
    p.closeSubpath();
    // Mirroring maps x to 256 - x: the inner edge at 124 lands on 132 and the outer one at 38 on
    // 218, which leaves a gap of 8 at the spine.
    return left ? p : QTransform(-1, 0, 0, 1, Box, 0).map(p);
}

// List order is painting order in both outputs, so the background comes first and the text lines
// follow the pages they lie on. Parts within one shape must not overlap: QPainterPath fills
// odd-even by default and SVG nonzero, and an overlap could look different in the two.
QList<Shape> shapes()
{
    QList<Shape> list;
    QPainterPath back;
    back.addRoundedRect(QRectF(12, 12, 232, 232), 44, 44);
    list.append({back, QColor(0x1d, 0x35, 0x57)});

    const QPointF light(128, 86);
    QPainterPath sun;
    sun.addEllipse(light, 32, 32);
    // Five rays over the book: left, up-left, up, up-right, right.
    QPainterPath rays;
    for (const int degrees : {180, 225, 270, 315, 0}) {
        QPainterPath ray;
        // A ray is built pointing right from the origin, centred on the x axis. It spans 42 to 64
        // from the centre, 10 clear of the disc's radius of 32.
        ray.addRoundedRect(QRectF(42, -6, 22, 12), 6, 6);
        // The rotation acts first and the shift second, so each ray turns about the light's
        // centre. With y growing downwards, 270 degrees points up: that ray runs from y 44 to y
        // 22.
        rays.addPath(QTransform().translate(light.x(), light.y()).rotate(degrees).map(ray));
    }
    list.append({sun, QColor(0xff, 0xc9, 0x3c)});
    list.append({rays, QColor(0xff, 0xc9, 0x3c)});

    QPainterPath pages = page(true);
    pages.addPath(page(false));
    list.append({pages, QColor(0xf6, 0xf2, 0xe6)});

    // Lines of text on both pages.
    QPainterPath lines;
    for (const int y : {166, 180, 194}) {
        lines.addRoundedRect(QRectF(52, y, 58, 6), 3, 3);
        // The left line's mirror image: 256 - 52 - 58 = 146, so it covers 146 to 204 against 52 to
        // 110.
        lines.addRoundedRect(QRectF(Box - 52 - 58, y, 58, 6), 3, 3);
    }
    list.append({lines, QColor(0x8d, 0xa9, 0xc4)});
    return list;
}

QString number(qreal value)
{
    // Rounds to two decimals, and 'g' then drops trailing zeros: 102.456 gives 102.46 and 38 stays
    // 38. The decimal sign is a point in every locale, as SVG needs.
    return QString::number(std::round(value * 100) / 100, 'g', 6);
}

// SVG path data of a painter path: moves, lines and cubic curves.
QString pathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A new move closes the subpath before it; the first has none before it, and the last
            // is closed by the Z added on return.
            if (i > 0)
                d += QStringLiteral("Z ");
            d += QStringLiteral("M%1 %2 ").arg(number(e.x), number(e.y));
        } else if (e.isLineTo()) {
            d += QStringLiteral("L%1 %2 ").arg(number(e.x), number(e.y));
        } else if (e.isCurveTo()) {
            // A cubic curve takes three elements, the first control point, the second and the end
            // point, so the index skips two more once they are used.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6 ")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(to.x), number(to.y));
            i += 2;
        }
    }
    return d + QLatin1Char('Z');
}

bool writeSvg(const QString &file, const QList<Shape> &list)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Box << "\" height=\"" << Box << "\" viewBox=\"0 0 "
      << Box << ' ' << Box << "\">\n";
    for (const Shape &shape : list)
        s << "  <path fill=\"" << shape.color.name() << "\" d=\"" << pathData(shape.path) << "\"/>\n";
    s << "</svg>\n";
    // The stream buffers its text; without the flush a failed write could still be pending when
    // the error is read.
    s.flush();
    return out.error() == QFileDevice::NoError;
}

bool writePng(const QString &file, int size, const QList<Shape> &list)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show outside the rounded background.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Maps the 256 box onto the picture: at size 16 the factor is 0.0625, and the background's
    // margin of 12 becomes 0.75 pixel.
    painter.scale(qreal(size) / Box, qreal(size) / Box);
    for (const Shape &shape : list) {
        painter.setBrush(shape.color);
        painter.drawPath(shape.path);
    }
    painter.end();
    return image.save(file, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QList<Shape> list = shapes();
    // Opening a file does not create its folders, so mkpath has to come first.
    bool ok = QDir().mkpath(root + QStringLiteral("scalable/apps")) &&
              writeSvg(root + QStringLiteral("scalable/apps/lumiscript.svg"), list);
    for (const int size : Sizes) {
        const QString folder = root + QStringLiteral("%1x%1/apps").arg(size);
        // After the first failure nothing more is written, but the files already made stay.
        ok = ok && QDir().mkpath(folder) && writePng(folder + QStringLiteral("/lumiscript.png"), size, list);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the icons into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
