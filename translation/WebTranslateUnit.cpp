/*
 * Asks a web translation service for a text: fills in the address, fetches it and reads the JSON
 * answer. Line breaks travel as a marker of their own and are turned back into the stored form on
 * return. The fetch blocks its caller but keeps processing messages until the reply has finished
 * or is gone, and caps the size of what it collects. Error texts have the address's query and
 * login data removed before they are handed on.
 */
#include "translation/WebTranslateUnit.h"

#include "core/TextUnit.h"
#include "platform/ThreadUnit.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <json-c/json.h>

#include <algorithm>
#include <memory>

const QString WebTranslateUserAgent =
    QStringLiteral("Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.1.5) Gecko/20091102 Firefox/3.5.5");

namespace {

const QString StoredLineBreak = QStringLiteral("\\n");
const QString ReplyLineBreak = QStringLiteral("<BR>");

// The proxy the desktop's settings give for each request.
class TSystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

// Lets unique_ptr release json-c objects, which are reference counted, and parsers, which are
// simply freed.
struct JsonDeleter
{
    void operator()(json_object *object) const { json_object_put(object); }
    void operator()(json_tokener *tokener) const { json_tokener_free(tokener); }
};

// An error of the connection or of the proxy: the server's answer, if any,
// did not arrive whole. Every other error that comes with an HTTP status is
// that status (404 a content error, 400 a protocol one, 500 a server one),
// and its body is the reply.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

// Puts the values in place of each %s in turn, and a single % for %%: "a=%s&b=%%" with "x" gives
// "a=x&b=%". Any other use of %, one at the very end, or more %s than values fails and leaves url
// empty. Values left over are ignored.
bool FillUrlTemplate(const QString &urlTemplate, const QStringList &values, QString &url)
{
    url.clear();
    QString out;
    out.reserve(urlTemplate.size() + 64);
    qsizetype used = 0;
    for (qsizetype i = 0; i < urlTemplate.size(); ++i) {
        const QChar ch = urlTemplate[i];
        if (ch != QLatin1Char('%')) {
            out += ch;
            continue;
        }
        const QChar next = i + 1 < urlTemplate.size() ? urlTemplate[i + 1] : QChar();
        if (next == QLatin1Char('%')) {
            out += ch;
        } else if (next == QLatin1Char('s') && used < values.size()) {
            out += values[used++];
        } else {
            return false;
        }
        ++i;
    }
    url = out;
    return true;
}

QString WebLanguageCode(const QString &stem)
{
    return stem == QStringLiteral("ua") ? QStringLiteral("uk") : stem;
}

QString WebRequestText(const QString &text)
{
    QString sent = text;
    // The stored break is two characters, a backslash and an n. The marker goes in before
    // encoding, so that it is encoded along with the text.
    sent.replace(StoredLineBreak, ReplyLineBreak);
    return UrlEncode(sent.toUtf8());
}

QString WebReplyText(const QString &text)
{
    QString stored = text;
    return stored.replace(ReplyLineBreak, StoredLineBreak);
}

bool ParseWebReply(QByteArrayView bytes, QString &translation)
{
    translation.clear();
    if (bytes.isEmpty() || bytes.size() > WebReplyLimit)
        return false;
    const std::unique_ptr<json_tokener, JsonDeleter> tokener(json_tokener_new());
    if (!tokener)
        return false;
    // The parser gives null for broken JSON and also for JSON that stops short, so a truncated
    // reply is refused here.
    const std::unique_ptr<json_object, JsonDeleter> reply(
        json_tokener_parse_ex(tokener.get(), bytes.data(), int(bytes.size())));
    if (!reply || !json_object_is_type(reply.get(), json_type_object))
        return false;
    json_object *code = nullptr;
    json_object *texts = nullptr;
    // The objects fetched from here on are borrowed from the reply and must not be released on
    // their own.
    if (!json_object_object_get_ex(reply.get(), "code", &code) || json_object_get_int(code) != 200)
        return false;
    if (!json_object_object_get_ex(reply.get(), "text", &texts) || !json_object_is_type(texts, json_type_array)
        || json_object_array_length(texts) < 1)
        return false;
    // A json null is no element.
    json_object *first = json_object_array_get_idx(texts, 0);
    if (!first)
        return false;
    // Copies the text out, since the json-c string goes when the reply is released at return.
    translation = QString::fromUtf8(json_object_get_string(first), json_object_get_string_len(first));
    return true;
}

QString HideUrlSecrets(QString text, const QString &url, const QString &secret)
{
    // Longer forms must go first: a short one may be part of a longer one, and replacing it early
    // would leave the rest of the longer form unmatched in the text.
    const auto longestFirst = [](QStringList forms) {
        std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return forms;
    };
    const QUrl parsed(url);
    const QString shown =
        parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
    // Whole URLs become the shown one; the pieces left anywhere else go.
    const QStringList whole =
        longestFirst({url, parsed.toString(QUrl::FullyEncoded), parsed.toString(QUrl::PrettyDecoded),
                      parsed.toDisplayString(), QString::fromUtf8(parsed.toEncoded())});
    for (const QString &form : whole)
        if (!form.isEmpty() && form != shown)
            text.replace(form, shown);
    QStringList pieces = {parsed.query(QUrl::FullyEncoded), parsed.query(QUrl::PrettyDecoded),
                          parsed.query(QUrl::FullyDecoded), parsed.userInfo(QUrl::FullyEncoded),
                          parsed.userInfo(QUrl::PrettyDecoded), parsed.password(QUrl::FullyDecoded)};
    // The secret may turn up as typed or in either of two encodings, so all three forms are
    // removed.
    if (!secret.isEmpty())
        pieces << secret << UrlEncode(secret.toUtf8()) << QString::fromLatin1(QUrl::toPercentEncoding(secret));
    for (const QString &piece : longestFirst(pieces))
        if (!piece.isEmpty())
            text.replace(piece, QString());
    return text;
}

TWebReply WebGet(const QString &url, int timeoutMs)
{
    TWebReply out;
    const QUrl target(url);
    // What the old client could open, and no more: never a local file.
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return out;

    QNetworkAccessManager manager;
    // The manager takes ownership of the factory.
    manager.setProxyFactory(new TSystemProxyFactory);
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::UserAgentHeader, WebTranslateUserAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs > 0 ? timeoutMs : WebTranslateTimeoutMs);

