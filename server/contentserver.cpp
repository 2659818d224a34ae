#include "contentserver.h"

#include "contentprotocol.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QTcpServer>

namespace {

using StatusCode = QHttpServerResponse::StatusCode;

QString methodName(QHttpServerRequest::Method method)
{
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("?");
}

QJsonObject pickFor(const QJsonArray &list, const QDate &day)
{
    if (list.isEmpty() || !day.isValid())
        return {};
    // Consecutive days take consecutive entries, so a list of n entries repeats after n days.
    const qint64 index = day.toJulianDay() % list.size();
    return list.at(int(index)).toObject();
}

QLoggingCategory::CategoryFilter filterBeforeServer = nullptr;

// Keeps the TLS layer's "no backend" warnings out of the log while the server is made.
void quietTls(QLoggingCategory *category)
{
    if (filterBeforeServer)
        filterBeforeServer(category);
    if (qstrcmp(category->categoryName(), "qt.network.ssl") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// Qt's HTTP server sets up a TLS configuration when it is made, which loads the OpenSSL backend
// and libraries (4-5 MB resident) although this server speaks plain HTTP. Made while no plugin
// folder is listed, it finds no TLS backend; the folders are back at once, and Qt looks for a
// backend again on the first real TLS use, so HTTPS elsewhere in the process still works.
std::unique_ptr<QHttpServer> makeHttpServer()
{
    const QStringList pluginFolders = QCoreApplication::libraryPaths();
    filterBeforeServer = QLoggingCategory::installFilter(quietTls);
    QCoreApplication::setLibraryPaths({});
    auto server = std::make_unique<QHttpServer>();
    QCoreApplication::setLibraryPaths(pluginFolders);
    QLoggingCategory::installFilter(filterBeforeServer);
    filterBeforeServer = nullptr;
    return server;
}

} // namespace

ContentServer::ContentServer(Options options, QObject *parent)
    : QObject(parent), _options(std::move(options))
{}

ContentServer::~ContentServer() = default;

QDateTime ContentServer::now() const
{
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

QJsonArray ContentServer::readList(const QString &path, const QStringList &members, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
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
        if (!_options.dataDir.isEmpty()) {
            const QString hosted = _options.dataDir + QLatin1Char('/') + QLatin1String(list.file);
            if (QFile::exists(hosted))
                path = hosted;
        }
        QString error;
        *list.target = readList(path, list.members, &error);
        if (list.target->isEmpty()) {
            _error = error;
            return false;
        }
    }
    return true;
}

bool ContentServer::start()
{
    if (_port)
        return true;
    if (!loadLists())
        return false;
    _server = makeHttpServer();
    registerRoutes();
    _server->setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            const QHttpServerResponse response =
                errorResponse(404, QStringLiteral("No such resource."));
            logRequest(request, 404, response.data().size());
            response.write(std::move(responder));
        });
    auto *tcp = new QTcpServer(_server.get());
    if (!tcp->listen(_options.address, _options.port)) {
        _error = QStringLiteral("Cannot listen on %1 port %2: %3")
                     .arg(_options.address.toString())
                     .arg(_options.port)
                     .arg(tcp->errorString());
        _server.reset();
        return false;
    }
    _server->bind(tcp);
    _port = tcp->serverPort();
    return true;
}

// Every route of the server is registered here.
void ContentServer::registerRoutes()
{
    registerDailyContentRoutes();
    registerUpdateRoutes();
}

void ContentServer::registerDailyContentRoutes()
{
    addGetRoute(QLatin1String(ContentProtocol::quotesPath), [this](const QHttpServerRequest &r) {
        const QDateTime at = now();
        return dailyReply(r, quoteOfTheDay(at.date()), at);
    });
    addGetRoute(QLatin1String(ContentProtocol::jokesPath), [this](const QHttpServerRequest &r) {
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
    _server->route(path, [this, path,
                          handler = std::move(handler)](const QHttpServerRequest &request) {
        // The router matches patterns; only the exact path is this route's.
        QHttpServerResponse response =
            request.url().path() != path ? errorResponse(404, QStringLiteral("No such resource."))
            : request.method() != QHttpServerRequest::Method::Get
                ? errorResponse(405, QStringLiteral("Only GET is allowed here."))
                : handler(request);
        if (response.statusCode() == StatusCode::MethodNotAllowed)
            response.setHeader("Allow", "GET");
        logRequest(request, int(response.statusCode()), response.data().size());
        return response;
    });
}

QHttpServerResponse ContentServer::dailyReply(const QHttpServerRequest &request,
                                              const QJsonObject &pick, const QDateTime &at) const
{
    const QString token = request.query().queryItemValue(
        QLatin1String(ContentProtocol::tokenVariable), QUrl::FullyDecoded);
    if (token.isEmpty())
        return errorResponse(401, QStringLiteral("The access token is missing."));
    if (token != QLatin1String(ContentProtocol::accessToken))
        return errorResponse(401, QStringLiteral("The access token is wrong."));

    const QByteArray body = QJsonDocument(QJsonArray{pick}).toJson(QJsonDocument::Compact);
    const QByteArray etag =
        '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32) + '"';
    // The same answer until the next UTC midnight, for this user and every other one.
    const QDateTime midnight(at.date().addDays(1), QTime(0, 0), Qt::UTC);
    const QByteArray cacheControl =
        "public, max-age=" + QByteArray::number(std::max<qint64>(1, at.secsTo(midnight)));

    bool unchanged = false;
    for (const QByteArray &tag : request.value("If-None-Match").split(','))
        unchanged = unchanged || tag.trimmed() == etag || tag.trimmed() == "*";
    QHttpServerResponse response = unchanged ? QHttpServerResponse(StatusCode::NotModified)
                                             : QHttpServerResponse("application/json", body);
    response.setHeader("Cache-Control", cacheControl);
    response.setHeader("ETag", etag);
    return response;
}

QHttpServerResponse ContentServer::errorResponse(int status, const QString &message)
{
    QHttpServerResponse response("application/json",
                                 QJsonDocument(QJsonObject{{QStringLiteral("error"), message}})
                                     .toJson(QJsonDocument::Compact),
                                 StatusCode(status));
    response.setHeader("Cache-Control", "no-store");
    return response;
}

void ContentServer::logRequest(const QHttpServerRequest &request, int status, qint64 bytes)
{
    emit requestServed(request.remoteAddress().toString(), methodName(request.method()),
                       request.url().path(), status, bytes);
}
