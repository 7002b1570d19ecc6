#pragma once
// The splash window: the program's title picture, fading in at start, with
// the start-up progress of the main window's construction, and (for loaders)
// a caption and a second bar for the work inside one step.
//
// FormTitle is null whenever no splash exists; every user tests it first.
// The splash stays on top of every window while it is shown, so it steps
// aside (hides for good) before any dialog, message box or other window that
// asks or tells the operator something appears: such a window is never
// shown under it.
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class TDIBImage;
class TRealTimer;

class TFormTitle : public QWidget
{
    Q_OBJECT
public:
    // Built with its opacity at 0; showing it starts the fade-in.
    explicit TFormTitle(QWidget *parent = nullptr);
    ~TFormTitle() override;

    TDIBImage *DIBImTitle = nullptr;
    QLabel *DIBFLLoad = nullptr;       // what is being loaded
    QLabel *DIBFLVers = nullptr;       // "Build: <version>"
    QProgressBar *PBTitle = nullptr;   // start-up progress
    QProgressBar *PBSubTitle = nullptr; // progress inside one loading step; hidden unless shown by a loader
    TRealTimer *RealTimer1 = nullptr;  // the fade-in, every 10 ms

    // 0 (transparent) to 255 (opaque).
    int AlphaBlendValue() const { return m_alpha; }

    // The caption of what is being loaded, shown at once.
    void SetLoadingText(const QString &text);
    // The second bar shows at position 0 of `total`, then advances by one.
    void StartSubProgress(int total);
    void StepSubProgress();
    // A loading step ended: the second bar hides, the caption clears and the
    // start-up bar advances.
    void EndLoading();
    // The start-up bar advances by one (it stops at its maximum), shown at once.
    void StepStartup();

    // Dispatches events until the fade-in has ended, then repaints.
    void WaitFadeIn();

public slots:
    void FormCreate();
    void FormShow();
    void FormDestroy() {}
    void RealTimer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    // Watches the application's windows coming up while the splash lives.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAlpha(int value);

    int m_alpha = 0;
};

extern TFormTitle *FormTitle;

// Whether a window takes the splash's place when it is shown: a dialog or
// message box, any modal window, or a window of its own that stays on top
// (the list of missing files); not the splash, menus or hints.
bool TakesSplashPlace(const QWidget *window);

// The start-up splash: made into FormTitle (a splash left open is freed
// first), its start-up bar set to six steps, shown, and faded in.
void ShowStartupSplash();
// A loader's splash: made into FormTitle (a splash left open is freed first)
// with its second bar visible, and shown.
void ShowLoadSplash();
// Frees the splash, if any; FormTitle becomes null.
void FreeSplash();
// One of the main window's start-up points: the splash's start-up bar
// advances when a splash exists.
void StepStartupProgress();

// The program's title picture (splash and About box): its name and version on
// a plain gradient, 453 x 303.
QImage TitlePicture();
// The sans-serif face the program's pictures are lettered in.
QFont TitleFont(int pixelSize, bool bold);
// The program's four version numbers joined by "." ("2.3.0.1195").
QString VersionText();
