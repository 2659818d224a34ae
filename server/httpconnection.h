#pragma once

#include "httprequest.h"
#include "httpresponse.h"
#include "requestparser.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QTcpSocket;

// One client connection of the content server: reads request heads within RequestParser's
// limits, answers them one at a time in order, streams large bodies only as fast as the client
// takes them, and closes after HTTP/1.0, "Connection: close", a request with a body, a refused
// request, or a client that stays silent too long.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;
    struct Timeouts
    {
        int requestMs = 10000; // from a connection's start or a request's first byte to its end
        int idleMs = 30000;    // between requests, and while a client takes nothing of a reply
    };

    // Bytes of a streamed body held for one client at the most (plus one piece in the making).
    static constexpr qint64 streamBufferLimit = 512 * 1024;
    static constexpr qint64 streamPiece = 64 * 1024;

    HttpConnection(QTcpSocket *socket, Handler handler, Timeouts timeouts,
                   QObject *parent = nullptr);
    ~HttpConnection() override;

    // Answers with `status` and closes (the server's refusal when it holds too many clients).
    void refuse(int status, const QString &reason);

    static QByteArray statusLine(int status);

signals:
    // Every answer, for the request log: status, body bytes, and why when refused (the request
    // then holds what was read of it).
    void served(const HttpRequest &request, int status, qint64 bytes, const QString &note);
    void finished();

private:
    enum class Phase { Reading, Streaming, Closing };

    void readRequests();
    void answer(const HttpRequest &request);
    void send(const HttpRequest &request, HttpResponse response);
    QByteArray headOf(const HttpResponse &response) const;
    void sendMore();
    void endOfReply();
    void closeAfterWriting();
    void timedOut();
    void startTimer(int ms);

    QTcpSocket *_socket;
    Handler _handler;
    Timeouts _timeouts;
    RequestParser _parser;
    Phase _phase = Phase::Reading;
    bool _keepAlive = true;
    bool _ended = false;
    QTimer _timer;
    std::shared_ptr<QIODevice> _stream;
    qint64 _streamLeft = 0;
};
