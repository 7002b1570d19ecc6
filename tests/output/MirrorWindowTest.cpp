// Mirror windows: the live window's frame shown at the mirror's size, the
// "no slide" placeholder and its checkerboard, the aspect lock, closing, the
// keys handed to the main window, and the windows the mirror targets of the
// settings open.
#include "core/ParamsUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MonitorsUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/output/LiveTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A live window of its own size with a still frame: a red left half and a
// blue right half over its background.
class MirrorWindow : public ::testing::Test
{
protected:
    // Builds a 320 by 180 live window whose frame is split exactly at column 160. The two controls
    // stay owned by the fixture, since the container is handed raw pointers.
    void SetUp() override
    {
        live = std::make_unique<TSlideForm>();
        // With the animation timer running, the frame could change between two grabs that are
        // compared with each other.
        live->DIBTimerAnimation1().SetEnabled(false);
        live->SetOutputSize(320, 180);
        auto left = std::make_unique<TDIBImageControl>();
        left->SetPicture(solid(2, 2, 0xFFFF0000));
        left->SetOpacity(255);
        left->SetBounds(0, 0, 160, 180);
        auto right = std::make_unique<TDIBImageControl>();
        right->SetPicture(solid(2, 2, 0xFF0000FF));
        right->SetOpacity(255);
        right->SetBounds(160, 0, 160, 180);
        live->Container().Insert(left.get());
        live->Container().Insert(right.get());
        halves.push_back(std::move(left));
        halves.push_back(std::move(right));
    }

    void TearDown() override
    {
        // The controls go before the window whose container was given their pointers.
        halves.clear();
        live.reset();
    }

    // What the live window painted last.
    QImage paintLive()
    {
        // The grab is wanted for its side effect: it paints synchronously, even a window that was
        // never shown, so the frame read next is current.
        live->grab();
        return live->Frame();
    }

    std::unique_ptr<TSlideForm> live;
    std::vector<std::unique_ptr<TDIBImageControl>> halves;
};

// Pixels the two pictures differ in by more than `tolerance` on a channel.
int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    // Both pictures are brought to one format, so alpha and storage layout do not count as
    // differences. The loops run over the first picture's size, so the second must be at least as
    // large; the caller asserts the mirror's size beforehand.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // The tolerance is inclusive: with 8, a channel that is off by 8 still matches and 9
            // counts. A pixel counts once however many channels differ.
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

TEST_F(MirrorWindow, ShowsTheLiveWindowsFrameAtItsOwnSize)
{
    TDoubleSlideForm mirror;
    mirror.MirrorIndex = 0;
    mirror.SetSource(live.get());
    mirror.resize(160, 90);
    const QImage frame = paintLive();
    ASSERT_EQ(frame.size(), QSize(320, 180));
    const QImage shown = mirror.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(160, 90));
    // The reference is scaled the same way the mirror is expected to show the frame. Halving puts
    // the seam at column 80, and the allowance of 2 * 90 covers two columns over the full height.
    const QImage expected = frame.scaled(160, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only the seam between the halves may blend differently.
    EXPECT_LE(differingPixels(shown, expected, 8), 2 * 90);
    // These are the centres of the two halves at mirror size, far enough from the seam for the
    // colours to be exact.
    EXPECT_EQ(shown.pixel(40, 45), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(120, 45), qRgb(0, 0, 255));

    // A new frame of the live window reaches the mirror without another
    // rendering of the slide.
    halves[0]->SetPicture(solid(2, 2, 0xFF00FF00));
    paintLive();
    EXPECT_EQ(mirror.grab().toImage().pixel(40, 45), qRgb(0, 255, 0));
}

TEST_F(MirrorWindow, ThePlaceholderCoversTheEmbeddedMirrorAsTheLiveWindowTurnsTransparent)
{
    // The parent is declared before its child so that it is destroyed after it. In the other order
    // the parent would delete a mirror that lives on the stack.
    QWidget area;
    TDoubleSlideForm embedded(&area);
    embedded.SetSource(live.get());
    embedded.resize(200, 120);
    embedded.SetPlaceholderVisible(true);
    paintLive();

    struct Case
    {
        int opacity;
        bool framesShows, checkerShows;
    } cases[] = {{0, true, false}, {255, false, true}};
    for (const Case &c : cases) {
        embedded.SetPlaceholderOpacity(c.opacity);
        const QImage shown = embedded.grab().toImage();
        // A corner away from the text: the frame's red, or the checkerboard's grey.
        EXPECT_EQ(shown.pixel(2, 2) == qRgb(255, 0, 0), c.framesShows) << c.opacity;
        EXPECT_EQ(shown.pixel(2, 2) == QRgb(TDoubleSlideForm::CheckerGrey), c.checkerShows) << c.opacity;
    }
    // Halfway, the placeholder blends with the frame instead of replacing it. Over pure red, grey
    // 0xCC (204) gives red (255 + 204) / 2 = 229 and green 204 / 2 = 102; the margin of 3 absorbs
    // rounding and 128 not being an exact half of 255.
    embedded.SetPlaceholderOpacity(128);
    const QRgb half = embedded.grab().toImage().pixel(2, 2);
    EXPECT_NEAR(qRed(half), (255 + 0xCC) / 2, 3);
    EXPECT_NEAR(qGreen(half), 0xCC / 2, 3);
}

