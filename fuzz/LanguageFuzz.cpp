// A language file in the language folder: listed, loaded onto a message
// table and written back by the language engine.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::WriteFile(QStringLiteral("language/xx.lng"), Fuzz::Bytes(data, size));
    TLocalize engine;
    QStringList table = {QStringLiteral("Ошибка"), QStringLiteral("Внимание\nстрока"), QStringLiteral("ENDOFMESSAGES")};
    engine.LocalizeMessages(QStringLiteral("MainForm"), QStringLiteral("ErrorMessages"), &table);
    engine.LoadLanguage(QStringLiteral("xx"));
    try {
        engine.SaveLanguage();
    } catch (const Exception &) {
        // A failed save says so and keeps the old file.
    }
    engine.LoadLanguage(QStringLiteral("xx"));
    return 0;
}
