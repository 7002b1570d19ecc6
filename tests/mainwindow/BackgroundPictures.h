#pragma once
// Pictures and templates for the background tests: JPEG files of one colour,
// and a copy of the sample template that names a background picture of its own.
#include "core/FoldersUnit.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

// A JPEG of one colour at the path (folders made); false when not written.
inline bool writeJpeg(const QString &path, QColor colour, int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "JPG", 95);
}

// "Templates/<name>.sch" as the sample template with BackImg = `background`,
// and that picture in the template's folder.
inline bool writeTemplateWithBackground(const QString &name, const QString &background, QColor colour)
{
    QFile sample(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"));
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = sample.readAll();
    text.replace("BackImg=\"\"", "BackImg=\"" + background.toUtf8() + "\"");
    const QString folder = DataFolder + QStringLiteral("Templates/");
    QDir().mkpath(folder + name);
    QFile target(folder + name + QStringLiteral(".sch"));
    return target.open(QIODevice::WriteOnly) && target.write(text) == text.size() &&
           writeJpeg(folder + name + QLatin1Char('/') + background, colour);
}
