/*
 * Serves a daily joke and quote over HTTP from JSON lists. start loads both lists, opens a
 * listener that hands every request to dispatch, and registers the routes. dispatch tries prefix
 * routes first, then exact routes limited to GET and HEAD. The daily routes check the access
 * token, pick an entry by the UTC date, and answer with an ETag and a cache lifetime that ends at
 * the next UTC midnight.
 */
#include "contentserver.h"

#include "common/logtext.h"
#include "contentprotocol.h"
#include "httplistener.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

QJsonObject pickFor(const QJsonArray &list, const QDate &day)
{
    // An empty list or an invalid day gives an empty object, which dailyReply still sends as a
    // one-element array.
    if (list.isEmpty() || !day.isValid())
        return {};
    // Consecutive days take consecutive entries, so a list of n entries repeats after n days.
    const qint64 index = day.toJulianDay() % list.size();
    return list.at(int(index)).toObject();
}

} // namespace

ContentServer::ContentServer(Options options, QObject *parent)
    : QObject(parent), _options(std::move(options))
{}

ContentServer::~ContentServer() = default;

QDateTime ContentServer::now() const
{
    // An injected clock in the options replaces the system time; either is converted to UTC, so
    // every day boundary is a UTC one.
    return (_options.now ? _options.now() : QDateTime::currentDateTimeUtc()).toUTC();
}

QString ContentServer::baseUrl() const
{
    if (!_port)
        return {};
    QHostAddress host = _options.address;
    // A server on every address is reached through loopback from this machine.
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4)
        host = QHostAddress::LocalHost;
    else if (host == QHostAddress::AnyIPv6)
        host = QHostAddress::LocalHostIPv6;
    const QString name = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                             : host.toString();
    return QStringLiteral("http://%1:%2").arg(name).arg(_port);
}

QUrl ContentServer::publicUrl() const
{
    // A valid, non-empty configured public URL wins; otherwise the local base URL is used, which
    // is empty before start.
    return _options.publicUrl.isValid() && !_options.publicUrl.isEmpty() ? _options.publicUrl
                                                                         : QUrl(baseUrl());
}

QJsonArray ContentServer::readList(const QString &path, const QStringList &members, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A parse failure names its byte offset; valid JSON that is not an array gets its own message.
    if (!doc.isArray()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("%1: %2 at byte %3")
                           .arg(path, parseError.errorString())
                           .arg(parseError.offset)
                     : QStringLiteral("%1: not a JSON array").arg(path);
        return {};
    }
    const QJsonArray list = doc.array();
    for (int i = 0; i < list.size(); ++i) {
        // An element that is not an object becomes an empty object and so fails the member check;
        // entries are numbered from 1 in the message.
        const QJsonObject entry = list.at(i).toObject();
        for (const QString &member : members) {
            if (entry.value(member).toString().trimmed().isEmpty()) {
                *error = QStringLiteral("%1: entry %2 has no text in \"%3\"")
                             .arg(path)
                             .arg(i + 1)
                             .arg(member);
                return {};
            }
        }
    }
    // The empty list is returned with an error set, and loadLists treats it as a failure like the
    // others.
    if (list.isEmpty())
        *error = QStringLiteral("%1: the list is empty").arg(path);
    return list;
}

bool ContentServer::loadLists()
{
    struct List
    {
        QJsonArray *target;
        const char *file;
        QStringList members;
    };
    const List lists[] = {
        {&_jokes, "jokes.json", {QStringLiteral("joke")}},
        {&_quotes, "quotes.json", {QStringLiteral("quote"), QStringLiteral("author")}},
    };
    for (const List &list : lists) {
        QString path = QStringLiteral(":/content/") + QLatin1String(list.file);
        // A file of the same name in dataDir replaces the built-in resource, but only when that
        // file exists.
        if (!_options.dataDir.isEmpty()) {
            const QString hosted = _options.dataDir + QLatin1Char('/') + QLatin1String(list.file);
            if (QFile::exists(hosted))
                path = hosted;
        }
        QString error;
        *list.target = readList(path, list.members, &error);
        // The first failing list stops loading and keeps its error; a list read before it stays
        // filled.
        if (list.target->isEmpty()) {
            _error = error;
            return false;
        }
    }
    return true;
}

bool ContentServer::start()
{
    // A nonzero port means the server is already listening, so a second call does nothing. After a
    // failed listen the port stays zero, and a retry reloads the lists.
    if (_port)
        return true;
    if (!loadLists())
        return false;
    _listener = new HttpListener([this](const HttpRequest &r) { return dispatch(r); }, this);
    _listener->setMaxConnections(_options.maxConnections);
    _listener->setTimeouts(_options.timeouts);
    connect(_listener, &HttpListener::served, this,
            [this](const HttpRequest &request, int status, qint64 bytes, const QString &note) {
                // An empty method or target is logged as "-". The method is cut to 16 characters,
                // and the target loses its query and the token.
                emit requestServed(request.peer.toString(),
                                   request.method.isEmpty() ? QStringLiteral("-")
                                                            : LogText::escaped(request.method, 16),
                                   request.target.isEmpty() ? QStringLiteral("-")
                                                            : loggedPath(request.target),
                                   status, bytes, note);
            });
    if (!_listener->listen(_options.address, _options.port)) {
        _error = QStringLiteral("Cannot listen on %1 port %2: %3")
                     .arg(_options.address.toString())
                     .arg(_options.port)
                     .arg(_listener->errorString());
        delete _listener;
        _listener = nullptr;
        return false;
    }
    _port = _listener->serverPort();
    registerRoutes();
    return true;
}

