#include "httplistener.h"

#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

namespace {
// Connections being turned away at one time beyond the limit; further ones are closed unanswered.
constexpr int refusingAtMost = 64;
} // namespace

HttpListener::HttpListener(HttpConnection::Handler handler, QObject *parent)
    : QTcpServer(parent), _handler(std::move(handler))
{
    // Qt stops accepting for good when the process runs out of file descriptors; the server
    // tries again a moment later instead of going deaf.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        qWarning().noquote() << "Content server: cannot accept a connection:" << errorString()
                             << "- trying again in a second";
        QTimer::singleShot(1000, this, &QTcpServer::resumeAccepting);
    });
}

void HttpListener::incomingConnection(qintptr descriptor)
{
    if (_connections >= _maxConnections + refusingAtMost) {
        ::close(int(descriptor));
        return;
    }
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    auto *connection = new HttpConnection(socket, _handler, _timeouts, this);
    ++_connections;
    connect(connection, &HttpConnection::served, this, &HttpListener::served);
    connect(connection, &HttpConnection::finished, this, [this, connection] {
        --_connections;
        connection->deleteLater();
    });
    if (_connections > _maxConnections)
        connection->refuse(503, QStringLiteral("the server holds %1 connections, its most; try "
                                               "again later")
                                    .arg(_maxConnections));
}
