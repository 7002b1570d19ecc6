#pragma once
// A plug-in host without a main window, for tests of a frame alone: it
// answers the frame as the test sets it up and keeps what the frame asked of
// it, the preview as the frame left it, the rows of its journal and plan
// lists and every command in order.
#include "mainwindow/panels/PluginBaseUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QMap>
#include <QPoint>
#include <QStringList>

#include <array>
#include <optional>

class TFakePluginHost : public TPluginHost
{
public:
    // --- what the test sets -------------------------------------------------------
    // The frame whose page is shown (null: the Bible or Text page).
    const TPluginFrame *shown = nullptr;
    bool preview = true;
    bool switching = false;
    int moduleTabs = 0;
    QString searchText;
    QPoint origin;
    // The lines of each page of the preview's pagination.
    QList<QStringList> pages;

    // --- what the frame asked -------------------------------------------------------
    // The preview: the quotation, the word wrap it was given for once (none:
    // the preview's own), the page shown, the reference line, font, charset
    // and alignment (-1: not set).
    QString quote, caption, font;
    std::optional<bool> wrap;
    int page = -1, charset = -1, align = -1;
    bool dirty = false;
    QObject *wheel = nullptr;
    int wheelLines = 3;
    // The journal (lkJournal) and plan (lkPlan) lists: rows, selected row, focus.
    std::array<int, 2> rows = {0, 0};
    std::array<int, 2> selected = {-1, -1};
    int focused = -1;
    int moduleTab = -1;
    // The message tables the frame registered, by section.
    QMap<QString, QStringList *> messages;
    // Every command but the preview's and the wheel's, in order: "ShowSlide",
    // "StepPage 1 2", "Key 40", "ShowPage", "Tabs <count> <index> <second>",
    // "ShowResults", "HideResults", "Search <module>", "Read <module>",
    // "StopIndex", "WakeIndex", "FontSize <step>".
    QStringList log;

    const TPluginFrame *ShownFrame() const override { return shown; }
    bool IsPageSwitching() const override { return switching; }
    void ShowFramePage(TPluginFrame *) override { log.append(QStringLiteral("ShowPage")); }

    bool HasPreview() const override { return preview; }
    QStringList PreviewPageLines(int n) const override { return pages.value(n); }
    void SetPreviewQuote(const QString &text, std::optional<bool> wordWrap) override
    {
        quote = text;
        wrap = wordWrap;
    }
    void ShowPreviewPage(int n) override { page = n; }
    void SetPreviewCaption(const QString &text) override { caption = text; }
    void SetPreviewQuoteFont(const QString &name) override { font = name; }
    void SetPreviewCharset(int value) override { charset = value; }
    void SetPreviewAlign(int value) override { align = value; }
    void MarkPreviewDirty(bool value) override { dirty = value; }

    void ShowPreviewSlide() override { log.append(QStringLiteral("ShowSlide")); }
    void StepSlidePage(int direction, int target) override
    {
        log.append(QStringLiteral("StepPage %1 %2").arg(direction).arg(target));
    }
    void FrameNavigationKey(int &key, Qt::KeyboardModifiers, TPluginFrame *) override
    {
        log.append(QStringLiteral("Key %1").arg(key));
    }

    QObject *WheelTarget() const override { return wheel; }
    void SetWheelTarget(QObject *control) override { wheel = control; }
    void SetWheelLines(int lines) override { wheelLines = lines; }

    void FocusPlugList(int list) override { focused = list; }
    int PlugListCount(int list) const override { return rows.at(size_t(list)); }
    void SelectPlugListRow(int list, int row) override { selected.at(size_t(list)) = row; }
    void SetPlugListRows(int list, int count, int row) override
    {
        rows.at(size_t(list)) = count;
        selected.at(size_t(list)) = row;
    }

    int ModuleTabCount() const override { return moduleTabs; }
    void SelectModuleTab(int index) override { moduleTab = index; }
    void FillFrameModuleTabs(const TClassesList<TModuleItem> &modules, int index, int second) override
    {
        log.append(QStringLiteral("Tabs %1 %2 %3").arg(modules.Count()).arg(index).arg(second));
    }
    QString SearchBoxText() const override { return searchText; }
    void ShowFrameSearchResults() override { log.append(QStringLiteral("ShowResults")); }
    void HideFrameSearchResults() override { log.append(QStringLiteral("HideResults")); }
    void StartSearchOf(TModuleItem *module) override
    {
        log.append(QStringLiteral("Search ") + (module ? module->ShortName : QString()));
    }
    bool ReadModuleFolder(TModuleItem *module) override
    {
        log.append(QStringLiteral("Read ") + (module ? module->ShortName : QString()));
        return true;
    }
    void StopIndexBuilder() override { log.append(QStringLiteral("StopIndex")); }
    void WakeIndexBuilder() override { log.append(QStringLiteral("WakeIndex")); }

    QPoint DialogOrigin() const override { return origin; }
    void LocalizeFrameMessages(const QString &section, QStringList *table) override { messages[section] = table; }
    void SetFrameListFontSize(QAbstractItemView *, int step) override
    {
        log.append(QStringLiteral("FontSize %1").arg(step));
    }
};
