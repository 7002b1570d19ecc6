/*
 * Serves the main window's menu and its settings dialog with free functions that hold no state of
 * their own between calls. Menu pictures are painted in code and looked up by an item's object
 * name. The language menu is built in two steps, a list of entries and then the actions made from
 * it, and each action carries its entry's index back to the click handler. Around the settings
 * dialog, HoldShownSlides records what was shown before it opens; after it is confirmed,
 * RestylePreview and RestyleLiveSlide use that record to bring the same page and slide back with
 * the new settings.
 */
#include "mainwindow/window/MainMenuUnit.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ShellUnit.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

const QString HelpFileName = QStringLiteral("Help 2.3.chm");
const QString FlagFileExt = QStringLiteral(".png");

// A negative count stands for a figure that is not known and gives "?". The division drops the
// remainder, so 1535 bytes show as 1.
QString kilobytes(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("?") : QString::number(bytes / 1024);
}

// The pictures are drawn at 16 x 16 in the colours of the window's buttons.
const QColor Ink(50, 50, 60);
const QColor Accent(40, 110, 190);

QPixmap canvas()
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void screen(QPainter &p, const QColor &fill)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(fill);
    // With a pen one pixel wide, edges at half coordinates fill whole pixels: the left edge at 1.5
    // covers column 1 and the right one at 14.5 column 14. At whole coordinates smoothing would
    // blur them over two.
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.drawLine(QPointF(5, 14.5), QPointF(11, 14.5));
}

} // namespace

// A name without a picture gives a null icon, which SetMainMenuPictures takes as a sign to leave
// the item alone. The branches share one painter, and screen() leaves its own pen and brush set,
// so a branch that draws on after it chooses both anew.
QIcon MainMenuPicture(const QString &name)
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen thick(Ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (name == QLatin1String("N2")) {
        // A door with an arrow leaving it.
        p.setPen(QPen(Ink, 1.5));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(QPen(Accent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(7, 8), QPointF(14, 8));
        p.drawPolyline(QList<QPointF>{{11, 5}, {14, 8}, {11, 11}});
    } else if (name == QLatin1String("N24")) {
        screen(p, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawPolygon(QList<QPointF>{{6, 4.5}, {11, 7}, {6, 9.5}});
    } else if (name == QLatin1String("N25")) {
        screen(p, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawRect(QRectF(6, 5, 4, 4));
    } else if (name == QLatin1String("N35")) {
        screen(p, Qt::white);
    } else if (name == QLatin1String("N34")) {
        screen(p, Qt::black);
    } else if (name == QLatin1String("N30")) {
        // A landscape picture.
        screen(p, QColor(180, 215, 245));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 150, 70));
        p.drawPolygon(QList<QPointF>{{2, 11}, {6, 6}, {9, 9}, {11, 7}, {14, 11}});
    } else if (name == QLatin1String("N19")) {
        // A list of lines.
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(Accent, 1.5));
        for (int y : {5, 8, 11})
            p.drawLine(QPointF(5, y), QPointF(11, y));
    } else if (name == QLatin1String("N20") || name == QLatin1String("N29")) {
        // A magnifying glass.
        p.setPen(thick);
        p.setBrush(name == QLatin1String("N29") ? QColor(255, 240, 170) : QColor(Qt::white));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
    } else if (name == QLatin1String("N28")) {
        // A camera.
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(200, 200, 210));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
        p.drawRect(QRectF(5.5, 2.5, 5, 2));
        p.setBrush(Accent);
        p.drawEllipse(QRectF(5, 6, 6, 6));
    } else if (name == QLatin1String("NSettings")) {
        // A cog wheel.
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // The origin moves to the centre of the picture, so that each rotation turns the next
        // tooth about the hub. Eight teeth at 45 degrees make the full circle.
        p.translate(8, 8);
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-1.5, -7.5, 3, 4));
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 5, 5);
        // Painted last, as the hole has to lie over the body of the wheel.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 2, 2);
    } else if (name == QLatin1String("NSlideConstr")) {
        // A slide with a shape and a line of text.
        screen(p, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 150, 40));
        p.drawEllipse(QRectF(3, 4, 4, 4));
        p.setPen(QPen(Accent, 1.5));
        p.drawLine(QPointF(8, 6), QPointF(13, 6));
        p.drawLine(QPointF(8, 9), QPointF(12, 9));
    } else if (name == QLatin1String("NTranslate")) {
        // Two letters of two scripts.
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Ink);
        p.drawText(QRectF(0, 0, 9, 10), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(Accent);
        // This box starts at 7, 6 and ends at 16, 16, the picture's corner. It overlaps the first
        // letter's box, which ends at 9, 10, so that both letters fit.
        p.drawText(QRectF(7, 6, 9, 10), Qt::AlignCenter, QStringLiteral("Я"));
    } else if (name == QLatin1String("N6") || name == QLatin1String("N5")) {
        // A question mark, an "i".
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter,
                   name == QLatin1String("N6") ? QStringLiteral("?") : QStringLiteral("i"));
    } else {
        return QIcon();
    }
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}

