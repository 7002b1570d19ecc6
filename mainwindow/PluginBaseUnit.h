#pragma once
// The base frame of every plug-in page and the list of registered frames. The
// main window knows a plug-in only through this class: the module catalogue
// hands each frame the modules of the kind it claims, the page of a frame is
// found through the list, and a frame reaches the main window back through
// the services below.
#include "core/ClassesListUnit.h"
#include "core/ControlClassesUnit.h"
#include "modules/CharIndexUnit.h"
#include "modules/PluginModulesUnit.h"

#include <QString>
#include <QStringList>

class QDomElement;
class QMenu;
class QXmlStreamWriter;
class TCacheModule;
class TPluginParams;

// Which of a frame's two entry lists an operation works on: the journal
// (shown in the host's LBHistoryPlug) or the plan (LBPlanPlug).
enum TPluginListKind : int { lkJournal = 0, lkPlan = 1 };

// A frame, so that the language files key its controls "<frame>-><control>".
class TPluginFrame : public TFrame, public TPluginModules
{
    Q_OBJECT
public:
    explicit TPluginFrame(QWidget *parent = nullptr);
    ~TPluginFrame() override;

    // The plug-in's name: the section of its display style and the name the
    // main window finds it by.
    QString FPluginName;
    // Current and second module in FModules; -1 none. The catalogue sets -2
    // to make the page choose its module again.
    int FModuleIndex = -1;
    int FSecondModuleIndex = -1;
    // Set by the main window when it gives the frame its page.
    TCacheModule *FModuleStore = nullptr;
    TPluginParams *FParams = nullptr;
    // Which option switches of the main window's style panel the page leaves
    // enabled: page and verse subdivision, linked navigation of preview and
    // live window, word wrap.
    bool FAllowPageSubDivide = true;
    bool FAllowVersSubDivide = true;
    bool FAllowLinkSlides = true;
    bool FAllowWordWrap = true;
    // The module tab strip's second-tab mode while the page is shown: 0 one
    // selected tab, anything else a second (parallel) one as well.
    quint8 FSecondTabMode = 0;

    // The container kind of the modules this frame takes (TModuleKind); -1 none.
    virtual int GetModuleKind();
    // The popup of the main window's module tabs shows the items of this
    // menu while the page is shown; the plug-in adds its module commands.
    QMenu *PMModulesTabs = nullptr;

    // Makes module `index` of FModules current; false refuses the change.
    virtual bool SelectModule(int index) = 0;
    // Makes module `index` of FModules the second (parallel) one, -1 none;
    // false refuses the change.
    virtual bool SelectSecondModule(int index) = 0;
    // The page's slide template was applied to the preview: the preview
    // takes the font and charset of module `index` (FModuleIndex). Nothing
    // in the base.
    virtual void ApplyModuleFont(int index);
    // Adds the content of a module file of the frame's kind to one of its own
    // modules (the user chooses which); false when nothing was taken.
    virtual bool ImportFromFile(const QString &path) = 0;
    // The main window is closing: false keeps the program running (unsaved
    // work the user wants to keep).
    virtual bool CanClose();
    // Before every show and page step: the frame puts its current selection
    // into the preview. Nothing in the base.
    virtual void CommitSelection(bool commit);
    // A page step went before the preview's first page (past its last): the
    // item before (after) the current one becomes current and its text is
    // returned in text; at either end the same item's text. The base leaves
    // text as the caller gave it.
    virtual QString &PrevItemText(QString &text);
    virtual QString &NextItemText(QString &text);
    // The current item's caption, for the preview's reference line after a
    // page step. The base leaves it as given.
    virtual QString &GetCurrentCaption(QString &caption);
    // After the plug-in saved a module: a current word index starts the
    // module's search thread, anything else sends it to the index builder.
    virtual void StartModuleSearch(TModuleItem *module);
    // Shift+Up or Shift+Down on the page: the frame's selection grows or
    // shrinks as the frame chooses.
    virtual void ExtendSelection();
    // The main window's list font size changed (points above 8).
    virtual void ApplyListFontSize(int step);

    // The host's search on this page: the page shows the results of its
    // current module in a panel of its own. The host shows and hides that
    // panel with its toggle, asks whether it is shown, says that a search
    // began, that the search text was emptied (and the page left), and hands
    // over each delivered result with the words to highlight and the count
    // caption; the references are values, the frame's to copy. Nothing in
    // the base (not shown).
    virtual void ShowSearchPanel();
    virtual void HideSearchPanel();
    virtual bool IsSearchPanelVisible();
    virtual void SearchStarted();
    virtual void ClearSearchResults();
    virtual void SetSearchResults(const TReferenceList &results, const QStringList &words, const QString &caption);
    // The frame's journal and plan (list: TPluginListKind), which the host
    // shows in its list boxes by count and stores in the journal files.
    // The current selection appended to a list (after a show, to the journal).
    virtual void AddCurrentToList(int list);
    // Every entry of the list freed.
    virtual void ClearList(int list);
    // The entry freed; the row to select next (-1 none).
    virtual int DeleteListItem(int list, int index);
    virtual int GetListCount(int list);
    // The drawn width of the row's clickable head; 0 none.
    virtual int GetItemHeadWidth(int list, int index);
    // The entry's place opened on the page.
    virtual bool OpenListItem(int list, int index);
    // Entry `index` written as the attributes (and children) of an "Item"
    // element the host has opened and closes.
    virtual void WriteListItem(QXmlStreamWriter &item, int list, int index);
    // An entry read from an "Item" element of the frame's journal, appended.
    virtual void ReadListItem(const QDomElement &item, int list);

    // The frame's own way to the host's toggle: the host shows (hides) the
    // results, which calls back ShowSearchPanel (HideSearchPanel).
    void ShowSearchResults();
    void HideSearchResults();
};

// The registered frames in registration order; frame i is shown on page i + 2
// of the main window. Null until the first registration.
extern TClassesList<TPluginFrame> *PluginFrameList;

// Creates PluginFrameList when it does not exist yet.
void InitPluginFrameList();
// At program end: frees the list. Frames that a main window page still holds
// are its to free (it takes them out of the list when it is destroyed).
void ReleasePluginFrameList();