TEST_F(MirrorWindow, CheckerboardStartsGreyWithNarrowerFirstRowAndColumn)
{
    TDoubleSlideForm mirror;
    mirror.resize(40, 30);
    // Not drawn while the placeholder is hidden.
    mirror.DrawNoSlideBackground(20, 20);
    EXPECT_EQ(mirror.DIBIL().Item(1)->Width(), 20);
    mirror.SetPlaceholderVisible(true);
    mirror.DrawNoSlideBackground(20, 20);
    const TImage32 &board = *mirror.DIBIL().Item(1);
    const quint32 G = TDoubleSlideForm::CheckerGrey, W = TDoubleSlideForm::CheckerWhite;
    // The first band covers 0 to 6, seven pixels, the next 7 to 14, eight pixels, and the third
    // starts at 15. The colour follows the parity of the two band numbers added: (15, 7) lies in
    // bands 2 and 1, an odd sum, so white, while (19, 19) lies in 2 and 2, so grey.
    struct Case
    {
        int x, y;
        quint32 argb;
    } cases[] = {{0, 0, G}, {6, 0, G}, {7, 0, W}, {14, 0, W}, {15, 0, G}, {0, 6, G},
                 {0, 7, W}, {7, 7, G}, {14, 14, G}, {15, 7, W}, {19, 19, G}, {19, 12, W}};
    for (const Case &c : cases)
        EXPECT_EQ(board.Pixel(c.x, c.y), c.argb) << c.x << "," << c.y;
}

TEST_F(MirrorWindow, AspectLockKeepsThePictureAtItsRatio)
{
    TDoubleSlideForm mirror;
    mirror.AspectLock = true;
    mirror.AspectRatio = 16.0 / 9.0;
    // Qt holds back resize events for a hidden widget, so the mirror is shown first and each
    // resize below takes effect at once.
    mirror.show();
    // The tighter side decides. 800 wide needs 450 of the 600 rows; 1000 wide would need 562, more
    // than 450, so the width drops to 800. 101 * 9 / 16 is 56.8 and is cut to 56, not rounded.
    struct Case
    {
        QSize window, container;
    } cases[] = {
        {QSize(800, 600), QSize(800, 450)},
        {QSize(1000, 450), QSize(800, 450)},
        {QSize(1600, 900), QSize(1600, 900)},
        {QSize(101, 300), QSize(101, 56)},
    };
    for (const Case &c : cases) {
        mirror.resize(c.window);
        EXPECT_EQ(mirror.ContainerRect(), QRect(QPoint(0, 0), c.container)) << c.window.width();
        // The lock shrinks the picture inside the window, anchored at the top left corner, and
        // leaves the window's own size alone.
        EXPECT_EQ(mirror.size(), c.window);
    }
    // The label reports the picture's size from the last case, not the window's 101 by 300.
    EXPECT_EQ(mirror.Label1()->text(), "W = 101, H = 56");
    mirror.AspectLock = false;
    mirror.resize(640, 480);
    EXPECT_EQ(mirror.ContainerRect(), QRect(0, 0, 640, 480));
}