QList<TLanguageMenuEntry> LanguageMenuEntries(const TClassesList<TSetItem> &languages, const QString &languageFolder,
                                              const QString &currentStem)
{
    QList<TLanguageMenuEntry> entries;
    for (qsizetype i = 0; i < languages.Count(); ++i) {
        const TSetItem *language = languages[i];
        TLanguageMenuEntry entry;
        // The tag is the position in the language list, which the click handler uses to find the
        // language again. The menu therefore has to be rebuilt whenever that list changes.
        entry.Tag = int(i);
        entry.Caption = language->DisplayName;
        entry.Stem = language->Stem;
        // Without a stem the name looked for would be the bare extension, so such a language gets
        // no flag.
        if (!language->Stem.isEmpty()) {
            const QString flag = FileUtils::resolveCaseInsensitive(languageFolder, language->Stem + FlagFileExt);
            if (QFileInfo(flag).isFile())
                entry.FlagFile = flag;
        }
        // Stems are compared without regard to case, as the flag files are. With no current
        // language no entry is marked, not even one whose own stem is empty.
        entry.Current = !currentStem.isEmpty() && language->Stem.compare(currentStem, Qt::CaseInsensitive) == 0;
        entries.append(entry);
    }
    return entries;
}

// The items before FirstLanguageItem are fixed and stay. The language items are deleted at once,
// so this must not run from the click of one of them: the action would be destroyed while still
// sending its signal.
void RebuildLanguageItems(QMenu *menu, const QList<TLanguageMenuEntry> &entries,
                          const std::function<void(QAction *)> &click)
{
    // An item's picture goes with it.
    const QList<QAction *> items = menu->actions();
    // The list is a copy, so removing actions from the menu does not shift the indexes. A menu
    // holding only its fixed items skips the loop.
    for (qsizetype i = items.size() - 1; i >= FirstLanguageItem; --i) {
        menu->removeAction(items[i]);
        // Taking an action out of the menu does not free it.
        delete items[i];
    }
    QAction *current = nullptr;
    for (const TLanguageMenuEntry &entry : entries) {
        QAction *item = menu->addAction(entry.Caption);
        item->setData(entry.Tag);
        if (!entry.FlagFile.isEmpty()) {
            const QPixmap flag(entry.FlagFile);
            // A flag file that can't be read as a picture leaves the item with its caption alone.
            if (!flag.isNull())
                item->setIcon(QIcon(flag));
        }
        QObject::connect(item, &QAction::triggered, menu, [item, click] { click(item); });
        // If several entries are marked current, the first one wins.
        if (entry.Current && !current)
            current = item;
    }
    MarkDefaultItem(menu, current);
}

// Exactly one item at most ends up bold, since the whole menu is gone through each time. A null
// item clears the mark and the menu's default action.
void MarkDefaultItem(QMenu *menu, QAction *item)
{
    for (QAction *each : menu->actions()) {
        each->setChecked(false);
        QFont font = each->font();
        font.setBold(each == item);
        each->setFont(font);
    }
    menu->setDefaultAction(item);
}

