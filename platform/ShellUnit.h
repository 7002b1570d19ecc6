#pragma once
// Hands a link to the desktop (a mailto: link opens the user's mail program,
// a web address the browser). Tests replace the desktop with a recorder.
#include <QList>
#include <QUrl>

#include <functional>

// Asks the desktop to open the link; false when it could not be handed over.
bool OpenUrl(const QUrl &url);

using OpenUrlHandler = std::function<bool(const QUrl &)>;

// Replaces the desktop hand-off (tests); an empty handler restores it. Returns
// the previous one.
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);

// Records every link and answers with a fixed result while it lives (tests).
class ScopedOpenUrlRecorder
{
public:
    explicit ScopedOpenUrlRecorder(bool answer = true);
    ~ScopedOpenUrlRecorder();
    ScopedOpenUrlRecorder(const ScopedOpenUrlRecorder &) = delete;
    ScopedOpenUrlRecorder &operator=(const ScopedOpenUrlRecorder &) = delete;
    bool answer;
    QList<QUrl> opened;

private:
    OpenUrlHandler m_previous;
};
