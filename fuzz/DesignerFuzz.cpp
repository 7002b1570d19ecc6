// A slide template as the template designer loads it: its XML file (first
// part of the input) and a picture "pic.png" in its folder (second part),
// chosen in the designer's list and saved under its own name; chosen again in
// a new designer and saved again, the file stays the same bytes.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const QString Name = QStringLiteral("f");

// The template chosen and saved by a new designer; its file's bytes.
QByteArray chooseAndSave()
{
    TSlideConstructorForm designer;
    designer.AskTemplateName = [](const QString &, const QString &, QString &) { return false; };
    designer.AskColor = [](TColor &) { return false; };
    designer.AskPictureFiles = [](const QString &) { return QStringList(); };
    const int index = designer.JvCBSheme->findText(Name);
    if (index < 0)
        return QByteArray();
    designer.JvCBSheme->setCurrentIndex(index);
    designer.JvCBShemeChange();
    designer.SBSaveShemeClick();
    QByteArray bytes;
    FileUtils::readWholeFile(Fuzz::Folder() + QStringLiteral("Templates/f.sch"), bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    loadTestFonts();
    static TLocalize engine;
    Localize = &engine;
    static TParams params(Fuzz::Folder() + QStringLiteral("Lumiscript.ini"), QSize(800, 600));
    Params = &params;
    TPluginParams *bible = params.AddPluginParams(BibleModeName);
    bible->SlideParams = defaultSlideStyle();
    bible->DefaultScheme = QStringLiteral("Default");
    CurrentPluginParams = bible;
    static ScopedHost host;
    // Unsaved changes are not saved when another template is chosen.
    SetMessageBoxHandler([](const MessageBoxRequest &) { return int(mrNo); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Split(Fuzz::Bytes(data, size), 2);
    FileUtils::removeTree(Fuzz::Folder() + QStringLiteral("Templates"));
    Fuzz::WriteFile(QStringLiteral("Templates/f.sch"), parts[0]);
    Fuzz::WriteFile(QStringLiteral("Templates/f/pic.png"), parts.value(1));
    const QByteArray first = chooseAndSave();
    if (first.isEmpty())
        return 0;
    const QByteArray second = chooseAndSave();
    if (second != first) {
        std::fprintf(stderr, "a template changed on its way round:\n%s\n---\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
