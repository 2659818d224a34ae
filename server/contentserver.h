#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerResponder;
class ReleaseFolder;
class QHttpServerRequest;
class QHttpServerResponse;

// Zorbulon's own content server: the quote and the joke of the day for every user, picked by the
// UTC date from bundled (or hosted) lists, with cache headers that let any HTTP cache in front
// carry the load. The application embeds one on loopback; build/zorbulon-content hosts one.
//
// Routes are registered in one place, registerRoutes(); a further group of routes lives in its
// own method (and source file) and is called from there.
class ContentServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Loopback unless the host says otherwise: nothing listens elsewhere by default.
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0; // 0: the system picks a free port
        // A folder whose jokes.json and quotes.json replace the bundled lists (each file on its
        // own); empty: the bundled lists alone.
        QString dataDir;
        // The clock that picks the day; empty: the system clock.
        std::function<QDateTime()> now;
    };

    explicit ContentServer(Options options, QObject *parent = nullptr);
    ~ContentServer() override;

    // Loads the lists, registers the routes and listens. False with errorString() when a list
    // cannot be read or the address cannot be bound.
    bool start();
    QString errorString() const { return _error; }

    const Options &options() const { return _options; }
    quint16 port() const { return _port; }
    // "http://<address>:<port>", no trailing slash; empty before a successful start().
    QString baseUrl() const;

    int jokeCount() const { return int(_jokes.size()); }
    int quoteCount() const { return int(_quotes.size()); }

    // The day's pick for a UTC date, the same for every user all day.
    QJsonObject jokeOfTheDay(const QDate &day) const;
    QJsonObject quoteOfTheDay(const QDate &day) const;

    // A list file as the server reads it: a JSON array of objects, each with the named string
    // members non-empty. Empty with `error` set when it is unusable.
    static QJsonArray readList(const QString &path, const QStringList &members, QString *error);

signals:
    // One served request, for the host's request log: method, path (never the query, which
    // carries the token), status code and body size.
    void requestServed(const QString &peer, const QString &method, const QString &path, int status,
                       qint64 bytes);

protected:
    QHttpServer *httpServer() const { return _server.get(); }
    QDateTime now() const;

    // Adds a GET route: other methods get 405, and every answer is logged.
    using Handler = std::function<QHttpServerResponse(const QHttpServerRequest &)>;
    void addGetRoute(const QString &path, Handler handler);
    // Records a request answered outside addGetRoute (a streamed reply, for example).
    void logRequest(const QHttpServerRequest &request, int status, qint64 bytes);

    // A small JSON error body with no caching.
    static QHttpServerResponse errorResponse(int status, const QString &message);

private:
    void registerRoutes();
    void registerDailyContentRoutes();
    // The update appcast and the published files (updateroutes.cpp).
    void registerUpdateRoutes();
    void serveRelease(ReleaseFolder &folder, const QHttpServerRequest &request,
                      QHttpServerResponder &&responder);
    bool loadLists();
    QHttpServerResponse dailyReply(const QHttpServerRequest &request, const QJsonObject &pick,
                                   const QDateTime &at) const;

    Options _options;
    std::unique_ptr<QHttpServer> _server;
    QJsonArray _jokes;
    QJsonArray _quotes;
    quint16 _port = 0;
    QString _error;
};
