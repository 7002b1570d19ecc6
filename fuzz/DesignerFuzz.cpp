// A slide template as the template designer loads it: its XML file (first
// part of the input) and a picture "pic.png" in its folder (second part),
// put on a canvas in editor mode with the designer's sample texts as the
// designer puts it there and saved under its own name; chosen again and saved
// again, the file stays the same bytes. The designer's own canvas
// steps run on a plain surface, without the designer's window, so that the
// target tries many files a second.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "tests/output/SurfaceTestSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString Name = QStringLiteral("f");

TPluginParams *g_bible = nullptr;
TFakeHost *g_host = nullptr;

// The designer's canvas: editor mode and the designer's sample texts, for an
// output as small as a thumbnail: every size in a template is a share of the
// output's, and the text is drawn (outline, shadow, blur) at that size.
void setUpCanvas(TOutScreenSurface &canvas)
{
    canvas.FEditorMode = true;
    canvas.Embedded = true;
    canvas.SetOutputSize(48, 36);
    const TOutScreenHost &host = *OutScreenHost;
    canvas.FQuote = host.SampleText(TOutScreenHost::stQuote);
    canvas.FReferCommon = host.SampleText(TOutScreenHost::stRefer);
    canvas.FRefer1 = canvas.FReferCommon;
    canvas.FQuote2 = host.SampleText(TOutScreenHost::stQuote2);
    canvas.FRefer2 = host.SampleText(TOutScreenHost::stRefer2);
    canvas.SetSurfaceSize(48, 36);
}

// The template chosen in the designer and saved under its own name; its
// file's bytes (nothing when it could not be saved).
QByteArray chooseAndSave(TOutScreenSurface &canvas, TDIBImageList &images)
{
    LoadDesignerTemplate(canvas, &images, Name, &g_bible->SlideParams);
    LayOutDesignerCanvas(canvas);
    try {
        canvas.SaveScheme(Name);
    } catch (const EFileError &) {
        return QByteArray();
    }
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
    g_bible = params.AddPluginParams(BibleModeName);
    g_bible->SlideParams = defaultSlideStyle();
    g_bible->DefaultScheme = QStringLiteral("Default");
    CurrentPluginParams = g_bible;
    static ScopedHost host;
    g_host = &host.host;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // What the canvas told of the input goes with it (the designer shows it
    // and forgets it): kept, it would grow with every input, and libFuzzer
    // scans the whole heap for leaks after each input that kept memory.
    const struct Forget {
        ~Forget() { g_host->errors.clear(); }
    } forget;
    const QList<QByteArray> parts = Fuzz::Split(Fuzz::Bytes(data, size), 2);
    FileUtils::removeTree(Fuzz::Folder() + QStringLiteral("Templates"));
    Fuzz::WriteFile(QStringLiteral("Templates/f.sch"), parts[0]);
    Fuzz::WriteFile(QStringLiteral("Templates/f/pic.png"), parts.value(1));
    // One canvas for the input, as the designer keeps one while templates
    // are chosen and saved on it.
    TOutScreenSurface canvas;
    setUpCanvas(canvas);
    TDIBImageList images;
    const QByteArray first = chooseAndSave(canvas, images);
    if (first.isEmpty())
        return 0;
    const QByteArray second = chooseAndSave(canvas, images);
    if (second != first) {
        std::fprintf(stderr, "a template changed on its way round:\n%s\n---\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
