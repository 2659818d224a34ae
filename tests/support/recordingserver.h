#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// One recorded request split into its parts.
struct RawRequest
{
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers; // in order, names in lower case
    QByteArray body;

    explicit RawRequest(const QByteArray &raw)
    {
        const int headerEnd = raw.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        method = requestLine.value(0);
        target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            headers.append(
                {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
        }
        body = raw.mid(headerEnd + 4);
    }

    bool has(const QByteArray &name) const { return indexOf(name) >= 0; }
    QByteArray header(const QByteArray &name) const
    {
        const int i = indexOf(name);
        return i < 0 ? QByteArray() : headers[i].second;
    }
    int indexOf(const QByteArray &name) const
    {
        for (int i = 0; i < headers.size(); ++i) {
            if (headers[i].first == name)
                return i;
        }
        return -1;
    }
};

// A loopback HTTP server for tests that records the raw bytes of every request and answers each
// with the configured reply (or never, or with an endless body), one request per connection.
class RecordingServer : public QTcpServer
{
public:
    enum class Answer { Reply, Never, Stream };

    Answer answer = Answer::Reply;
    QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    qint64 announcedLength = 0; // Stream: the Content-Length to announce, 0 for none
    // Reply: when set, the whole reply to each request instead of `reply`.
    std::function<QByteArray(const RawRequest &)> respond;
    QList<QByteArray> requests;

    RecordingServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QString url(const QString &path = QStringLiteral("/p")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

    // Sets the reply to a status line and body.
    void setReply(const QByteArray &status, const QByteArray &body)
    {
        reply = replyOf(status, body);
    }

    static QByteArray replyOf(const QByteArray &status, const QByteArray &body)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = _pending[socket];
        buffer += socket->readAll();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qint64 length = 0;
        for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        requests.append(buffer);
        _pending.remove(socket);
        switch (answer) {
        case Answer::Reply:
            socket->write(respond ? respond(RawRequest(requests.last())) : reply);
            socket->disconnectFromHost();
            break;
        case Answer::Never:
            break;
        case Answer::Stream:
            // More than any client should read, without a length, until the client goes.
            socket->write("HTTP/1.1 200 OK\r\n"
                          + (announcedLength
                                 ? "Content-Length: " + QByteArray::number(announcedLength) + "\r\n"
                                 : QByteArray())
                          + "Connection: close\r\n\r\n");
            streamTo(socket);
            break;
        }
    }

    void streamTo(QTcpSocket *socket)
    {
        const QByteArray chunk(64 * 1024, 'x');
        auto more = [socket, chunk] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1)
                socket->write(chunk);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        socket->write(chunk);
    }

    QHash<QTcpSocket *, QByteArray> _pending;
};
