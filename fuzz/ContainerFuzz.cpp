// Module containers (".lmm" files and folder caches) as they come from other
// people: checked, read, and what was read written and read again.
#include "fuzz/FuzzSupport.h"

#include "modules/CacheModuleUnit.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    // A Bible-text container is written only beside a module description.
    Fuzz::WriteFile(QStringLiteral("copy/bibleqt.ini"), QByteArray());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = Fuzz::WriteFile(QStringLiteral("module.lmm"), Fuzz::Bytes(data, size));
    TCacheModule cache;
    QString name, shortName, indexName;
    cache.CheckCache(file, name, shortName);
    cache.CheckIndex(file, indexName);

    TModuleItem module;
    module.Path = file;
    if (!cache.LoadModule(&module))
        return 0;
    module.Path = Fuzz::Folder() + QStringLiteral("copy/module.lmm");
    TCacheModule writer;
    if (!writer.SaveModule(&module))
        return 0;
    TModuleItem again;
    again.Path = module.Path;
    // What the program wrote it must read back.
    if (!TCacheModule().LoadModule(&again))
        std::abort();
    return 0;
}