// Kinds 1 to 4 are found by offset, kind 3 giving tmWholeBible + 3, so those four texts must
// follow tmWholeBible in this order. The allEntry flag counts for kind 0 alone, and a kind out of
// range gives -1.
int ClassRowTextEntry(int groupKind, bool allEntry)
{
    if (groupKind == 0)
        return allEntry ? tmAll : tmWholeBible;
    return groupKind >= 1 && groupKind <= 4 ? tmWholeBible + groupKind : -1;
}

// Stops at the first frame that refuses, and the settings dialog then does not open. Frames before
// it have already been saved or reverted by then, and those after it are not asked. No list counts
// as consent.
bool FramesSaveOrRevert(const TClassesList<TPluginFrame> *frames)
{
    if (!frames)
        return true;
    for (TPluginFrame *frame : *frames)
        if (frame && !frame->SaveOrRevert())
            return false;
    return true;
}

QString HelpFilePath()
{
    return FileUtils::resolveCaseInsensitive(ProgramFolder, HelpFileName);
}

bool OpenHelpFile(QWidget *owner)
{
    const QString path = HelpFilePath();
    const bool found = QFileInfo(path).isFile();
    if (found && OpenUrl(QUrl::fromLocalFile(path)))
        return true;
    // The path is appended to either message, so the user sees which file was missing or would not
    // open.
    ShowMessageBox(MainErrorMessages.value(found ? emHelpNotOpened : emHelpNotFound) + path,
                   MainErrorMessages.value(emWarningCaption), MsgIcon::Warning, MsgButtons::OK, owner);
    return false;
}

QString MemoryFiguresText(const SystemInfo::ProcessMemory &memory, const QString &format)
{
    // The three figures go in with one call, so the format's place markers are filled in the order
    // resident, peak, virtual, whatever order the translated text puts them in.
    return format.arg(kilobytes(memory.residentBytes), kilobytes(memory.peakResidentBytes),
                      kilobytes(memory.virtualBytes));
}

void SetMainMenuPictures(QMenuBar *bar)
{
    // The search goes down through the submenus, so it finds the actions that are children of the
    // menus as well as those of the bar itself.
    for (QAction *item : bar->findChildren<QAction *>()) {
        const QIcon picture = MainMenuPicture(item->objectName());
        if (!picture.isNull())
            item->setIcon(picture);
    }
}

int MenuItemWidth(const QFontMetrics &canvas, const QString &caption)
{
    // The caption's width plus a fixed 16 pixels: a caption 40 pixels wide gives an item of 56.
    return canvas.horizontalAdvance(caption) + 16;
}

TMenuBarStyle::TMenuBarStyle(TMeasure measure) : m_measure(std::move(measure)) {}

// Only the width of a menu bar item is replaced; its height and the sizes of all other elements
// stay those of the base style. The same holds when no measure was given or the option is not a
// menu item's.
QSize TMenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                      const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuBarItem && m_measure)
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            result.setWidth(m_measure(item->fontMetrics, item->text));
    return result;
}

void LocalizeMainWindows(TLocalize &localize, QWidget *window, const TBackgroundChoices &pickers,
                         QWidget *fontPopup)
{
    localize.LocalizeForm(window);
    // Set after the form's texts, so that the application title is the one that stays.
    window->setWindowTitle(ApplicationTitle());
    pickers.LocalizePickers(localize);
    if (fontPopup)
        localize.LocalizeForm(fontPopup);
}

QMenu *LanguageMenuOf(const QMenuBar *bar)
{
    return bar ? bar->findChild<QMenu *>(QStringLiteral("N14")) : nullptr;
}

// ===========================================================================
// The slides while the settings dialog is open

