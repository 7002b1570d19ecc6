// A word index file (first part of the input) and the queries run on it (the
// second part, one a line), as the search box hands them over.
#include "fuzz/FuzzSupport.h"

#include "core/TextUnit.h"
#include "modules/CharIndexUnitV21.h"
#include "platform/Exceptions.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Split(Fuzz::Bytes(data, size), 2);
    TCharIndexV21 index(Fuzz::WriteFile(QStringLiteral("module.lmi"), parts[0]));
    const QStringList queries =
        parts.size() > 1 ? QString::fromUtf8(parts[1]).split(QLatin1Char('\n')).mid(0, 8) : QStringList{"a"};
    if (!index.Open())
        return 0;
    try {
        for (const QString &query : queries) {
            index.Search(NormalizeSearchText(query));
            for (qsizetype i = 0, n = std::min<qsizetype>(index.WordCount(), 4); i < n; ++i) {
                bool wildcard = false, prefix = false;
                WildcardCompare(query, index.Word(i), &wildcard, true, &prefix);
            }
        }
    } catch (const Exception &) {
        // A damaged index is refused with a message; the module is indexed anew.
    }
    return 0;
}
