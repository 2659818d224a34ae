#include "httpconnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <sys/socket.h>

namespace {

// How long a closing connection waits for the client to take the last reply and go.
constexpr int lingerMs = 2000;

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

} // namespace

HttpResponse HttpResponse::error(int status, const QString &message)
{
    HttpResponse response(status, "application/json",
                          QJsonDocument(QJsonObject{{QStringLiteral("error"), message}})
                              .toJson(QJsonDocument::Compact));
    response.setHeader("Cache-Control", "no-store");
    return response;
}

QByteArray HttpConnection::statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status);
}

HttpConnection::HttpConnection(QTcpSocket *socket, Handler handler, Timeouts timeouts,
                               QObject *parent)
    : QObject(parent), _socket(socket), _handler(std::move(handler)), _timeouts(timeouts)
{
    _socket->setParent(this);
    // What Qt reads ahead from a client that sends while its reply is still going out.
    _socket->setReadBufferSize(64 * 1024);
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(_socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (_phase == Phase::Streaming) {
            startTimer(_timeouts.idleMs);
            sendMore();
        } else if (_phase == Phase::Closing && _socket->bytesToWrite() == 0) {
            ::shutdown(int(_socket->socketDescriptor()), SHUT_WR);
        }
    });
    connect(_socket, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState && !_ended) {
            _ended = true;
            _timer.stop();
            _stream.reset();
            emit finished();
        }
    });
    startTimer(_timeouts.requestMs);
    if (_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::startTimer(int ms)
{
    _timer.start(ms);
}

void HttpConnection::readRequests()
{
    while (_phase == Phase::Reading) {
        if (_parser.state() == RequestParser::State::NeedMore) {
            const QByteArray bytes = _socket->read(16 * 1024);
            if (bytes.isEmpty())
                return;
            const bool started = _parser.started();
            _parser.feed(bytes);
            if (!started && _parser.started())
                startTimer(_timeouts.requestMs);
            continue;
        }
        if (_parser.state() == RequestParser::State::Rejected)
            return refuse(_parser.rejectionStatus(), _parser.rejectionReason());
        HttpRequest request = _parser.request();
        request.peer = _socket->peerAddress();
        _parser.reset();
        answer(request);
    }
    // A closing connection reads what the client still sends only to let it finish.
    if (_phase == Phase::Closing)
        _socket->skip(_socket->bytesAvailable());
}

void HttpConnection::answer(const HttpRequest &request)
{
    // A body is never read, so the stream would not stay in step after it.
    _keepAlive = request.keepAlive() && !request.hasBody();
    send(request, _handler(request));
}

void HttpConnection::send(const HttpRequest &request, HttpResponse response)
{
    const bool head = request.method == "HEAD";
    const bool noBody = response.status == 304 || response.status == 204;
    QByteArray out = headOf(response);
    if (!head && !noBody && !response.stream)
        out += response.body;
    emit served(request, response.status, noBody ? 0 : response.bodyLength(), QString());
    _socket->write(out);
    if (!head && !noBody && response.stream && response.streamLength > 0) {
        _stream = response.stream;
        _streamLeft = response.streamLength;
        _phase = Phase::Streaming;
        startTimer(_timeouts.idleMs);
        sendMore();
        return;
    }
    endOfReply();
}

QByteArray HttpConnection::headOf(const HttpResponse &response) const
{
    QByteArray out = statusLine(response.status) + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (response.status != 304 && response.status != 204)
        out += "Content-Length: " + QByteArray::number(response.bodyLength()) + "\r\n";
    if (!_keepAlive)
        out += "Connection: close\r\n";
    return out + "\r\n";
}

void HttpConnection::sendMore()
{
    // Only as much of the file as the client has nearly taken: memory stays the same for a fast
    // or a stalled reader and for any size of file.
    while (_streamLeft > 0 && _socket->bytesToWrite() < streamBufferLimit) {
        const QByteArray piece = _stream->read(qMin(streamPiece, _streamLeft));
        if (piece.isEmpty()) {
            // The file got shorter than its announced length: the client must not take what it
            // has for the whole.
            _stream.reset();
            _socket->abort();
            return;
        }
        _streamLeft -= piece.size();
        _socket->write(piece);
    }
    if (_streamLeft > 0)
        return;
    _stream.reset();
    endOfReply();
    // The next request waits for a fresh turn of the event loop: a client's many pipelined
    // downloads do not nest one call in the next.
    if (_phase == Phase::Reading)
        QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

void HttpConnection::endOfReply()
{
    if (!_keepAlive)
        return closeAfterWriting();
    _phase = Phase::Reading;
    startTimer(_parser.started() ? _timeouts.requestMs : _timeouts.idleMs);
}

void HttpConnection::refuse(int status, const QString &reason)
{
    HttpRequest request = _parser.request();
    request.peer = _socket->peerAddress();
    const HttpResponse response = HttpResponse::error(status, reason);
    _keepAlive = false;
    emit served(request, status, response.body.size(), reason);
    _socket->write(headOf(response) + response.body);
    closeAfterWriting();
}

void HttpConnection::closeAfterWriting()
{
    _phase = Phase::Closing;
    _stream.reset();
    // The client gets its last reply before the connection ends: the write side is shut when it
    // is out, and what the client still sends is read and dropped for a moment, so that the
    // system does not reset the connection over unread bytes and lose the reply.
    startTimer(lingerMs);
    if (_socket->bytesToWrite() == 0)
        ::shutdown(int(_socket->socketDescriptor()), SHUT_WR);
    _socket->skip(_socket->bytesAvailable());
}

void HttpConnection::timedOut()
{
    if (_phase == Phase::Reading && _parser.started())
        return refuse(
            408,
            QStringLiteral("request not complete within %1 s").arg(_timeouts.requestMs / 1000.0));
    // Silent between requests, stalled while taking a reply, or gone while closing.
    _socket->abort();
}
