// The settings file: the ini reader of both kinds on the bytes, then the
// settings store reading every key, saving, and reading its own file again.
#include "fuzz/FuzzSupport.h"

#include "core/ParamsUnit.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("Lumiscript.ini"), Fuzz::Bytes(data, size));
    {
        TMemIniFile ini(path);
        for (const QString &section : ini.ReadSections())
            ini.ReadSectionValues(section);
        TIniFile profile(path);
        profile.ReadString(QStringLiteral("settings"), QStringLiteral("localize"), QString());
    }
    {
        TParams params(path, QSize(1920, 1080));
        params.Save();
    }
    TParams again(path, QSize(1920, 1080));
    return 0;
}
