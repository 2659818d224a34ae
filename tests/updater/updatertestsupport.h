#pragma once

// A loopback HTTP server that can answer slowly, drop the connection or redirect, and a
// recorder of what the desktop is asked to do.

#include "updateboxes.h"
#include "updateractions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHash>
#include <QIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

struct Route
{
    Route(int status = 200, const QByteArray &body = {}) : status(status), body(body) {}
    int status;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool sendLength = true;
    int chunkSize = 0; // 0: the body in one piece
    int chunkIntervalMs = 0;
    qint64 dropAfter = -1; // close the connection after this many body bytes
};

class LoopbackServer : public QObject
{
    Q_OBJECT

public:
    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void route(const QString &path, const Route &route) { m_routes.insert(path, route); }
    void redirect(const QString &path, const QString &location, int status = 302)
    {
        Route r;
        r.status = status;
        r.headers = {{"Location", location.toUtf8()}};
        route(path, r);
    }
    quint16 port() const { return m_server.serverPort(); }

    QList<QByteArray> requests; // every request head received, in order

private:
    void serve(QTcpSocket *socket)
    {
        auto *head = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, socket, [head] { delete head; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            if (head->contains("\r\n\r\n"))
                return;
            head->append(socket->readAll());
            if (!head->contains("\r\n\r\n"))
                return;
            requests.append(*head);
            const QByteArray path = head->split(' ').value(1);
            answer(socket, m_routes.value(QString::fromUtf8(path), Route(404, "no such file")));
        });
    }

    void answer(QTcpSocket *socket, const Route &route)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
        for (const auto &[name, value] : route.headers)
            out += name + ": " + value + "\r\n";
        if (route.sendLength)
            out += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        socket->write(out);
        QByteArray body = route.body;
        if (route.dropAfter >= 0)
            body.truncate(route.dropAfter);
        if (route.chunkSize <= 0) {
            socket->write(body);
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, route] {
            socket->write(body.mid(*sent, route.chunkSize));
            *sent += route.chunkSize;
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(route.chunkIntervalMs);
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
};

// Records the application's ending and the addresses handed to the desktop, instead of ending
// the test or starting a browser.
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    DesktopRecorder()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        UpdaterActions::setQuitHandler([this](int code) { quitCodes.append(code); });
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        UpdaterActions::setQuitHandler({});
    }

    QList<QUrl> opened;
    QList<int> quitCodes;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// A test main with the application identity the update classes read at construction.
#define UPDATER_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        QApplication::setApplicationName("Zorbulon");                                              \
        QApplication::setApplicationVersion("0.4");                                                \
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
