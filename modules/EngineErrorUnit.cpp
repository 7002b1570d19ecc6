/*
 * Relays a worker's failure to the host through one blocking GUI-thread call.
 */
#include "modules/EngineErrorUnit.h"

#include "platform/ThreadUnit.h"

void ReportEngineError(TEngineErrorHost *host, const std::function<TEngineError()> &compose)
{
    if (!host)
        return;
    TThread::Synchronize([&] { host->EngineError(compose()); });
}