// An embedded mirror scales the font with its height, while a mirror without a parent keeps -53 at
// whatever height.
TEST_F(MirrorWindow, TheEmbeddedMirrorsPlaceholderFontFollowsItsHeight)
{
    QWidget area;
    TDoubleSlideForm embedded(&area);
    TDoubleSlideForm monitor;
    monitor.MirrorIndex = 1;
    // Showing the parent also shows the embedded mirror, so its resize events arrive immediately.
    area.show();
    monitor.show();
    // The scale is 53 per 234 rows, with the fraction dropped: 100 * 53 / 234 is 22.6 and gives
    // -22, and 300 gives 67.9 and so -67.
    struct Case
    {
        int height, fontHeight;
    } cases[] = {{234, -53}, {468, -106}, {100, -22}, {300, -67}};
    for (const Case &c : cases) {
        embedded.resize(300, c.height);
        EXPECT_EQ(embedded.DIBITNoSlide().AggFont().Height(), c.fontHeight) << c.height;
        monitor.resize(300, c.height);
        EXPECT_EQ(monitor.DIBITNoSlide().AggFont().Height(), -53) << c.height;
    }
    EXPECT_EQ(embedded.DIBITNoSlide().Caption(), "Нет\r\nСлайда\r\n");
}

TEST_F(MirrorWindow, ClosingDocksTheViewportAndAVisibleMirrorShowsAgain)
{
    ScopedHost scoped;
    TDoubleSlideForm mirror;
    mirror.MirrorIndex = 0;
    mirror.SetSource(live.get());
    live->show();
    mirror.show();
    // The close itself succeeds; the mirror comes back later, once messages are processed, which
    // is why its visibility is waited for below.
    EXPECT_TRUE(mirror.close());
    EXPECT_EQ(scoped.host.docks, 1);
    // The live window was asked to close too and refused.
    EXPECT_TRUE(live->isVisible());
    EXPECT_TRUE(ProcessMessagesUntil([&] { return mirror.isVisible(); }, 5000));

    // A hidden mirror stays hidden.
    TDoubleSlideForm hidden;
    // Qt sends a close event to a hidden widget too, so the viewport is docked a second time even
    // though this mirror was never shown and has no source.
    hidden.close();
    EXPECT_EQ(scoped.host.docks, 2);
    // Gives a queued show the chance to run; without it the next check would pass for lack of
    // time.
    ProcessMessages();
    EXPECT_FALSE(hidden.isVisible());
}

// Records the keys the main window receives.
class KeyRecorder : public QWidget
{
public:
    // Key codes alone are kept, so the Shift modifier sent along with Page Down is not covered by
    // the comparisons.
    QList<int> pressed, released;

protected:
    void keyPressEvent(QKeyEvent *e) override { pressed << e->key(); }
    void keyReleaseEvent(QKeyEvent *e) override { released << e->key(); }
};

TEST_F(MirrorWindow, KeysGoToTheMainWindowOrAreDropped)
{
    TDoubleSlideForm mirror;
    mirror.MirrorIndex = 0;
    mirror.SetSource(live.get());

    // No main window yet: nothing happens.
    QKeyEvent early(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&mirror, &early);

    KeyRecorder main;
    main.show();
    live->MainWindow = &main;
    // A third window takes the activation first. Otherwise the main window might be active merely
    // from being shown, and the last check would prove nothing about the forwarded key.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return other.isActiveWindow(); }, 5000));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::ShiftModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::ShiftModifier);
    QApplication::sendEvent(&mirror, &press);
    QApplication::sendEvent(&mirror, &release);
    EXPECT_EQ(main.pressed, QList<int>({Qt::Key_PageDown}));
    EXPECT_EQ(main.released, QList<int>({Qt::Key_PageDown}));
    EXPECT_TRUE(ProcessMessagesUntil([&] { return main.isActiveWindow(); }, 5000));
}