TLiveSettings LiveSettingsOf(const TParams *params, const TPluginParams *liveStyle, const QRect &place)
{
    // What has no source, with no settings or no live style, keeps its default value. The window
    // compares one such record from before the dialog with one from after it, and restyles the
    // shown slide only if they differ.
    TLiveSettings live;
    live.Place = place;
    if (params) {
        live.PercentFilling = params->percentfillingpage;
        live.VersNumbers = params->ShowVersNum;
        live.SecondVersNumbers = params->ShowExtraQuoteVersNum;
    }
    if (liveStyle) {
        const TFontParam &fp = liveStyle->SlideParams.FontParam;
        live.QuoteFont = fp.QuoteFontName;
        live.ReferFont = fp.ReferFontName;
        live.LineInterval = fp.QuoteLineInterval;
        live.Switches = {fp.QuoteBold, fp.QuoteItalic, fp.QuoteUnderline, fp.ReferBold, fp.ReferItalic, fp.ReferUnderline};
    }
    return live;
}

// Takes the slide as it was shown and replaces just the two font names, the line interval and the
// six switches. Everything else keeps the shown values, even where the style has changed since.
// The argument is a copy, so the caller's slide changes only when it stores the result.
TSlideParams WithFontsPageOf(TSlideParams shown, const TSlideParams &style)
{
    TFontParam &to = shown.FontParam;
    const TFontParam &from = style.FontParam;
    to.QuoteFontName = from.QuoteFontName;
    to.ReferFontName = from.ReferFontName;
    to.QuoteLineInterval = from.QuoteLineInterval;
    to.QuoteBold = from.QuoteBold;
    to.QuoteItalic = from.QuoteItalic;
    to.QuoteUnderline = from.QuoteUnderline;
    to.ReferBold = from.ReferBold;
    to.ReferItalic = from.ReferItalic;
    to.ReferUnderline = from.ReferUnderline;
    return shown;
}

// To be called before the dialog opens: the font names are kept here because the style may hold
// new ones afterwards, and RestyleLiveSlide needs the old ones to compare with.
TSettingsHold HoldShownSlides(const TOutScreenSurface *preview, bool previewDirty, const TPluginParams *liveStyle,
                              const TLiveSettings &live)
{
    TSettingsHold hold;
    if (preview) {
        hold.PreviewPage = preview->CurrentPage();
        hold.PreviewQuote = preview->FQuote;
        hold.PreviewQuote2 = preview->FQuote2;
    }
    hold.PreviewDirty = previewDirty;
    if (liveStyle) {
        hold.QuoteFont = liveStyle->SlideParams.FontParam.QuoteFontName;
        hold.ReferFont = liveStyle->SlideParams.FontParam.ReferFontName;
    }
    hold.Live = live;
    return hold;
}

// The page is restored only if both texts are still the held ones. Otherwise nothing is touched,
// and the false result makes the window mark the preview as changed.
bool RestylePreview(TOutScreenSurface &preview, const TSettingsHold &hold)
{
    if (preview.FQuote != hold.PreviewQuote || preview.FQuote2 != hold.PreviewQuote2)
        return false;
    const int pages = std::max(preview.QuotePages().Count, preview.SecondPages().Count);
    // New settings may divide the text into fewer pages. Pages count from 0, so held page 4 of a
    // text that now has 3 pages becomes page 2, and a text without pages gives page 0.
    preview.ShowPage(std::clamp(hold.PreviewPage, 0, std::max(pages - 1, 0)));
    return true;
}

void RestyleLiveSlide(TOutScreenSurface &slide, TOutScrControl &control, const TSlideParams &style,
                      const TSettingsHold &hold)
{
    const TFontParam &font = style.FontParam;
    // A font is exchanged only where the slide still uses the one held from before the dialog; a
    // slide drawn with a different font keeps it. The second text is compared with the quote font
    // too, having no held name of its own.
    if (slide.QuoteFontName() == hold.QuoteFont)
        slide.SetQuoteFontName(font.QuoteFontName);
    if (slide.SecondFontName() == hold.QuoteFont)
        slide.SetSecondFontName(font.QuoteFontName);
    if (slide.ReferFontName() == hold.ReferFont)
        slide.SetReferFontName(font.ReferFontName);
    // The style goes in first, because the font parameters applied below are read from the slide's
    // own copy. The controller restyles last, when fonts, style and size limits are all in place.
    slide.Style = style;
    slide.CalcFontSizeLimits();
    slide.ApplyFontParam(&slide.Style.FontParam);
    control.RestyleSlide();
}
