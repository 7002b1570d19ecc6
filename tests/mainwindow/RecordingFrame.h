#pragma once
// The plug-in page of the main window's tests: a frame that answers every
// operation of the plug-in interface as the test sets it up and records what
// the main window asked of it. Its items are numbered parts ("Часть n"); its
// journal and plan are lists of texts it draws itself.
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "modules/ModuleItemUnit.h"
#include "platform/CodePage.h"

#include <QPainter>
#include <QRect>
#include <QXmlStreamWriter>

#include <functional>

class TRecordingFrame : public TPluginFrame
{
public:
    explicit TRecordingFrame(const QString &name = QStringLiteral("Songs"), const QString &mask = QStringLiteral("*.lpls"))
        : m_mask(mask)
    {
        FPluginName = name;
        setObjectName(name + QStringLiteral("PluginFrame"));
        setToolTip(name);
    }

    // --- what the test sets -------------------------------------------------------
    int moduleKind = -1;
    // SelectModule and SelectSecondModule refuse this index.
    int refused = -100;
    bool mayClose = true;
    bool maySaveOrRevert = true;
    // The current part; PrevItemText and NextItemText move it, with these
    // texts (null: "Часть n").
    int part = 1;
    std::function<QString(int part)> nextText, prevText;
    // The head of every list row this wide (as drawn last).
    int headWidth = 40;
    // The plan's selected row.
    int planIndex = -1;
    // The journal and the plan.
    QStringList journal, plan;
    // Runs when the page has been activated.
    std::function<void()> onActivated;

    // --- what the frame was asked ---------------------------------------------
    // Every operation but the drawing and the counting, in order ("Open 0 2").
    QStringList log;
    // The search operations ("started", "results <n> <words> <caption>", …).
    QStringList calls;
    QList<int> selected, selectedSecond;
    QStringList imported;
    int asked = 0;
    int commits = 0;
    bool shown = false;

    QString partText(int n) const { return QStringLiteral("Часть %1").arg(n); }
    QStringList &items(int list) { return list == lkPlan ? plan : journal; }

