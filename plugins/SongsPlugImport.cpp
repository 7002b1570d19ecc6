// The songs page's new songbooks (empty, from a BibleQuote folder, from a
// SoftProjector export) and the copying of songs between songbooks.
#include "plugins/SongsPlugUnit.h"

#include "core/FoldersUnit.h"
#include "core/InputQueryUnit.h"
#include "core/ListBoxUnit.h"
#include "core/ParamsUnit.h"
#include "core/StreamUnit.h"
#include "modules/BibleQtUnit.h"
#include "modules/CacheModuleUnit.h"
#include "plugins/ImportSongsDialogUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongImportUnit.h"
#include "plugins/SongbookEditUnit.h"
#include "modules/ModuleTextUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>

namespace {

// The import chooser's types in the language of the interface.
QList<FileDialogFilter> importFilters()
{
    return {{SongsTextMessages.value(smBibleQuoteFiles), {QStringLiteral("bibleqt.ini")}},
            {SongsTextMessages.value(smIniFiles), {QStringLiteral("*.ini")}},
            {SongsTextMessages.value(smSoftProjectorFiles), {QStringLiteral("*.sps")}},
            {SongsTextMessages.value(smAllFiles), {QStringLiteral("*.*")}}};
}

// What an import left out as too long to store, in the interface's language:
// the first twenty places, then an ellipsis for the rest.
QString leftOutText(const QList<TSpsLeftOut> &leftOut)
{
    constexpr qsizetype listed = 20;
    QStringList lines = {SongsTextMessages.value(smSpsTooLong).arg(MaxStreamStringLength)};
    for (qsizetype i = 0; i < leftOut.size() && i < listed; ++i) {
        const TSpsLeftOut &l = leftOut.at(i);
        const QString line = QString::number(l.line);
        const QString number = l.song >= 0 ? QString::number(l.song) : QString();
        if (l.line <= 3)
            lines.append(SongsTextMessages.value(smSpsTooLongHeader).arg(line));
        else if (l.part == 0)
            lines.append(SongsTextMessages.value(smSpsTooLongSong).arg(line, number, l.title));
        else
            lines.append(SongsTextMessages.value(smSpsTooLongPart)
                             .arg(line, number, l.title, QString::number(l.part), l.partName));
    }
    if (leftOut.size() > listed)
        lines.append(QString(QChar(0x2026)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// ===========================================================================
// New songbooks

int TSongsPluginFrame::appendNewSongbook()
{
    StopIndexBuilder();
    TModuleItem *songbook = FModules.AddNew();
    songbook->Kind = mkSongbook;
    songbook->Loaded = true;
    m_neverWritten.append(songbook);
    return int(FModules.Count() - 1);
}

bool TSongsPluginFrame::saveNewSongbook()
{
    // The file is written only once the attributes are confirmed, so that a
    // cancel leaves every file (one chosen to be overwritten too) as it was.
    TModuleItem *songbook = CurrentSongbook();
    if (!songbook || !chooseSongbookPath(songbook) || !showSongbookAttributes(true))
        return false;
    // A write that fails is said and keeps the songbook, its changes unsaved,
    // to be saved elsewhere: what was made or imported is not thrown away.
    SaveSongbook(false);
    return true;
}

bool TSongsPluginFrame::neverWritten(const TModuleItem *songbook) const
{
    return songbook && m_neverWritten.contains(songbook);
}

void TSongsPluginFrame::dropNeverWritten()
{
    StopIndexBuilder();
    m_neverWritten.removeAll(CurrentSongbook());
    if (FModuleIndex >= 0 && FModuleIndex < FModules.Count())
        FModules.Delete(FModuleIndex);
    FModuleIndex = -1;
    ClearModified();
    WakeIndexBuilder();
}

void TSongsPluginFrame::undoNewSongbook(int previous)
{
    // While the new songbook was never selected, the mark is the previous
    // songbook's and stays; once it was, the save question had settled the
    // previous songbook's changes (saved or read again), so no mark returns.
    const int newIndex = int(FModules.Count() - 1);
    const bool modified = FModuleIndex != newIndex && IsModified();
    StopIndexBuilder();
    m_neverWritten.removeAll(FModules.Get(newIndex));
    FModules.Delete(newIndex);
    ClearModified();
    if (FModuleIndex >= FModules.Count())
        FModuleIndex = -1;
    SelectModule(previous);
    if (FModuleIndex < 0)
        refillCurrentSongbook();
    if (modified)
        SetModified();
    WakeIndexBuilder();
}

void TSongsPluginFrame::RegisterSongbookPath(const QString &path)
{
    if (!Params)
        return;
    const QString stored = CollapseDataPath(path);
    if (Params->BiblePaths.IndexOf(stored) < 0) {
        Params->BiblePaths.Add(stored, true);
    } else {
        // The new songbook was saved over the file of one already listed:
        // that older record goes, the new one staying current.
        StopIndexBuilder();
        const TModuleItem *current = CurrentSongbook();
        const QString file = QDir::cleanPath(path);
        for (qsizetype i = FModules.Count() - 1; i >= 0; --i) {
            const TModuleItem *other = FModules.Get(i);
            if (other && other != current && QDir::cleanPath(other->Path) == file)
                FModules.Delete(i);
        }
        if (current)
            FModuleIndex = int(FModules.IndexOf(current));
        if (FModuleIndex >= FModules.Count())
            FModuleIndex = int(FModules.Count() - 1);
        if (FParams)
            FParams->defmoduletabindex = FModuleIndex;
        WakeIndexBuilder();
    }
    Params->SaveBiblePaths();
    Params->UpdateIniFile();
}

void TSongsPluginFrame::NNewModuleClick()
{
    const int previous = FModuleIndex;
    if (!SelectModule(appendNewSongbook()) || !saveNewSongbook())
        undoNewSongbook(previous);
    RefreshModuleTabs();
}

// ===========================================================================
// Imports

bool TSongsPluginFrame::OpenImportDialog(const QString &fileName, const QString &suffix, int filter, QString &path)
{
    FileDialogRequest request;
    request.title = SongsTextMessages.value(smImportDialogTitle);
    request.fileName = fileName;
    request.filters = importFilters();
    request.filterIndex = filter;
    request.defaultSuffix = suffix;
    request.parent = this;
    const std::optional<FileDialogAnswer> answer = OpenFileName(request);
    if (!answer)
        return false;
    path = answer->path;
    return true;
}

void TSongsPluginFrame::NImportModuleBQClick()
{
    // Declined changes are read back from the file, not kept in memory for
    // a later save.
    QString path;
    if (SaveOrRevert() && OpenImportDialog(QStringLiteral("bibleqt.ini"), QStringLiteral("*.ini"), 0, path))
        ImportChosenFile(path);
}

void TSongsPluginFrame::NImportModuleSoftProjectClick()
{
    QString path;
    if (SaveOrRevert() && OpenImportDialog(QString(), QStringLiteral("*.sps"), 2, path))
        ImportChosenFile(path);
}

void TSongsPluginFrame::ImportChosenFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("ini"))
        ImportBibleQuoteModule(path);
    else if (extension == QLatin1String("sps"))
        ImportSoftProjectorFile(path);
}

void TSongsPluginFrame::showImportedSongbook()
{
    RefreshModuleTabs();
    refillCurrentSongbook();
    SelectRowSilently(LBText, LBText->count() > 0 ? 0 : -1);
    FShownPartIndex = -2;
    LBTextClick();
}

void TSongsPluginFrame::ImportBibleQuoteModule(const QString &path)
{
    TModuleItem scratch;
    scratch.Path = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const auto cannotOpen = [&] {
        const QString text = FModuleStore ? FModuleStore->OpenFailedText : QString();
        ShowMessageBox(text + QDir::toNativeSeparators(scratch.Path),
                       FModuleStore ? FModuleStore->ErrorCaption : SongsErrorMessages.value(seErrorCaption),
                       MsgIcon::Error, MsgButtons::OK, this);
    };
    QString name, shortName;
    if (FModuleStore && FModuleStore->CheckCache(scratch.Path, name, shortName)) {
        scratch.Cached = true;
        scratch.Name = name;
        scratch.ShortName = shortName;
    } else if (!ReadBibleQtNames(scratch.Path, &scratch, scratch.ShortName)) {
        cannotOpen();
        return;
    }
    bool loaded = false;
    if (scratch.Cached) {
        loaded = FModuleStore->LoadModule(&scratch);
    } else {
        // The splash reaches the screen before the folder is read; the
        // operator's keys and clicks meanwhile wait until the import has
        // ended, and run after it in the order given.
        ShowLoadSplash();
        const auto hide = qScopeGuard([this] {
            HideLoadSplash();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            loaded = ParseModuleFolder(&scratch);
        } catch (const std::exception &) {
            loaded = false;
        }
    }
    scratch.Loaded = loaded;
    if (!loaded) {
        cannotOpen();
        return;
    }

    const int previous = FModuleIndex;
    const int index = appendNewSongbook();
    QString marker;
    bool created = InputQuery(SongsTextMessages.value(smImportCaption), SongsTextMessages.value(smRefrainMarkerPrompt),
                              marker) &&
                   SelectModule(index);
    if (created) {
        // The names first, so the file chooser proposes the module's name;
        // the songs before the file is written, so that it holds them all.
        TModuleItem *songbook = CurrentSongbook();
        songbook->Name = scratch.Name;
        songbook->ShortName = scratch.ShortName;
        scratch.ConvertToSongbook(PartLabel(plVerse), PartLabel(plRefrain), songbook, marker.trimmed());
        created = saveNewSongbook();
    }
    if (!created)
        undoNewSongbook(previous);
    showImportedSongbook();
}

void TSongsPluginFrame::ImportSoftProjectorFile(const QString &path)
{
    // A named pipe is refused, not waited on; a file larger than any export
    // is refused before it is read.
    QByteArray data;
    QString reason;
    if (!FileUtils::readWholeFile(path, data, SpsFileMaxSize, &reason)) {
        ShowMessageBox(TextFileNotOpenedText() +
                           QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason),
                       ErrorCaptionText(), MsgIcon::Error, MsgButtons::OK, nullptr);
        return;
    }
    // A later SoftProjector's XML or database file would read as an empty
    // songbook: it is refused before anything is made.
    if (SpsGeneration(data) != TSpsGeneration::Text) {
        ShowMessageBox(SongsErrorMessages.value(seSpsNotText).replace(QLatin1String("%s"), QDir::toNativeSeparators(path)),
                       SongsErrorMessages.value(seErrorCaption), MsgIcon::Error, MsgButtons::OK, this);
        return;
    }
    QString text;
    if (!SpsText(data, text)) {
        ShowMessageBox(SongsErrorMessages.value(seSpsNotDecodable).replace(QLatin1String("%s"), QDir::toNativeSeparators(path)),
                       SongsErrorMessages.value(seErrorCaption), MsgIcon::Error, MsgButtons::OK, this);
        return;
    }
    const QStringList lines = ModuleText::SplitLines(text);

    const int previous = FModuleIndex;
    TModuleItem *songbook = SelectModule(appendNewSongbook()) ? CurrentSongbook() : nullptr;
    // The songs are read before the file is written: the one save that the
    // attributes end with holds all of them, and the songbook is indexed
    // and unchanged like any saved one.
    int damagedLine = 0;
    QList<TSpsLeftOut> leftOut;
    if (songbook) {
        ReadSpsHeader(lines, path, *songbook, &leftOut);
        ReadSpsSongs(lines, *songbook, damagedLine, &leftOut);
    }
    if (!songbook || !saveNewSongbook()) {
        undoNewSongbook(previous);
        showImportedSongbook();
        return;
    }
    if (!leftOut.isEmpty())
        ShowMessageBox(leftOutText(leftOut), SongsTextMessages.value(smImportCaption), MsgIcon::Warning,
                       MsgButtons::OK, this);
    if (damagedLine > 0)
        ShowMessageBox(SongsErrorMessages.value(seModuleOpenFailed) + SongsErrorMessages.value(seInternalError) +
                           QStringLiteral(":\n") +
                           SongsTextMessages.value(smSpsShortLine).arg(damagedLine).arg(SpsSongFields),
                       SongsErrorMessages.value(seErrorCaption), MsgIcon::Error, MsgButtons::OK, nullptr);
    showImportedSongbook();
}

// ===========================================================================
// Copying songs

bool TSongsPluginFrame::ImportFromFile(const QString &path)
{
    if (!SaveOrRevert())
        return false;
    TImportSongsDialogForm dialog(&FModules, this, this);
    dialog.Source()->Path = path;
    if (!FModuleStore || !FModuleStore->LoadModule(dialog.Source()))
        return false;
    dialog.FillSongs();
    if (dialog.exec() != 1)
        return false;
    const int destination = dialog.CBDestModule->currentIndex();
    if (destination < 0 || destination >= FModules.Count())
        return false;
    SelectModule(destination);
    SelectModuleTab(destination);
    TModuleItem *songbook = CurrentSongbook();
    if (!songbook || FModuleIndex != destination)
        return false;
    ShowPluginPage();
    TBEditModeClick();
    SetModified();
    const int firstNew = int(songbook->Songs->Count());
    CopySongs(*dialog.Source(), dialog.CheckedSongs(), *songbook, [this](const QString &title) {
        const int answer = ShowMessageBox(SongsTextMessages.value(smOverwriteSongQuery).replace(QLatin1String("%s"), title),
                                          SongsTextMessages.value(smAttention), MsgIcon::Question,
                                          MsgButtons::YesNoCancel, this);
        return answer == mrYes ? TSongOverwrite::Overwrite
                               : (answer == mrNo ? TSongOverwrite::Add : TSongOverwrite::Stop);
    });
    if (LBGroup->currentRow() != 0) {
        SelectRowSilently(LBGroup, 0);
        FShownGroupIndex = -2;
        LBGroupClick();
    } else {
        FillSongList();
    }
    selectSongRow(qMin(firstNew, LBName->count() - 1));
    return true;
}

void TSongsPluginFrame::N11Click()
{
    if (const TModuleItem *songbook = CurrentSongbook())
        ImportFromFile(songbook->Path);
}
