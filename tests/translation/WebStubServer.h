#pragma once
// A web translation service on 127.0.0.1 for tests: it records every request
// and answers as the test says, in parts with pauses, or never; by default it
// "translates" a text by putting "T:" in front. The proxy settings of the
// environment are set aside while it lives, so requests reach it directly.
#include <QByteArray>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <utility>

class TWebStubServer : public QObject
{
public:
    struct Answer
    {
        QList<QByteArray> parts; // written in turn, then the connection closes
        int pauseMs = 0;         // between the parts
        bool never = false;      // the connection stays open and silent
    };
    struct Request
    {
        QByteArray target; // "/t?key=…"
        QByteArray userAgent;
        QString text; // the "text" parameter, decoded
        QString lang;
    };

    TWebStubServer()
    {
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"}) {
            m_savedEnv.append({name, qgetenv(name)});
            qunsetenv(name);
        }
        qputenv("no_proxy", "127.0.0.1,localhost");
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    ~TWebStubServer() override
    {
        for (const auto &[name, value] : std::as_const(m_savedEnv)) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString urlTemplate() const
    {
        return QStringLiteral("http://127.0.0.1:%1/t?key=%s&text=%s&lang=%s").arg(port());
    }

    // A whole HTTP response with the body.
    static QByteArray http(const QByteArray &body, int status = 200)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // The service's reply holding one translation.
    static QByteArray translation(const QString &text, int code = 200)
    {
        return QJsonDocument(QJsonObject{{"code", code}, {"text", QJsonArray{text}}}).toJson(QJsonDocument::Compact);
    }

    // How each request is answered; by default "T:" and the text, 200.
    std::function<Answer(const Request &)> answer = [](const Request &request) {
        return Answer{{http(translation("T:" + request.text))}};
    };
    // Called with each request once it is recorded, before it is answered.
    std::function<void(const Request &)> onRequest;
    QList<Request> requests;

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray head = socket->property("head").toByteArray();
                if (head.contains("\r\n\r\n"))
                    return;
                head += socket->readAll();
                socket->setProperty("head", head);
                if (head.contains("\r\n\r\n"))
                    serve(socket, head);
            });
        }
    }

    void serve(QTcpSocket *socket, const QByteArray &head)
    {
        Request request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.target = first.value(1);
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = line.mid(11).trimmed();
        const QUrlQuery query(QUrl::fromEncoded("http://x" + request.target));
        request.text = query.queryItemValue("text", QUrl::FullyDecoded);
        request.lang = query.queryItemValue("lang", QUrl::FullyDecoded);
        requests.append(request);
        if (onRequest)
            onRequest(request);
        const Answer reply = answer(request);
        if (reply.never)
            return;
        write(QPointer<QTcpSocket>(socket), reply, 0);
    }

    static void write(QPointer<QTcpSocket> socket, const Answer &reply, int part)
    {
        if (!socket)
            return;
        if (part >= reply.parts.size()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(reply.parts[part]);
        socket->flush();
        QTimer::singleShot(part + 1 < reply.parts.size() ? reply.pauseMs : 0, socket,
                           [socket, reply, part] { write(socket, reply, part + 1); });
    }

    QTcpServer m_server;
    QList<std::pair<const char *, QByteArray>> m_savedEnv;
};
