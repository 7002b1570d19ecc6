#pragma once
// The recording plug-in page as a songs page: it claims songbooks.
#include "tests/mainwindow/RecordingFrame.h"

class SongsFrame : public TRecordingFrame
{
public:
    SongsFrame() { moduleKind = mkSongbook; }
};
