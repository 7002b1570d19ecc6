#pragma once
// A host that keeps what the engine reports, and on which thread it came.
#include "modules/EngineErrorUnit.h"
#include "platform/ThreadUnit.h"

#include <QList>

struct EngineErrorRecorder : TEngineErrorHost
{
    void EngineError(const TEngineError &error) override
    {
        onGuiThread = onGuiThread && IsGuiThread();
        errors.append(error);
    }
    QList<TEngineError> errors;
    bool onGuiThread = true;
};
