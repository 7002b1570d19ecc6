#pragma once
// The songs page's journal and plan entry: a place in a songbook (songbook,
// group row, song number, part row) with the texts that were shown there, so
// that the entry can be drawn and shown again when the songbook has changed.
#include "mainwindow/QuoteUnit.h"

#include <QString>

class TJournalSongsItem : public TJournalItem
{
public:
    // The songbook's ShortName.
    QString TextModuleName;
    // The song's title.
    QString SongName;
    // The part's name and its text (CR LF lines).
    QString SongChunkName;
    QString SongChunkText;
};
