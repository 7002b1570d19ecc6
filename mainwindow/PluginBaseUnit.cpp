#include "mainwindow/PluginBaseUnit.h"

#include "mainwindow/Main.h"

#include <QMenu>

TClassesList<TPluginFrame> *PluginFrameList = nullptr;

void InitPluginFrameList()
{
    if (!PluginFrameList)
        PluginFrameList = new TClassesList<TPluginFrame>;
}

void ReleasePluginFrameList()
{
    delete PluginFrameList;
    PluginFrameList = nullptr;
}

TPluginFrame::TPluginFrame(QWidget *parent) : TFrame(parent), PMModulesTabs(new QMenu(this))
{
    PMModulesTabs->setObjectName(QStringLiteral("PMModulesTabs"));
}

TPluginFrame::~TPluginFrame() = default;

int TPluginFrame::GetModuleKind()
{
    return -1;
}

bool TPluginFrame::CanClose()
{
    return true;
}

void TPluginFrame::ApplyModuleFont(int) {}

void TPluginFrame::CommitSelection(bool) {}

QString &TPluginFrame::PrevItemText(QString &text)
{
    return text;
}

QString &TPluginFrame::NextItemText(QString &text)
{
    return text;
}

QString &TPluginFrame::GetCurrentCaption(QString &caption)
{
    return caption;
}

void TPluginFrame::StartModuleSearch(TModuleItem *module)
{
    if (!MainForm)
        return;
    MainForm->StartModuleSearch(module);
    MainForm->WakeIndexThread();
}

void TPluginFrame::ExtendSelection() {}

void TPluginFrame::ApplyListFontSize(int) {}

// A frame without lists: nothing to show or store.
void TPluginFrame::AddCurrentToList(int) {}

void TPluginFrame::ClearList(int) {}

int TPluginFrame::DeleteListItem(int, int)
{
    return -1;
}

int TPluginFrame::GetListCount(int)
{
    return 0;
}

int TPluginFrame::GetItemHeadWidth(int, int)
{
    return 0;
}

bool TPluginFrame::OpenListItem(int, int)
{
    return false;
}

void TPluginFrame::WriteListItem(QXmlStreamWriter &, int, int) {}

void TPluginFrame::ReadListItem(const QDomElement &, int) {}

void TPluginFrame::ShowSearchPanel() {}

void TPluginFrame::HideSearchPanel() {}

bool TPluginFrame::IsSearchPanelVisible()
{
    return false;
}

void TPluginFrame::SearchStarted() {}

void TPluginFrame::ClearSearchResults() {}

void TPluginFrame::SetSearchResults(const TReferenceList &, const QStringList &, const QString &) {}

void TPluginFrame::ShowSearchResults()
{
    if (MainForm)
        MainForm->ShowSearchResults();
}

void TPluginFrame::HideSearchResults()
{
    if (MainForm)
        MainForm->HideSearchResults();
}
