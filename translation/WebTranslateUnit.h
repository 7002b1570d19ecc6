#pragma once
// The web translation service, free of any window: the request URL filled
// from a template of the settings, the text prepared for it and taken back,
// the GET sent while the GUI keeps dispatching events, and the JSON reply read.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Every request introduces itself as this browser; services answer it.
extern const QString WebTranslateUserAgent;
// The longest reply read; a longer one is a bad reply.
inline constexpr qsizetype WebReplyLimit = 65535;
// How long a request may go without a byte moving before it fails.
inline constexpr int WebTranslateTimeoutMs = 30000;
// The language every original text is written in.
inline const QString WebSourceLanguage = QStringLiteral("ru");

// The template with each "%s" replaced by the next value, "%%" by "%".
// False, and no URL, for any other "%" directive or more "%s" than values:
// the template is the user's text and never a format of ours.
bool FillUrlTemplate(const QString &urlTemplate, const QStringList &values, QString &url);

// The service's code of a language file's stem: "ua" is sent as "uk".
QString WebLanguageCode(const QString &stem);

// The text as a request carries it: the stored line break "\n" (backslash, n)
// as "<BR>", as UTF-8, URL-encoded.
QString WebRequestText(const QString &text);
// The translation as stored: "<BR>" back as "\n".
QString WebReplyText(const QString &text);

// The translation of a reply: element 0 of the "text" array when "code" is
// 200. False for anything else (not JSON, a member missing, another code, no
// element 0 or a null one).
bool ParseWebReply(QByteArrayView bytes, QString &translation);

// What a GET brought back.
struct TWebReply
{
    // The server answered (with any HTTP status); body holds what it sent,
    // unless it sent more than WebReplyLimit bytes (tooLong).
    bool answered = false;
    bool tooLong = false;
    QByteArray body;
    // No byte moved for the timeout's length.
    bool timedOut = false;
    // Why else there is no answer: the network library's text (empty when it
    // has none), never holding the URL's query or user name and password.
    QString error;
};

// GUI thread: a GET of the URL with WebTranslateUserAgent, the system's proxy
// settings and no cache, read to its end; events are dispatched meanwhile. A
// request that moves no byte for timeoutMs fails.
TWebReply WebGet(const QString &url, int timeoutMs = WebTranslateTimeoutMs);

// The text with every form of the URL cut down to its scheme, host and path,
// and every occurrence of the secret (as typed and URL-encoded) removed.
QString HideUrlSecrets(QString text, const QString &url, const QString &secret = QString());
