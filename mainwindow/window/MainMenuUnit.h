#pragma once
// The main window's menu bar apart from the window: the language items and
// their default mark, the width of the top-level items, the pictures of the
// items, the help file, the memory figures, the group names of the class list
// and the plug-in frames' answer before the settings dialog opens.
#include "core/ClassesListUnit.h"
#include "core/LocalizeUnit.h"
#include "core/SlideParamsUnit.h"

#include <QIcon>
#include <QList>
#include <QProxyStyle>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QFontMetrics;
class QMenu;
class QMenuBar;
class QWidget;
class TOutScrControl;
class TOutScreenSurface;
class TBackgroundChoices;
class TPluginFrame;
class TParams;
class TPluginParams;
namespace SystemInfo {
struct ProcessMemory;
}

// The loaded language onto the main window and the windows that live beside
// it for the whole run: the pickers' windows (their pictures' names left
// alone) and the font popup (null: none yet). The main window's title names
// the program and its version in every language; a caption from the
// language file would stand beside the name the window system adds.
void LocalizeMainWindows(TLocalize &localize, QWidget *window, const TBackgroundChoices &pickers,
                         QWidget *fontPopup);

// The language menu "&Язык" (N14) of the bar, or null.
QMenu *LanguageMenuOf(const QMenuBar *bar);

// The language menu holds "&Перевод интерфейса" and its separator, then one
// item per language file.
inline constexpr int FirstLanguageItem = 2;

// One item of the language menu: entry Tag of the language engine's list.
struct TLanguageMenuEntry
{
    int Tag = 0;
    QString Caption;
    QString Stem;
    // The flag picture "<stem>.png" of the language folder; "" when there is none.
    QString FlagFile;
    // The language loaded now: the default item.
    bool Current = false;
};

// The items for the languages in list order. A flag is looked up in the
// folder whatever its letter case; the current stem matches without regard
// to it either.
QList<TLanguageMenuEntry> LanguageMenuEntries(const TClassesList<TSetItem> &languages, const QString &languageFolder,
                                              const QString &currentStem);

// The items from FirstLanguageItem on are removed with their pictures; the
// entries are appended, each calling `click` with itself, the current one
// marked as the menu's default item.
void RebuildLanguageItems(QMenu *menu, const QList<TLanguageMenuEntry> &entries,
                          const std::function<void(QAction *)> &click);
// No item of the menu is checked or default any more; `item` becomes the
// default one, drawn bold.
void MarkDefaultItem(QMenu *menu, QAction *item);

// The entry of the main text table a class list row is named by: the
// all-books row (kind 0) "Вся Библия" or, for a module listed without a
// Bible, "Всё"; a group row the entry of its kind (1 to 4). -1 for a kind
// the table has no name for.
int ClassRowTextEntry(int groupKind, bool allEntry);

// Every frame is asked to save or revert its changes, in list order; false
// at the first that refuses (the frames after it are not asked).
bool FramesSaveOrRevert(const TClassesList<TPluginFrame> *frames);

// The help file of the program folder, as found whatever its letter case.
QString HelpFilePath();
// Hands the help file to the desktop; a missing file, or one the desktop
// could not open, is said in a box naming it. False then.
bool OpenHelpFile(QWidget *owner);

// The process's memory figures in the text table's form (its %1, %2 and %3
// the resident, peak resident and virtual sizes in kilobytes; "?" unknown).
QString MemoryFiguresText(const SystemInfo::ProcessMemory &memory, const QString &format);

// The drawn picture of a menu item by its name, null for items without one.
QIcon MainMenuPicture(const QString &itemName);
// Every item of the bar that has a picture gets it.
void SetMainMenuPictures(QMenuBar *bar);

// The menu bar's style: each top-level item as wide as `measure` says
// (the platform's height kept); the rest as the application's style.
class TMenuBarStyle : public QProxyStyle
{
public:
    using TMeasure = std::function<int(const QFontMetrics &canvas, const QString &caption)>;
    explicit TMenuBarStyle(TMeasure measure);
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;

private:
    TMeasure m_measure;
};

// The width the old menu measured for a top-level item: the caption's text
// width, its '&' included, + 16 pixels.
int MenuItemWidth(const QFontMetrics &canvas, const QString &caption);

// What of the settings a slide on the live window is laid out with: the
// rectangle the live window takes, the page filling, the verse numbers, and
// the fonts page's part of the style that showed the slide (font names, their
// switches, the line interval).
struct TLiveSettings
{
    QRect Place;
    float PercentFilling = 0;
    bool VersNumbers = true, SecondVersNumbers = true;
    QString QuoteFont, ReferFont;
    float LineInterval = 0;
    std::array<bool, 6> Switches{};
    bool operator==(const TLiveSettings &) const = default;
};
// Those settings now (without a store or a style, their defaults); `place`
// is the live window's rectangle as the settings give it.
TLiveSettings LiveSettingsOf(const TParams *params, const TPluginParams *liveStyle, const QRect &place);
// The style block a slide was shown with, with the fonts page's part taken
// from `style`: the rest (colours, sizes, outline and shadow) stays as shown.
TSlideParams WithFontsPageOf(TSlideParams shown, const TSlideParams &style);

// What the preview and the live window show while the settings dialog is
// open: its OK restyles them and puts nothing else in their place.
struct TSettingsHold
{
    int PreviewPage = 0;
    QString PreviewQuote, PreviewQuote2;
    bool PreviewDirty = true;
    // The fonts the live slide took from the style that showed it.
    QString QuoteFont, ReferFont;
    // The settings the live slide is laid out with.
    TLiveSettings Live;
};
// The preview's page and quotations (none without a preview), whether it
// held content the live window did not show, and the fonts and settings of
// the live slide's style (none without one).
TSettingsHold HoldShownSlides(const TOutScreenSurface *preview, bool previewDirty, const TPluginParams *liveStyle,
                              const TLiveSettings &live);
// The preview keeps its page (within its pages now) when it holds what it
// held: it was laid out again in the new style, and nothing new entered it.
// True then.
bool RestylePreview(TOutScreenSurface &preview, const TSettingsHold &hold);
// A slide on the live window restyled in `style` (what it was shown with
// and the new settings): the fonts it took from its style follow the style
// (a module's own font stays), and it is laid out again at its page, in the
// objects it has.
void RestyleLiveSlide(TOutScreenSurface &slide, TOutScrControl &control, const TSlideParams &style,
                      const TSettingsHold &hold);
