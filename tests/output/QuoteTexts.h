/*
 * Draws words from a fixed vocabulary with a small integer generator that restarts from the same
 * seed on each call, so with the same verse length a shorter text is the beginning of a longer
 * one.
 */
#pragma once
// Quotation texts of a given length for the pagination tests and benchmarks:
// numbered verses of Russian words of mixed lengths, the same every run.
#include <QString>
#include <QStringList>

// The verse numbers come on top of the word count: 45 words get "1.", "2." and "3." before words
// 0, 22 and 44, 48 tokens in all. wordsPerVerse must not be 0, since it is a divisor.
inline QString makeQuotation(int words, int wordsPerVerse = 22)
{
    static const QStringList vocabulary = {
        QStringLiteral("и"),          QStringLiteral("в"),           QStringLiteral("сказал"),
        QStringLiteral("Господь"),    QStringLiteral("народу"),      QStringLiteral("своему"),
        QStringLiteral("слово"),      QStringLiteral("истины"),      QStringLiteral("не"),
        QStringLiteral("бойтесь,"),   QStringLiteral("ибо"),         QStringLiteral("Я"),
        QStringLiteral("с"),          QStringLiteral("вами"),        QStringLiteral("во"),
        QStringLiteral("все"),        QStringLiteral("дни"),         QStringLiteral("до"),
        QStringLiteral("скончания"),  QStringLiteral("века."),       QStringLiteral("благословенны"),
        QStringLiteral("милостивые,"), QStringLiteral("они"),        QStringLiteral("помилованы"),
        QStringLiteral("будут;"),     QStringLiteral("земля"),       QStringLiteral("небо"),
        QStringLiteral("праведность"), QStringLiteral("от"),         QStringLiteral("сердца"),
        QStringLiteral("дела"),       QStringLiteral("их"),          QStringLiteral("свет"),
        QStringLiteral("миру"),       QStringLiteral("городе"),      QStringLiteral("учениками"),
    };
    QStringList out;
    quint32 seed = 12345;
    int verse = 1;
    for (int i = 0; i < words; ++i) {
        if (i % wordsPerVerse == 0)
            out.append(QString::number(verse++) + QLatin1Char('.'));
        // The unsigned product wraps at 2^32 by definition. The index uses the upper bits because
        // the low bits of such a generator repeat after few steps.
        seed = seed * 1103515245u + 12345u;
        out.append(vocabulary[int((seed >> 16) % quint32(vocabulary.size()))]);
    }
    return out.join(QLatin1Char(' '));
}
