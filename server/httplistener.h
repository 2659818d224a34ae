#pragma once

#include "httpconnection.h"

#include <QTcpServer>

// The content server's front door: accepts connections up to a limit, hands each to an
// HttpConnection, and turns away clients beyond the limit with a short 503 so that a flood of
// idle connections cannot take the server's memory or its file descriptors.
class HttpListener : public QTcpServer
{
    Q_OBJECT

public:
    explicit HttpListener(HttpConnection::Handler handler, QObject *parent = nullptr);

    void setMaxConnections(int count) { _maxConnections = count; }
    void setTimeouts(HttpConnection::Timeouts timeouts) { _timeouts = timeouts; }
    int connectionCount() const { return _connections; }

signals:
    void served(const HttpRequest &request, int status, qint64 bytes, const QString &note);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    HttpConnection::Handler _handler;
    HttpConnection::Timeouts _timeouts;
    int _maxConnections = 1000;
    int _connections = 0;
};
