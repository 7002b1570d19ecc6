// The web translation service without a window: the URL template filled by
// our own substitution, the text prepared and taken back, the JSON replies
// told apart, and GET requests to a stub service on 127.0.0.1.
#include "translation/WebTranslateUnit.h"

#include "tests/translation/WebStubServer.h"

#include <QTcpServer>

#include <gtest/gtest.h>

// A template may use fewer values than it is given, even none, but a fourth %s has no value left
// and the fill fails. Beyond a plain lowercase %s and the %% escape, each other use of a percent
// sign tried here (%d, %S, %10s, %n, a lone % at the end) refuses the whole template.
TEST(WebTranslate, TemplateIsFilledByItsOwnPlaceholdersOnly)
{
    // Values go in by position and are already percent-encoded, so a filler that scanned its own
    // output again would take the %D of "%D0%A4" for a placeholder.
    const QStringList values = {"K", "%D0%A4", "ru-uk"};
    struct Case
    {
        const char *urlTemplate;
        bool filled;
        const char *url;
    };
    const Case cases[] = {
        {"http://h/t?key=%s&text=%s&lang=%s", true, "http://h/t?key=K&text=%D0%A4&lang=ru-uk"},
        // "%%" is a percent sign; a value's own "%" is never read again.
        {"http://h/%%s?k=%s&t=%s&l=%s", true, "http://h/%s?k=K&t=%D0%A4&l=ru-uk"},
        {"http://h/t?k=%s", true, "http://h/t?k=K"},
        {"http://h/t", true, "http://h/t"},
        {"http://h/t?k=%s&t=%s&l=%s&x=%s", false, ""},
        {"http://h/t?k=%s&n=%d", false, ""},
        {"http://h/t?k=%s&t=%S", false, ""},
        {"http://h/t?k=%10s", false, ""},
        {"http://h/t?k=%s%", false, ""},
        {"http://h/t?k=%n", false, ""},
    };
    for (const Case &c : cases) {
        // Preset so that a refused template has to clear the output, not merely leave it alone.
        QString url = "left over";
        EXPECT_EQ(FillUrlTemplate(c.urlTemplate, values, url), c.filled) << c.urlTemplate;
        EXPECT_EQ(url, QString::fromUtf8(c.url)) << c.urlTemplate;
    }
}

TEST(WebTranslate, TextIsSentAsEncodedUtf8WithLineBreaksAsBrAndTakenBack)
{
    EXPECT_EQ(WebRequestText("Файл"), "%D0%A4%D0%B0%D0%B9%D0%BB");
    // The input holds a backslash followed by the letter n, not a real line feed. That pair
    // becomes <BR>, whose angle brackets are then encoded as %3C and %3E.
    EXPECT_EQ(WebRequestText("Строка\\nвторая"), WebRequestText("Строка") + "%3CBR%3E" + WebRequestText("вторая"));
    // Left bare, the & would end the text parameter at "a b" and turn the rest into a parameter
    // named c.
    EXPECT_EQ(WebRequestText("a b&c=d"), "a%20b%26c%3Dd");
    EXPECT_EQ(WebReplyText("Line<BR>second<BR>"), "Line\\nsecond\\n");
    EXPECT_EQ(WebLanguageCode("ua"), "uk");
    EXPECT_EQ(WebLanguageCode("en"), "en");
}

TEST(WebTranslate, OnlyCode200WithAFirstTextIsATranslation)
{
    QString text;
    EXPECT_TRUE(ParseWebReply(R"({"code":200,"lang":"ru-en","text":["File"]})", text));
    EXPECT_EQ(text, "File");
    EXPECT_TRUE(ParseWebReply(R"({"code":200,"text":["Файл","x"]})", text));
    EXPECT_EQ(text, "Файл");
    // An empty first text still counts as a translation, so callers must tell success by the
    // return value and not by whether the text is empty.
    EXPECT_TRUE(ParseWebReply(R"({"code":200,"text":[""]})", text));
    EXPECT_EQ(text, "");

    // Code 200 alone is not enough: the text must be an array whose first element is a string. The
    // last reply is well formed and is refused for its length alone.
    const QByteArray bad[] = {
        "not json",
        "",
        R"({"text":["x"]})",
        R"({"code":403,"text":["x"]})",
        R"({"code":200,"text":[]})",
        R"({"code":200,"text":[null]})",
        R"({"code":200,"text":"x"})",
        R"({"code":200})",
        R"({"code":500})",
        R"({"code":200,"text":["cut off)",
        R"([200,["x"]])",
        "{\"code\":200,\"text\":[\"" + QByteArray(70000, 'a') + "\"]}",
    };
    for (const QByteArray &reply : bad) {
        text = "left over";
        EXPECT_FALSE(ParseWebReply(reply, text)) << reply.left(60).constData();
        EXPECT_EQ(text, "");
    }
}

TEST(WebTranslate, UrlQueryAndSecretAreCutFromAText)
{
    // The URL carries secrets in its user info and in its query, and the message repeats the key
    // outside the URL. Scheme, host, port and path remain, so the error still says where the
    // request went.
    const QString url = "http://user:pw@127.0.0.1:9/t?key=Sec.ret.Key&text=%D0%A4&lang=ru-en";
    const QString text = HideUrlSecrets("Error transferring " + url + " - server replied: Not Found; key Sec.ret.Key",
                                        url, "Sec.ret.Key");
    EXPECT_EQ(text, "Error transferring http://127.0.0.1:9/t - server replied: Not Found; key ");
    EXPECT_EQ(HideUrlSecrets("Connection refused", url, "Sec.ret.Key"), "Connection refused");
}