    int GetModuleKind() override { return moduleKind; }
    bool SelectModule(int index) override
    {
        selected.append(index);
        return index != refused;
    }
    bool SelectSecondModule(int index) override
    {
        selectedSecond.append(index);
        return index != refused;
    }
    void GoToItem(TJournalItem *) override { log.append(QStringLiteral("GoToItem")); }
    void GetCurrentReference(TJournalItem *) override { log.append(QStringLiteral("GetCurrentReference")); }
    void Localize(bool languageOnly) override { log.append(QStringLiteral("Localize %1").arg(languageOnly)); }
    void PageActivated() override
    {
        log.append(QStringLiteral("PageActivated"));
        if (onActivated)
            onActivated();
    }
    bool CanClose() override
    {
        ++asked;
        return mayClose;
    }
    bool SaveOrRevert() override
    {
        log.append(QStringLiteral("SaveOrRevert"));
        return maySaveOrRevert;
    }
    bool HandleEnterKey() override { return false; }
    bool FocusFirstSearchResult() override { return false; }
    bool HandleSaveKey() override
    {
        log.append(QStringLiteral("HandleSaveKey"));
        return false;
    }
    void OnFastInputBook() override { log.append(QStringLiteral("OnFastInputBook")); }
    void OnFastInputChapter() override { log.append(QStringLiteral("OnFastInputChapter")); }
    void OnFastInputVers() override { log.append(QStringLiteral("OnFastInputVers")); }
    QString &PrevItemText(QString &text) override
    {
        --part;
        return text = prevText ? prevText(part) : partText(part);
    }
    QString &NextItemText(QString &text) override
    {
        ++part;
        return text = nextText ? nextText(part) : partText(part);
    }
    void GetCurrentItem(QString &caption, QString &text, int &align) override
    {
        caption = QStringLiteral("Куплет %1").arg(part);
        text = partText(part);
        align = 0;
    }
    QString &GetCurrentCaption(QString &caption) override { return caption = QStringLiteral("Куплет %1").arg(part); }
    void FocusItemList() override { log.append(QStringLiteral("FocusItemList")); }
    void AddCurrentToList(int list) override
    {
        log.append(QStringLiteral("Add %1").arg(list));
        QStringList &rows = items(list);
        if (rows.isEmpty() || rows.last() != partText(part))
            rows.append(partText(part));
    }
    void ClearList(int list) override { items(list).clear(); }
    int DeleteListItem(int list, int index) override
    {
        QStringList &rows = items(list);
        if (index >= 0 && index < rows.size())
            rows.removeAt(index);
        return qMin(index, int(rows.size()) - 1);
    }
    int GetListCount(int list) override { return int(items(list).size()); }
    int GetListIndex(int list) override { return list == lkPlan ? planIndex : -1; }
    int GetItemHeadWidth(int, int) override { return headWidth; }
    void DrawItemHead(QPainter &canvas, QRect &rect, int list, int index, bool ownColours) override
    {
        drawn.append(QStringLiteral("head %1 %2 %3 x%4").arg(list).arg(index).arg(ownColours).arg(rect.left()));
        headFont = canvas.font();
        canvas.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1.").arg(index + 1));
    }
    void DrawItemTail(QPainter &canvas, QRect &rect, int list, int index) override
    {
        drawn.append(QStringLiteral("tail %1 %2 x%3").arg(list).arg(index).arg(rect.left()));
        tailFont = canvas.font();
        canvas.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, items(list).value(index));
    }
    void PreviewListItem(int list, int index) override { log.append(QStringLiteral("Preview %1 %2").arg(list).arg(index)); }
    bool OpenListItem(int list, int index) override
    {
        log.append(QStringLiteral("Open %1 %2").arg(list).arg(index));
        return true;
    }
    bool ListItemShown(int list, int index) override
    {
        log.append(QStringLiteral("Shown %1 %2").arg(list).arg(index));
        return true;
    }
    QString &GetItemHint(int list, int index, QString &hint) override { return hint = items(list).value(index); }
    void CommitSelection(bool commit) override
    {
        ++commits;
        log.append(QStringLiteral("Commit %1").arg(commit));
    }
    QString &GetPlanFileMask(QString &mask) override { return mask = m_mask; }
    QString &GetPluginName(QString &name) override { return name = FPluginName; }
    void OpenSearchResult(bool) override { log.append(QStringLiteral("OpenSearchResult")); }
    // An entry is stored as its text in the attribute "SongName".
    void WriteListItem(QXmlStreamWriter &item, int list, int index) override
    {
        item.writeAttribute(QStringLiteral("SongName"), CodePage::encodeAttributeText(items(list).value(index)));
    }
    bool ReadListItem(const TJournalElement &item, int list, QString &) override
    {
        items(list).append(CodePage::decodeAttributeText(item.attribute(QStringLiteral("SongName"))));
        return true;
    }
    void ExchangeListItems(int list, int index1, int index2) override { items(list).swapItemsAt(index1, index2); }
    void ShowSearchPanel() override { calls.append(QStringLiteral("show")), shown = true; }
    void HideSearchPanel() override { calls.append(QStringLiteral("hide")), shown = false; }
    bool IsSearchPanelVisible() override { return shown; }
    void SearchStarted() override { calls.append(QStringLiteral("started")); }
    void ClearSearchResults() override { calls.append(QStringLiteral("clear")); }
    void SetSearchResults(const TReferenceList &results, const QStringList &words, const QString &caption) override
    {
        calls.append(QStringLiteral("results %1 %2 %3").arg(results.size()).arg(words.join('+'), caption));
    }
    bool ImportFromFile(const QString &path) override
    {
        imported.append(path);
        return true;
    }

    // The rows drawn ("head <list> <row> <ownColours> x<left>", "tail …") and
    // the fonts of the last head and tail.
    QStringList drawn;
    QFont headFont, tailFont;

private:
    QString m_mask;
};

// A new recording frame appended to the registered frames.
inline TRecordingFrame *RegisterRecordingFrame(const QString &name = QStringLiteral("Songs"))
{
    InitPluginFrameList();
    auto *frame = new TRecordingFrame(name);
    RegisterPluginFrame(frame);
    return frame;
}
