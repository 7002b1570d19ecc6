#pragma once
// The main window's side of the plug-in pages without the window: which
// parts of the module bar a page shows, the plan dialogs' filter entries, the
// clickable head of a plug-in list row, the drawing of such a row through
// its frame, and the host object the frames are given.
#include "mainwindow/panels/PluginBaseUnit.h"

#include <QString>

#include <functional>

class QAbstractItemView;
class QPainter;
class QPalette;
class QRect;
class QWidget;
class TCoolTabSet;
class TOutScreenSurface;
class TSearchPanel;
class TVirtualListBox;

// The parts of the module bar a page shows.
struct TPageBars
{
    bool Bar = false;        // Panel_MudulesSearch
    bool Tabs = false;       // PanelModulesSel with the module tabs
    bool Splitter = false;   // SplitterTransSearch, only between tabs and search
    bool Search = false;     // PanelSearch
    bool FastInput = false;  // PFastInput
    bool operator==(const TPageBars &) const = default;
};
// A plug-in page's bars from its TPluginPageFlags.
TPageBars PluginPageBars(int pageFlags);

// The plan dialogs' filter before any plug-in adds its entry: Bible, Text.
inline const QString PlanDialogBaseFilter =
    QStringLiteral("Lumiscript Plan File - Bible (*.lplb)|*.lplb|Lumiscript Plan File - Text(*.lplt)|*.lplt");
// The filter with one more entry "Lumiscript Plan File - <name> (<mask>)|<mask>".
QString AppendPlanFilter(const QString &filter, const QString &pluginName, const QString &mask);
// The number of "name|mask" entries of a filter.
int PlanFilterEntryCount(const QString &filter);

// A pointer at x lies over a row's clickable head of that width (the text
// starts 2 pixels in).
inline bool OverItemHead(int x, int headWidth)
{
    return x >= 2 && x <= headWidth;
}

// TPluginFocusSource to the list kind it names: lkJournal, lkPlan or -1.
int FocusSourceListKind(int focusSource);

// One row of a plug-in journal or plan list, drawn by the frame: a selected
// row of a list without the focus on the background lightened by 0.8 with
// the list's text colour, the row filled, the head in `fontName` underlined
// 2 pixels in (ownColours false only for the selected row of the focused
// list), then the tail after the head's width + 2.
void DrawPluginListRow(QPainter &painter, const QRect &row, TPluginFrame &frame, int list, int index, bool selected,
                       bool listFocused, const QPalette &palette, const QString &fontName);

// The host of the plug-in pages: what the frames use of the main window,
// made of the parts it needs (the preview, the module tabs, the journal and
// plan lists of a plug-in page, the search box) and the window's commands
// bound to it (the slide commands, the page switch, the module reading). The
// window makes one and hands it to every frame it gives a page.
struct TPluginHostParts
{
    // The preview; null before the window's first show.
    std::function<TOutScreenSurface *()> Preview;
    TCoolTabSet *ModuleTabs = nullptr;
    // The lists of TPluginListKind: lkJournal, lkPlan.
    TVirtualListBox *Journal = nullptr;
    TVirtualListBox *Plan = nullptr;
    // The search panel, whose box text the frames read.
    const TSearchPanel *Search = nullptr;
    // The frames place their dialogs from its top-left corner.
    QWidget *DialogAnchor = nullptr;
    // The window the frames' message tables are registered for.
    QObject *MessageOwner = nullptr;
    // The window's state the frames read and set.
    QObject **WheelControl = nullptr;
    int *WheelStep = nullptr;
    bool *PreviewDirty = nullptr;
    const bool *PageSwitching = nullptr;

    // The window's commands.
    std::function<TPluginFrame *()> ShownFrame;
    std::function<void(TPluginFrame *frame)> ShowFramePage;
    std::function<void()> ShowSlide;
    std::function<void(int direction, int target)> StepPage;
    std::function<void(int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame)> NavigationKey;
    std::function<void(const TClassesList<TModuleItem> &modules, int index, int secondIndex)> FillModuleTabs;
    std::function<void()> ShowSearchResults;
    std::function<void()> HideSearchResults;
    std::function<void(TModuleItem *module)> StartModuleSearch;
    std::function<bool(TModuleItem *module)> ReadModuleFolder;
    std::function<void()> StopIndexBuilder;
    std::function<void()> WakeIndexBuilder;
    std::function<void(QAbstractItemView *list, int step)> SetListFontSize;
};

class TWindowPluginHost : public TPluginHost
{
public:
    explicit TWindowPluginHost(TPluginHostParts parts) : m_parts(std::move(parts)) {}

    const TPluginFrame *ShownFrame() const override;
    bool IsPageSwitching() const override;
    void ShowFramePage(TPluginFrame *frame) override;
    bool HasPreview() const override;
    QStringList PreviewPageLines(int page) const override;
    void SetPreviewQuote(const QString &text, std::optional<bool> wordWrap) override;
    void ShowPreviewPage(int page) override;
    void SetPreviewCaption(const QString &caption) override;
    void SetPreviewQuoteFont(const QString &fontName) override;
    void SetPreviewCharset(int charset) override;
    void SetPreviewAlign(int align) override;
    void MarkPreviewDirty(bool dirty) override;
    void ShowPreviewSlide() override;
    void StepSlidePage(int direction, int target) override;
    void FrameNavigationKey(int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame) override;
    QObject *WheelTarget() const override;
    void SetWheelTarget(QObject *control) override;
    void SetWheelLines(int lines) override;
    void FocusPlugList(int list) override;
    int PlugListCount(int list) const override;
    void SelectPlugListRow(int list, int row) override;
    void SetPlugListRows(int list, int count, int row) override;
    int ModuleTabCount() const override;
    void SelectModuleTab(int index) override;
    void FillFrameModuleTabs(const TClassesList<TModuleItem> &modules, int index, int secondIndex) override;
    QString SearchBoxText() const override;
    void ShowFrameSearchResults() override;
    void HideFrameSearchResults() override;
    void StartSearchOf(TModuleItem *module) override;
    bool ReadModuleFolder(TModuleItem *module) override;
    void StopIndexBuilder() override;
    void WakeIndexBuilder() override;
    QPoint DialogOrigin() const override;
    void LocalizeFrameMessages(const QString &section, QStringList *table) override;
    void SetFrameListFontSize(QAbstractItemView *list, int step) override;

    // The list of that TPluginListKind; null for any other.
    TVirtualListBox *PlugList(int list) const;

private:
    TOutScreenSurface *preview() const { return m_parts.Preview ? m_parts.Preview() : nullptr; }

    TPluginHostParts m_parts;
};