TEST(WebTranslate, GetSendsTheUserAgentAndReadsAReplyInPartsToItsEnd)
{
    TWebStubServer stub;
    ASSERT_TRUE(stub.listening());
    const QByteArray body = TWebStubServer::translation("File");
    stub.answer = [&](const TWebStubServer::Request &) {
        const QByteArray whole = TWebStubServer::http(body);
        // The headers, half the body, the rest.
        const qsizetype head = whole.indexOf("\r\n\r\n") + 4;
        // The second part is just {"code" and the rest follows 60 ms later, so a reader that
        // stopped at the first body bytes would return broken JSON.
        return TWebStubServer::Answer{{whole.left(head), whole.mid(head, 7), whole.mid(head + 7)}, 60};
    };
    // arg() replaces only a percent sign followed by a digit, so %1 becomes the port while %D0%A4
    // passes through unchanged.
    const QString url = QStringLiteral("http://127.0.0.1:%1/t?key=K&text=%D0%A4&lang=ru-uk").arg(stub.port());
    // The stub lives in this same thread and can answer only because WebGet dispatches events
    // while it waits.
    const TWebReply reply = WebGet(url, 5000);
    ASSERT_EQ(stub.requests.size(), 1);
    EXPECT_EQ(stub.requests[0].target, "/t?key=K&text=%D0%A4&lang=ru-uk");
    EXPECT_EQ(stub.requests[0].userAgent, WebTranslateUserAgent.toLatin1());
    EXPECT_TRUE(reply.answered);
    EXPECT_FALSE(reply.tooLong);
    EXPECT_EQ(reply.body, body);
    EXPECT_EQ(reply.error, "");
}

TEST(WebTranslate, AnyHttpStatusIsAnAnswerAndAnOverlongOneIsCutOff)
{
    TWebStubServer stub;
    const QString url = QStringLiteral("http://127.0.0.1:%1/t?key=K").arg(stub.port());
    stub.answer = [](const TWebStubServer::Request &) {
        return TWebStubServer::Answer{{TWebStubServer::http(R"({"code":500})", 500)}};
    };
    TWebReply reply = WebGet(url, 5000);
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.body, R"({"code":500})");

    for (const int status : {400, 403, 404, 503}) {
        stub.answer = [status](const TWebStubServer::Request &) {
            // The 404 has an empty body, so being answered cannot be inferred from having received
            // body bytes.
            return TWebStubServer::Answer{{TWebStubServer::http(status == 404 ? "" : "{}", status)}};
        };
        reply = WebGet(url, 5000);
        EXPECT_TRUE(reply.answered) << status;
        EXPECT_EQ(reply.body, status == 404 ? "" : "{}") << status;
    }

    // Exactly the limit is read; one byte more is too long.
    for (const qsizetype size : {WebReplyLimit, WebReplyLimit + 1, qsizetype(70000)}) {
        stub.answer = [size](const TWebStubServer::Request &) {
            const QByteArray whole = TWebStubServer::http(QByteArray(size, ' '));
            return TWebStubServer::Answer{{whole.left(1000), whole.mid(1000)}, 20};
        };
        reply = WebGet(url, 5000);
        EXPECT_TRUE(reply.answered) << size;
        EXPECT_EQ(reply.tooLong, size > WebReplyLimit) << size;
        // An overlong body is dropped whole instead of being returned truncated, while the reply
        // still counts as answered.
        EXPECT_EQ(reply.body.size(), size > WebReplyLimit ? 0 : size) << size;
    }
}

TEST(WebTranslate, NoAnswerGivesTheNetworkErrorWithoutTheQuery)
{
    quint16 closedPort = 0;
    {
        // Listening briefly makes the system pick a free port. The server is destroyed at the end
        // of the block, so the later connection to that port is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedPort = closed.serverPort();
    }
    TWebStubServer stub; // proxies set aside
    const QString url = QStringLiteral("http://127.0.0.1:%1/t?key=Distinct.Key.42&text=x").arg(closedPort);
    TWebReply reply = WebGet(url, 5000);
    EXPECT_FALSE(reply.answered);
    EXPECT_FALSE(reply.timedOut);
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_FALSE(reply.error.contains("Distinct.Key.42")) << reply.error.toStdString();
    EXPECT_FALSE(reply.error.contains("text=")) << reply.error.toStdString();


    // A service that stays silent ends in the timeout given, events dispatched
    // meanwhile. It closes the connection long after the timeout: a wait that
    // outlived the timeout would end in that error instead. The closing, the
    // timeout and the ticks are timers of this thread, so they come in the
    // order of their deadlines however slow the machine is.
    stub.answer = [](const TWebStubServer::Request &) {
        // Both parts are empty, so not even a status line is sent; the connection closes after
        // about 3000 ms, against a timeout of 150 ms.
        return TWebStubServer::Answer{{QByteArray(), QByteArray()}, 3000};
    };
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    reply = WebGet(QStringLiteral("http://127.0.0.1:%1/t?key=Distinct.Key.42").arg(stub.port()), 150);
    EXPECT_GT(ticks, 0);
    // The earlier request went to the closed port, so this one is the stub's first. A count of one
    // shows that it arrived and was not repeated during the wait.
    EXPECT_EQ(stub.requests.size(), 1);
    EXPECT_FALSE(reply.answered);
    EXPECT_TRUE(reply.timedOut);

    // Only the web: never a local file.
    reply = WebGet("file:///etc/hostname?key=K", 5000);
    EXPECT_FALSE(reply.answered);
    EXPECT_FALSE(reply.timedOut);
    EXPECT_EQ(reply.body, "");
}
