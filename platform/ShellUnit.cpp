#include "platform/ShellUnit.h"

#include <QDesktopServices>
#include <QMutex>

namespace {

QMutex handlerLock;

OpenUrlHandler &handlerSlot()
{
    static OpenUrlHandler handler;
    return handler;
}

} // namespace

bool OpenUrl(const QUrl &url)
{
    OpenUrlHandler handler;
    {
        QMutexLocker guard(&handlerLock);
        handler = handlerSlot();
    }
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler)
{
    QMutexLocker guard(&handlerLock);
    OpenUrlHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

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
