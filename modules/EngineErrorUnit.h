#pragma once
// How the engine (the module reader, the word indexes, the index builder and
// the search threads) tells the program around it that something failed. It
// never shows anything itself: it hands the text, the caption and the kind of
// box to its host, always on the GUI thread, and the host shows them.
#include "platform/MessageKinds.h"

#include <QString>

#include <functional>

struct TEngineError
{
    QString Text;
    QString Caption;
    MsgIcon Kind = MsgIcon::Error;
};

class TEngineErrorHost
{
public:
    virtual ~TEngineErrorHost() = default;
    // GUI thread: a failure to tell the user about.
    virtual void EngineError(const TEngineError &error) = 0;
};

// Composes the error and hands it to the host, both on the GUI thread (the
// texts of the loaded language are read there); a worker waits until the
// host is done with it. Nothing without a host.
void ReportEngineError(TEngineErrorHost *host, const std::function<TEngineError()> &compose);
