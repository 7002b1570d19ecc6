// A slide template: its XML file (first part of the input) and a picture in
// its folder named "pic.png" (second part). Loaded onto a small surface,
// laid out, given a quotation and composed, loaded into a holder as the main
// window does, and written back.
#include "fuzz/FuzzSupport.h"

#include "tests/output/SurfaceTestSupport.h"

namespace {

TFakeHost *g_templateHost = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    loadTestFonts();
    static ScopedParams params;
    static ScopedHost host;
    g_templateHost = &host.host;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // What the surface told of the input goes with it, as the main window
    // shows a message and forgets it: kept, it would grow with every input,
    // and libFuzzer scans the whole heap for leaks after each input that
    // kept memory.
    const struct Forget {
        ~Forget() { g_templateHost->errors.clear(); }
    } forget;
    const QList<QByteArray> parts = Fuzz::Split(Fuzz::Bytes(data, size), 2);
    Fuzz::WriteFile(QStringLiteral("Templates/f.sch"), parts[0]);
    Fuzz::WriteFile(QStringLiteral("Templates/f/pic.png"), parts.value(1));

    TOutScreenSurface surface;
    setUpStyle(surface);
    layOut(surface, 192, 108);
    TDIBImageList pictures;
    if (surface.LoadSchemeAndLayout(&pictures, QStringLiteral("f"), nullptr)) {
        surface.ShowQuote(QStringLiteral("Ибо так возлюбил Бог мир, | что отдал Сына Своего"), 0);
        surface.ComposeFrame();
        surface.SaveScheme(QStringLiteral("g"));
    }
    TAnimScheme holder;
    surface.LoadScheme(nullptr, QStringLiteral("f"), &holder);
    TOutScreenSurface::ReadSchemeBackImg(QStringLiteral("f"));
    return 0;
}
