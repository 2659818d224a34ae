#pragma once

#include "httpconnection.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class HttpListener;
class ReleaseFolder;

// Zorbulon's own content server: the quote and the joke of the day for every user, picked by the
// UTC date from bundled (or hosted) lists, with cache headers that let any HTTP cache in front
// carry the load. The application embeds one on loopback; build/zorbulon-content hosts one.
//
// HTTP is spoken by the server's own front (HttpListener, HttpConnection, RequestParser), which
// holds every client to fixed limits of size and time. Routes are registered in one place,
// registerRoutes(); a further group of routes lives in its own method (and source file).
class ContentServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Loopback unless the host says otherwise: nothing listens elsewhere by default.
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0; // 0: the system picks a free port
        // The address clients reach the server at (behind a proxy or CDN), for the addresses in
        // the appcast; empty: baseUrl(). Never taken from a request.
        QUrl publicUrl;
        // A folder whose jokes.json and quotes.json replace the bundled lists (each file on its
        // own); empty: the bundled lists alone.
        QString dataDir;
        // The clock that picks the day; empty: the system clock.
        std::function<QDateTime()> now;
        // Clients served at once; more are turned away with 503.
        int maxConnections = 1000;
        HttpConnection::Timeouts timeouts;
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
    // Where clients reach the server: the configured public address, or baseUrl().
    QUrl publicUrl() const;

    int jokeCount() const { return int(_jokes.size()); }
    int quoteCount() const { return int(_quotes.size()); }

    // The day's pick for a UTC date, the same for every user all day.
    QJsonObject jokeOfTheDay(const QDate &day) const;
    QJsonObject quoteOfTheDay(const QDate &day) const;

    // A list file as the server reads it: a JSON array of objects, each with the named string
    // members non-empty. Empty with `error` set when it is unusable.
    static QJsonArray readList(const QString &path, const QStringList &members, QString *error);

    // The request's path as a log shows it: percent-decoded, cut at the first '?' (also an
    // encoded one), the access token masked wherever it stands, control characters escaped,
    // spaces encoded and the length limited.
    static QString loggedPath(const QByteArray &target);

signals:
    // One answered request, for the host's request log: method and path as loggedPath() gives
    // them (never the query, which carries the token), status code, body size, and why a
    // request was refused before it reached a route.
    void requestServed(const QString &peer, const QString &method, const QString &path, int status,
                       qint64 bytes, const QString &note);

protected:
    QDateTime now() const;

    // Adds a GET (and HEAD) route for one exact path: other methods get 405.
    using Handler = std::function<HttpResponse(const HttpRequest &)>;
    void addGetRoute(const QString &path, Handler handler);

private:
    HttpResponse dispatch(const HttpRequest &request);
    void registerRoutes();
    void registerDailyContentRoutes();
    // The update appcast and the published files (updateroutes.cpp).
    void registerUpdateRoutes();
    HttpResponse serveRelease(ReleaseFolder &folder, const HttpRequest &request,
                              const QString &path);
    bool loadLists();
    HttpResponse dailyReply(const HttpRequest &request, const QJsonObject &pick,
                            const QDateTime &at) const;

    Options _options;
    HttpListener *_listener = nullptr;
    QHash<QString, Handler> _routes;
    // Paths below a prefix, as (prefix, handler of the decoded path).
    QList<QPair<QString, std::function<HttpResponse(const HttpRequest &, const QString &)>>>
        _prefixRoutes;
    QJsonArray _jokes;
    QJsonArray _quotes;
    quint16 _port = 0;
    QString _error;
};