    // The reply belongs to the manager and is destroyed with it. The guarded pointer turns null
    // should the reply vanish while messages are processed.
    QPointer<QNetworkReply> reply = manager.get(request);
    bool finished = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        out.body += reply->readAll();
        // Checked at every arrival, so an endless reply is cut off early. abort() also makes the
        // reply finish, which ends the wait below.
        if (out.body.size() > WebReplyLimit) {
            out.tooLong = true;
            out.body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] { finished = true; });
    ProcessMessagesUntil([&] { return finished || !reply; });
    if (!reply)
        return out;
    // Fetches what the readyRead handler hasn't taken. This can pass the limit too, hence the
    // second check.
    if (!out.tooLong && reply->isOpen())
        out.body += reply->readAll();
    if (out.body.size() > WebReplyLimit) {
        out.tooLong = true;
        out.body.clear();
    }
    const QNetworkReply::NetworkError error = reply->error();
    const bool status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A reply that is too long counts as answered, although aborting it leaves the same cancel
    // error as a timeout. An HTTP error such as 404 counts as well, since its body arrived.
    out.answered = out.tooLong || (status && !isTransportError(error));
    // Only the transfer timeout cancels a request that is not too long.
    out.timedOut = !out.answered && error == QNetworkReply::OperationCanceledError;
    if (!out.answered && !out.timedOut)
        out.error = HideUrlSecrets(reply->errorString(), url);
    // The handlers refer to local variables, which are about to go, so they are cut off before the
    // manager destroys the reply.
    reply->disconnect();
    return out;
}
