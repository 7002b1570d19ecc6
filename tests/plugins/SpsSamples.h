#pragma once
// A generated SoftProjector export shaped like the ones churches publish:
// LF line ends, no final line break, ten fields per song line, Cyrillic
// lyrics of three parts of three lines; about 0.5 MB for 700 songs.
#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr int SpsExportParts = 3;
constexpr int SpsExportLines = 3;

inline QString spsExportLine(int song, int part, int line)
{
    static const QStringList words = {QStringLiteral("свет"),   QStringLiteral("благодать"), QStringLiteral("небо"),
                                      QStringLiteral("слава"),  QStringLiteral("Господь"),   QStringLiteral("мир"),
                                      QStringLiteral("любовь"), QStringLiteral("сердце"),    QStringLiteral("путь")};
    QStringList text;
    for (int w = 0; w < 5; ++w)
        text.append(words.at((song * 7 + part * 5 + line * 3 + w) % words.size()));
    return text.join(QLatin1Char(' ')) + QStringLiteral(" %1").arg(song);
}

// Songs are numbered from `songs` down to 1, so the reader has to sort them.
inline QByteArray SpsExport(int songs)
{
    QStringList lines = {QStringLiteral("##1"), QStringLiteral("##Сборник песен"),
                         QStringLiteral("##Песни церкви@%Собраны для служения")};
    for (int n = songs; n >= 1; --n) {
        QStringList parts;
        for (int p = 0; p < SpsExportParts; ++p) {
            QStringList part = {p == 1 ? QStringLiteral("Припев") : QStringLiteral("Куплет %1").arg(p + 1)};
            for (int l = 0; l < SpsExportLines; ++l)
                part.append(spsExportLine(n, p, l));
            parts.append(part.join(QStringLiteral("@%")));
        }
        lines.append(QStringList{QString::number(n), QStringLiteral("Песнь %1").arg(n), QStringLiteral("Гимны"),
                                 QStringLiteral("G"), QStringLiteral("Автор слов"), QStringLiteral("Автор музыки"),
                                 parts.join(QStringLiteral("@$")), QStringLiteral("Arial"), QStringLiteral("0"),
                                 QStringLiteral("1")}
                         .join(QStringLiteral("#$#")));
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}
