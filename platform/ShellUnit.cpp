/*
 * Opens links through a handler kept in one process-wide slot, or through QDesktopServices while
 * that slot is empty.
 */
#include "platform/ShellUnit.h"

#include "platform/HandlerSlot.h"

#include <QDesktopServices>

namespace {

THandlerSlot<OpenUrlHandler> &openUrlHandlerSlot()
{
    static THandlerSlot<OpenUrlHandler> slot;
    return slot;
}

} // namespace

bool OpenUrl(const QUrl &url)
{
    const OpenUrlHandler handler = openUrlHandlerSlot().Get();
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler)
{
    return openUrlHandlerSlot().Exchange(std::move(handler));
}

// The installed handler captures this object, so nested recorders must end in reverse order for
// each to restore the right predecessor.
ScopedOpenUrlRecorder::ScopedOpenUrlRecorder(bool answer_) : answer(answer_)
{
    m_previous = SetOpenUrlHandler([this](const QUrl &url) {
        opened.append(url);
        return answer;
    });
}

ScopedOpenUrlRecorder::~ScopedOpenUrlRecorder()
{
    SetOpenUrlHandler(std::move(m_previous));
}
