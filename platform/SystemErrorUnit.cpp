#include "platform/SystemErrorUnit.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex g_textsLock;
QHash<int, QString> g_texts;

// The C library's text, in the language of the process's locale.
QString standardText(int code)
{
    char buffer[256] = {};
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    // The GNU strerror_r returns its text, which may lie outside the buffer.
    const char *text = ::strerror_r(code, buffer, sizeof buffer);
#else
    const char *text = ::strerror_r(code, buffer, sizeof buffer) == 0 ? buffer : nullptr;
#endif
    return text ? QString::fromLocal8Bit(text).trimmed() : QStringLiteral("Error %1").arg(code);
}

} // namespace

QString SystemErrorText(int code)
{
    {
        std::lock_guard lock(g_textsLock);
        const auto it = g_texts.constFind(code);
        if (it != g_texts.constEnd() && !it->isEmpty())
            return *it;
    }
    return standardText(code);
}

void SetSystemErrorTexts(const QHash<int, QString> &texts)
{
    std::lock_guard lock(g_textsLock);
    g_texts = texts;
}