TEST_F(MirrorWindow, TheMirrorTargetsOfTheSettingsOpenTopLevelMirrorsOfTheLiveWindow)
{
    ScopedParams params;
    const Monitors::TScopedMonitors monitors({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    const auto savedFactory = CreateMirrorForm;
    TSlideForm *savedLive = SlideForm;
    // Both globals are put back by a guard because a failed ASSERT returns early from the test
    // body.
    auto restore = qScopeGuard([&] {
        CreateMirrorForm = savedFactory;
        SlideForm = savedLive;
    });
    SlideForm = live.get();
    InstallMirrorFormFactory();
    // Both targets get the same rectangle, but the attached monitor ignores it: target 1 opens
    // over the second monitor at 1920, 0, and the custom one at 5, 6.
    for (int monitor : {1, TDoubleMonitor::CustomRect}) {
        TDoubleMonitor *m = params->DoubleMonitors.AddNew();
        m->Monitor = monitor;
        m->Enabled = true;
        m->Left = 5;
        m->Top = 6;
        m->Width = 400;
        m->Height = 300;
    }
    CreateMirrorForms(params->DoubleMonitors);
    ASSERT_EQ(MirrorForms.size(), 2);
    QList<int> indexes;
    for (const QPointer<QWidget> &form : MirrorForms) {
        // The list holds plain widget pointers; the cast yields null for another type as well as
        // for a window already freed.
        auto *mirror = qobject_cast<TDoubleSlideForm *>(form.data());
        ASSERT_NE(mirror, nullptr);
        EXPECT_TRUE(mirror->OwnTaskbar());
        EXPECT_TRUE(mirror->isWindow());
        EXPECT_EQ(mirror->parentWidget(), nullptr);
        EXPECT_EQ(mirror->Source(), live.get());
        EXPECT_TRUE(mirror->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        indexes << mirror->MirrorIndex;
    }
    EXPECT_EQ(indexes, QList<int>({1, TDoubleMonitor::CustomRect}));
    EXPECT_EQ(MirrorForms[0]->geometry(), QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(MirrorForms[1]->geometry(), QRect(5, 6, 400, 300));
    EXPECT_EQ(live->Mirrors().size(), 2);

    // The switch is one-shot: a mirror made afterwards lies in its owner.
    QWidget area;
    TDoubleSlideForm embedded(&area);
    EXPECT_FALSE(embedded.OwnTaskbar());
    EXPECT_FALSE(embedded.isWindow());

    // Freed mirrors leave the live window's list.
    FreeMirrorForms();
    EXPECT_TRUE(live->Mirrors().isEmpty());

    // A rectangle no monitor can show is held to the desktop.
    params->DoubleMonitors.Get(1)->Width = 65535;
    params->DoubleMonitors.Get(1)->Height = 65535;
    CreateMirrorForms(params->DoubleMonitors);
    ASSERT_EQ(MirrorForms.size(), 2);
    EXPECT_EQ(MirrorForms[1]->geometry(), QRect(0, 0, 3200, 1080));
    // The list is global and these mirrors still have the fixture's window as their source, so
    // they are freed before TearDown destroys it.
    FreeMirrorForms();
}

TEST(MirrorForms, OpenForEnabledTargetsOnAttachedMonitorsAndRectangles)
{
    TClassesList<TDoubleMonitor> targets;
    // Each row is the monitor and the enabled flag, optionally followed by left, top, width and
    // height. Monitor 1 is attached but disabled, so being attached is not enough to get a window.
    for (const QList<int> &t : QList<QList<int>>{{0, 1}, {1, 0}, {256, 1, 10, 20, 640, 480}, {2, 1}, {-1, 1}}) {
        TDoubleMonitor *m = targets.AddNew();
        m->Monitor = t[0];
        m->Enabled = t[1] != 0;
        if (t.size() == 6) {
            m->Left = t[2];
            m->Top = t[3];
            m->Width = t[4];
            m->Height = t[5];
        }
    }
    const Monitors::TScopedMonitors monitors({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    QList<int> made;
    const auto saved = CreateMirrorForm;
    // Replaces the real factory with one that notes the requested index and hands out a bare
    // widget, which FreeMirrorForms later deletes. It captures a local by reference, so the guard
    // declared after that local must uninstall it first.
    CreateMirrorForm = [&](int index) {
        made << index;
        return new QWidget;
    };
    auto restore = qScopeGuard([&] { CreateMirrorForm = saved; });

    CreateMirrorForms(targets);
    // Monitor 2 is not attached and -1 names none: no window, and both stay stored.
    EXPECT_EQ(made, QList<int>({0, 256}));
    ASSERT_EQ(MirrorForms.size(), 2);
    EXPECT_EQ(MirrorForms[0]->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(MirrorForms[1]->geometry(), QRect(10, 20, 640, 480));
    EXPECT_EQ(targets.Count(), 5);

    // Made anew: the earlier windows are gone; a window freed elsewhere is skipped.
    const QPointer<QWidget> first = MirrorForms[0].data();
    delete MirrorForms[1].data();
    CreateMirrorForms(targets);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(MirrorForms.size(), 2);
    // Freeing empties the global list, so a copy is kept; its guarded pointers turn null when the
    // windows are really deleted rather than just dropped from the list.
    const QList<QPointer<QWidget>> open = MirrorForms;
    FreeMirrorForms();
    EXPECT_TRUE(MirrorForms.isEmpty());
    for (const QPointer<QWidget> &form : open)
        EXPECT_TRUE(form.isNull());

    // Without a factory (no live window to mirror) nothing opens.
    CreateMirrorForm = nullptr;
    CreateMirrorForms(targets);
    EXPECT_TRUE(MirrorForms.isEmpty());
}

} // namespace
