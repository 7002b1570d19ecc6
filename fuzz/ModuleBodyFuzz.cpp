// The compressed body of a module container, after decompression: the first
// byte picks the module kind, the rest is the body. What reads is written and
// must read back to the same bytes.
#include "fuzz/FuzzSupport.h"

#include "modules/ModuleItemUnit.h"
#include "platform/Exceptions.h"

#include <QBuffer>

#include <cstdlib>

namespace {

// The body of the module, or null bytes when it cannot be read.
QByteArray readAndWrite(TModuleKind kind, const QByteArray &body)
{
    QBuffer in;
    in.setData(body);
    in.open(QIODevice::ReadOnly);
    TModuleItem module;
    module.Kind = kind;
    try {
        module.LoadFromStream(in);
    } catch (const Exception &) {
        return QByteArray();
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    module.SaveToStream(out);
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const TModuleKind kind = data[0] & 1 ? mkSongbook : mkBibleText;
    const QByteArray written = readAndWrite(kind, Fuzz::Bytes(data + 1, size - 1));
    if (written.isNull())
        return 0;
    if (readAndWrite(kind, written) != written)
        std::abort();
    return 0;
}
