#pragma once
// A started main window with the songs page registered as the program
// registers it, and two songbook files written by the module writer: "Гимны"
// (ГМ) with groups and a song of three parts, "Второй" (ВТ) of one song.
#include "tests/mainwindow/LiveWindowFixture.h"

#include "modules/CacheModuleUnit.h"
#include "plugins/SongsPlugUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"

#include <QToolButton>

#include <functional>

inline QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

inline void addPart(TSongName *song, const QString &name, const QString &text, int align = 0)
{
    TSongChunk *part = song->Parts.AddNew();
    part->Name = name;
    part->Text = text;
    part->Align = align;
}

// "Гимны" (ГМ): song 1 "Солнце" of three parts, songs 2 to 6 of one part
// "Часть" each ("Текст <n>"); the group "Утро" lists songs 6 and 1, "Вечер" song 3.
inline void fillHymns(TModuleItem &m)
{
    TSongName *sun = m.Songs->AddNew();
    sun->Title = QStringLiteral("Солнце");
    addPart(sun, QStringLiteral("Куплет 1"), QStringLiteral("Свет утра\r\n  над землёй  \r\nи над морем\r\n"), 3);
    addPart(sun, QStringLiteral("Припев"), QStringLiteral("Слава\r\n"));
    addPart(sun, QStringLiteral("Куплет 2"), QStringLiteral("Вечер\r\n"), 1);
    for (int n = 2; n <= 6; ++n) {
        TSongName *song = m.Songs->AddNew();
        song->Title = QStringLiteral("Песня %1").arg(n);
        addPart(song, QStringLiteral("Часть"), QStringLiteral("Текст %1\r\n").arg(n));
    }
    TSongGroup *morning = m.Groups->AddNew();
    morning->Name = QStringLiteral("Утро");
    morning->SongList = {m.Songs->Get(5), m.Songs->Get(0)};
    TSongGroup *evening = m.Groups->AddNew();
    evening->Name = QStringLiteral("Вечер");
    evening->SongList = {m.Songs->Get(2)};
}

inline void fillSecond(TModuleItem &m)
{
    TSongName *song = m.Songs->AddNew();
    song->Title = QStringLiteral("Другая");
    addPart(song, QStringLiteral("Строфа"), QStringLiteral("Другой текст\r\n"));
}

class SongsWindow : public LiveStartedWindow
{
protected:
    static constexpr int Hymns = 0, Second = 1;

    // A songbook file written with the module writer; enabled in the settings
    // unless it goes elsewhere.
    void writeSongbook(const QString &path, const QString &name, const QString &shortName,
                       const std::function<void(TModuleItem &)> &fill, bool enable = true)
    {
        TModuleItem m;
        m.Kind = mkSongbook;
        m.Name = name;
        m.ShortName = shortName;
        m.Charset = 204;
        m.Path = path;
        fill(m);
        TCacheModule cache;
        ASSERT_TRUE(cache.SaveModule(&m)) << cache.LastError().toStdString();
        if (enable)
            params->BiblePaths.Add(CollapseDataPath(path), true);
    }
    void writeBoth()
    {
        writeSongbook(DataFolder + "Modules/hymns.lmm", "Гимны", "ГМ", fillHymns);
        writeSongbook(DataFolder + "Modules/second.lmm", "Второй", "ВТ", fillSecond);
    }
    // The songs page registered as the program registers it, then the window.
    void startSongs()
    {
        RegisterSongsPlugin();
        songs = static_cast<TSongsPluginFrame *>(PluginFrameList->Get(PluginFrameList->Count() - 1));
        startWindow();
    }
    void showSongs()
    {
        pressKey(form.get(), Qt::Key_3, Qt::ControlModifier);
        ASSERT_EQ(Inside(form).MainPageControl->currentIndex(), 2);
    }
    // Both songbooks, the songs page shown in edit mode.
    void startEditing()
    {
        writeBoth();
        startSongs();
        showSongs();
        songs->TBEditMode->click();
        ASSERT_TRUE(songs->EditMode());
    }
    void click(TNavListBox *list, int row) { clickRow(list, row); }
    // Song row `song` of the shown group, its part row `part` clicked.
    void pick(int song, int part)
    {
        click(songs->LBName, song);
        click(songs->LBText, part);
    }
    static QStringList partNames(const TSongName *song)
    {
        QStringList result;
        for (const TSongChunk *part : song->Parts)
            result.append(part->Name);
        return result;
    }
    QString preview() const { return Inside(form).PreviewForm->FQuote; }
    QString caption() const { return Inside(form).PreviewForm->FReferCommon; }
    int align() const { return Inside(form).PreviewForm->Style.FontParam.AlignOverride; }
    QList<QToolButton *> commands() const
    {
        return {songs->TBDelGroup,  songs->TBCopyGroup,   songs->TBChangeGroup, songs->TBDownGroup,
                songs->TBUpGroup,   songs->TBAddGroup,    songs->TBNewSong,     songs->TBDelSong,
                songs->TBCopySong,  songs->TBChangeSong,  songs->TBSetNumSong,  songs->TBDownSong,
                songs->TBUpSong,    songs->TBNewBody,     songs->TBSongsSort,   songs->TBDelBody,
                songs->TBCopyBody,  songs->TBChangeBody,  songs->TBDownBody,    songs->TBUpBody,
                songs->TBAlignDefault, songs->TBAlignLeft, songs->TBAlignCenter, songs->TBAlignRight,
                songs->TBFormat,    songs->TBUnformat};
    }
    // The page's style, as the next window reads it.
    TPluginParams &songsStyle()
    {
        TPluginParams *style = params->FindPluginParams("Songs");
        return style ? *style : *params->AddPluginParams("Songs");
    }

    TSongsPluginFrame *songs = nullptr;
};