HttpResponse ContentServer::dispatch(const HttpRequest &request)
{
    // Routes are matched on the percent-decoded path, so "/api/quotes%2Ephp" reaches the quotes
    // route.
    const QString path = QUrl::fromPercentEncoding(request.path());
    // Prefix routes are tried before the exact ones and before the method check, and they receive
    // the decoded path; the first matching prefix wins.
    for (const auto &prefix : std::as_const(_prefixRoutes))
        if (path.startsWith(prefix.first))
            return prefix.second(request, path);
    const auto route = _routes.constFind(path);
    if (route == _routes.constEnd())
        return HttpResponse::error(404, QStringLiteral("No such resource."));
    // An unknown path gets 404 before the method is looked at, so 405 appears only on a known
    // route.
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse response =
            HttpResponse::error(405, QStringLiteral("Only GET and HEAD are allowed here."));
        response.setHeader("Allow", "GET, HEAD");
        return response;
    }
    return (*route)(request);
}

// Every route of the server is registered here.
void ContentServer::registerRoutes()
{
    registerDailyContentRoutes();
    registerUpdateRoutes();
}

void ContentServer::registerDailyContentRoutes()
{
    addGetRoute(QLatin1String(ContentProtocol::quotesPath), [this](const HttpRequest &r) {
        const QDateTime at = now();
        return dailyReply(r, quoteOfTheDay(at.date()), at);
    });
    addGetRoute(QLatin1String(ContentProtocol::jokesPath), [this](const HttpRequest &r) {
        const QDateTime at = now();
        return dailyReply(r, jokeOfTheDay(at.date()), at);
    });
}

QJsonObject ContentServer::jokeOfTheDay(const QDate &day) const
{
    return pickFor(_jokes, day);
}

QJsonObject ContentServer::quoteOfTheDay(const QDate &day) const
{
    return pickFor(_quotes, day);
}

void ContentServer::addGetRoute(const QString &path, Handler handler)
{
    _routes.insert(path, std::move(handler));
}

HttpResponse ContentServer::dailyReply(const HttpRequest &request, const QJsonObject &pick,
                                       const QDateTime &at) const
{
    const QString token =
        QUrlQuery(QString::fromUtf8(request.query()))
            .queryItemValue(QLatin1String(ContentProtocol::tokenVariable), QUrl::FullyDecoded);
    // The token is checked before the body is built, so both failures answer 401 with no ETag.
    if (token.isEmpty())
        return HttpResponse::error(401, QStringLiteral("The access token is missing."));
    if (token != QLatin1String(ContentProtocol::accessToken))
        return HttpResponse::error(401, QStringLiteral("The access token is wrong."));

    const QByteArray body = QJsonDocument(QJsonArray{pick}).toJson(QJsonDocument::Compact);
    // The ETag is the first 32 hex digits of the SHA-256 of the exact body, in quotes, so it
    // changes only when the day's pick changes.
    const QByteArray etag =
        '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32) + '"';
    // The same answer until the next UTC midnight, for this user and every other one.
    const QDateTime midnight(at.date().addDays(1), QTime(0, 0), Qt::UTC);
    const QByteArray cacheControl =
        "public, max-age=" + QByteArray::number(std::max<qint64>(1, at.secsTo(midnight)));

    bool unchanged = false;
    // Each comma-separated tag is compared after trimming; a matching tag or "*" gives a 304 with
    // no body but the same two headers.
    for (const QByteArray &tag : request.header("if-none-match").split(','))
        unchanged = unchanged || tag.trimmed() == etag || tag.trimmed() == "*";
    HttpResponse response = unchanged ? HttpResponse(304, QByteArray(), QByteArray())
                                      : HttpResponse(200, "application/json", body);
    response.setHeader("Cache-Control", cacheControl);
    response.setHeader("ETag", etag);
    return response;
}

QString ContentServer::loggedPath(const QByteArray &target)
{
    QByteArray path = target;
    // Decoded until nothing changes (a few rounds at most), so that "%3F" or "%253F" ends the
    // path as a plain '?' does, and the token shows in one spelling only.
    for (int round = 0; round < 4; ++round) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(path);
        if (decoded == path)
            break;
        path = decoded;
    }
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    QString text = QString::fromUtf8(path);
    // The token is replaced in any letter case, wherever it stands in the decoded path.
    text.replace(QLatin1String(ContentProtocol::accessToken), QStringLiteral("<token>"),
                 Qt::CaseInsensitive);
    // The log's fields are separated by spaces.
    text.replace(QLatin1Char(' '), QLatin1String("%20"));
    return LogText::escaped(text);
}
