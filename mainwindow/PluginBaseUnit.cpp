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
