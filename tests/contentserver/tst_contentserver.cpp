/*
 * Tests ContentServer, an HTTP server that answers token-checked GET requests on two paths with
 * the day's pick from a joke or quote list. The server's clock is a function reading _now, so each
 * case sets the moment, and the pick, cache lifetime and ETag follow from it. Requests go through
 * QNetworkAccessManager one at a time. Each reply is reduced to status, body and lower-cased
 * headers. Further cases check the request log signal, lists read from a data folder or the
 * bundled resources, and the list faults that make start() fail.
 */
#include "contentprotocol.h"
#include "contentserver.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// The token travels as the Authorization query parameter, not as a header.
const QString token = QLatin1String(ContentProtocol::accessToken);

struct Reply
{
    int status = 0;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// Whether a shared library whose name contains `name` is mapped into this process.
bool libraryLoaded(const char *name)
{
    // Reads the kernel's list of this process's mappings; a failed open counts as not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

QDateTime utc(const char *iso)
{
    QDateTime t = QDateTime::fromString(QLatin1String(iso), Qt::ISODate);
    // The strings carry no zone, so the fields are kept and marked as UTC, whatever the machine's
    // own zone.
    t.setTimeSpec(Qt::UTC);
    return t;
}

} // namespace

class TestContentServer : public QObject
{
    Q_OBJECT

    QNetworkAccessManager _net;
    // Shared by every server built from options(), so servers in one case see the same moment.
    QDateTime _now;

    ContentServer::Options options()
    {
        ContentServer::Options o;
        // The server reads this on each request, so changing _now between requests moves it to
        // another moment at once.
        o.now = [this] { return _now; };
        return o;
    }

    Reply request(const ContentServer &server, const QString &pathAndQuery,
                  const QByteArray &method = "GET",
                  const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest req(QUrl(server.baseUrl() + pathAndQuery));
        for (const auto &h : headers)
            req.setRawHeader(h.first, h.second);
        // An empty body lets sendCustomRequest send any method, POST and PUT included, without
        // content.
        QBuffer empty;
        QNetworkReply *reply = _net.sendCustomRequest(req, method, &empty);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The reply may already be finished before the spy could hear it. Otherwise the wait lasts
        // up to ten seconds, and an unanswered request reads as status 0.
        if (!reply->isFinished())
            finished.wait(10000);
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        // HTTP header names ignore case, so they are lower-cased for lookups by fixed names.
        for (const auto &pair : reply->rawHeaderPairs())
            r.headers.insert(pair.first.toLower(), pair.second);
        reply->deleteLater();
        return r;
    }

    Reply daily(const ContentServer &server, const char *path,
                const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        // Adds the valid token, so only the path and the time decide the answer.
        return request(server, QLatin1String(path) + QLatin1String("?Authorization=") + token,
                       "GET", headers);
    }

private slots:
    // First of the cases: no server or TLS use may come before it in this process.
    void servesPlainHttpWithoutLoadingTlsWhichStillWorksAfterwards()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TLS")));
        // Must run first: once anything in this process touches TLS, the backend stays mapped and
        // these checks cannot pass.
        QVERIFY(!libraryLoaded("libqopensslbackend"));
        ContentServer server(options());
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        _now = utc("2026-03-01T08:00:00");
        QCOMPARE(daily(server, ContentProtocol::jokesPath).status, 200);
        QVERIFY(!libraryLoaded("libqopensslbackend"));
        QVERIFY(!libraryLoaded("libssl.so"));

        // TLS is found on its first use after all.
        QVERIFY(QSslSocket::supportsSsl());
        QCOMPARE(QSslSocket::activeBackend(), QStringLiteral("openssl"));
        QVERIFY(libraryLoaded("libqopensslbackend"));
        QVERIFY(!QSslCertificate::fromPath(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"))
                     .isEmpty());
    }

    void servesTheDaysPickAllDayAndANewOneTomorrow_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("member");
        QTest::newRow("joke") << QByteArray(ContentProtocol::jokesPath) << "joke";
        QTest::newRow("quote") << QByteArray(ContentProtocol::quotesPath) << "quote";
    }

    void servesTheDaysPickAllDayAndANewOneTomorrow()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, member);
        ContentServer server(options());
        QVERIFY2(server.start(), qPrintable(server.errorString()));

        QSet<QString> seen;
        // Three days with three times each: every reply within a day must equal that day's first
        // body byte for byte.
        for (const char *day : {"2026-03-01", "2026-03-02", "2026-03-03"}) {
            QByteArray first;
            for (const char *time : {"T00:00:00", "T12:30:00", "T23:59:59"}) {
                _now = utc((QByteArray(day) + time).constData());
                const Reply r = daily(server, path.constData());
                QCOMPARE(r.status, 200);
                QCOMPARE(r.headers.value("content-type"), QByteArray("application/json"));
                if (first.isEmpty())
                    first = r.body;
                QCOMPARE(r.body, first);
            }
            // A one-element array holding the object with its texts.
            const QJsonArray array = QJsonDocument::fromJson(first).array();
            QCOMPARE(array.size(), 1);
            const QJsonObject pick = array.at(0).toObject();
            QVERIFY(!pick.value(member).toString().isEmpty());
            if (member == QLatin1String("quote"))
                QVERIFY(!pick.value(QLatin1String("author")).toString().isEmpty());
            seen.insert(pick.value(member).toString());
        }
        // Three different texts on three days, so the pick moves with the day.
        QCOMPARE(seen.size(), 3);

        // A second server, as another user's, picks the same.
        ContentServer other(options());
        QVERIFY(other.start());
        QCOMPARE(daily(other, path.constData()).body, daily(server, path.constData()).body);
    }

    void answersWithCacheHeaders_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QByteArray>("cacheControl");
        // max-age is the number of seconds left until the next UTC midnight: 86400 at midnight,
        // 3600 at 23:00 and 1 at the last second.
        QTest::newRow("midnight") << utc("2026-05-10T00:00:00")
                                  << QByteArray("public, max-age=86400");
        QTest::newRow("23:00") << utc("2026-05-10T23:00:00") << QByteArray("public, max-age=3600");
        QTest::newRow("last second")
            << utc("2026-05-10T23:59:59") << QByteArray("public, max-age=1");
    }

    void answersWithCacheHeaders()
    {
        QFETCH(QDateTime, at);
        QFETCH(QByteArray, cacheControl);
        ContentServer server(options());
        QVERIFY(server.start());
        _now = at;
        const Reply r = daily(server, ContentProtocol::jokesPath);
        QCOMPARE(r.headers.value("cache-control"), cacheControl);
        const QByteArray etag = r.headers.value("etag");
        // A quoted entity tag with something between the quotes.
        QVERIFY2(etag.size() > 2 && etag.startsWith('"') && etag.endsWith('"'), etag);

        // A cache that holds the day's reply revalidates without a body.
        const Reply again = daily(server, ContentProtocol::jokesPath, {{"If-None-Match", etag}});
        // Same day and a matching If-None-Match give 304 with no body and the same ETag.
        QCOMPARE(again.status, 304);
        QVERIFY(again.body.isEmpty());
        QCOMPARE(again.headers.value("etag"), etag);

        // Tomorrow's joke is another entity.
        _now = at.addDays(1);
        const Reply tomorrow = daily(server, ContentProtocol::jokesPath, {{"If-None-Match", etag}});
        QCOMPARE(tomorrow.status, 200);
        QVERIFY(tomorrow.headers.value("etag") != etag);
    }

    void refusesWhatItDoesNotServe_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        const QString good = QLatin1String("?Authorization=") + token;
        // Without the right token in the Authorization parameter the answer is 401, whether the
        // token is missing, empty, wrong or under another parameter name.
        QTest::newRow("no token") << QByteArray("GET") << "/api/jokes.php" << 401;
        QTest::newRow("empty token")
            << QByteArray("GET") << "/api/quotes.php?Authorization=" << 401;
        QTest::newRow("wrong token")
            << QByteArray("GET")
            << "/api/jokes.php?Authorization=7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b5" << 401;
        QTest::newRow("token under another name")
            << QByteArray("GET") << QStringLiteral("/api/jokes.php?token=") + token << 401;
        // Other methods on a served path get 405 even with a good token.
        QTest::newRow("POST") << QByteArray("POST") << "/api/jokes.php" + good << 405;
        QTest::newRow("PUT") << QByteArray("PUT") << "/api/quotes.php" + good << 405;
        QTest::newRow("DELETE") << QByteArray("DELETE") << "/api/quotes.php" + good << 405;
        // Paths must match exactly: a near name, anything below a path, or another file gets 404.
        QTest::newRow("other path") << QByteArray("GET") << "/api/other.php" + good << 404;
        QTest::newRow("near path") << QByteArray("GET") << "/api/jokesXphp" + good << 404;
        QTest::newRow("below a path") << QByteArray("GET") << "/api/jokes.php/x" + good << 404;
        // The root comes without a token and still gets 404, so an unknown path is judged apart
        // from the token.
        QTest::newRow("root") << QByteArray("GET") << "/" << 404;
    }

    void refusesWhatItDoesNotServe()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(int, status);
        ContentServer server(options());
        QVERIFY(server.start());
        _now = utc("2026-05-10T10:00:00");
        QSignalSpy served(&server, &ContentServer::requestServed);
        const Reply r = request(server, target, method);
        QCOMPARE(r.status, status);
        // Every refusal carries a JSON object with a non-empty error text, and no-store keeps
        // caches from holding it.
        const QJsonObject error = QJsonDocument::fromJson(r.body).object();
        QVERIFY2(!error.value(QLatin1String("error")).toString().isEmpty(), r.body);
        QCOMPARE(r.headers.value("cache-control"), QByteArray("no-store"));
        if (status == 405)
            QCOMPARE(r.headers.value("allow"), QByteArray("GET, HEAD"));
        // One log record, without the query that carries the token.
        QCOMPARE(served.count(), 1);
        // requestServed's arguments 1 to 3 are method, path without the query, and status;
        // argument 0 is not checked.
        QCOMPARE(served.at(0).at(1).toString(), QString::fromLatin1(method));
        QCOMPARE(served.at(0).at(2).toString(), target.section(QLatin1Char('?'), 0, 0));
        QCOMPARE(served.at(0).at(3).toInt(), status);
    }

    void hostsListsFromADataFolder()
    {
        QTemporaryDir dir;
        QFile jokes(dir.filePath(QStringLiteral("jokes.json")));
        QVERIFY(jokes.open(QIODevice::WriteOnly));
        // Written with a space after the colon, while the reply is compact, so the list is parsed
        // and written out again rather than passed through.
        jokes.write(R"([{"joke": "Only joke"}])");
        jokes.close();
        ContentServer::Options o = options();
        o.dataDir = dir.path();
        ContentServer server(o);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        _now = utc("2026-05-10T10:00:00");
        QCOMPARE(daily(server, ContentProtocol::jokesPath).body,
                 QByteArray(R"([{"joke":"Only joke"}])"));
        // No quotes.json there: the bundled quotes.
        ContentServer bundled(options());
        QVERIFY(bundled.start());
        // The folder's one joke replaces the bundled jokes instead of being added to them.
        QCOMPARE(server.jokeCount(), 1);
        QCOMPARE(server.quoteCount(), bundled.quoteCount());
    }

    void bundlesAHundredOfEach_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("jokes") << ":/content/jokes.json" << QStringList{"joke"};
        QTest::newRow("quotes") << ":/content/quotes.json" << QStringList{"quote", "author"};
    }

    void bundlesAHundredOfEach()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, members);
        QString error;
        // readList reports a fault through the error string, which stays empty on success.
        const QJsonArray list = ContentServer::readList(file, members, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // At least 100 entries, and no first-member text appears twice.
        QVERIFY(list.size() >= 100);
        QSet<QString> texts;
        for (const QJsonValue &entry : list) {
            const QString text = entry.toObject().value(members.first()).toString();
            QVERIFY2(!texts.contains(text), qPrintable(text));
            texts.insert(text);
            // The application turns brackets into spaces before it reads a reply.
            for (const QString &member : members) {
                const QString value = entry.toObject().value(member).toString();
                // Leading or trailing whitespace is refused as well: trimmed() must leave each
                // value unchanged.
                QVERIFY2(!value.contains(QLatin1Char('[')) && !value.contains(QLatin1Char(']'))
                             && value == value.trimmed(),
                         qPrintable(value));
            }
        }
    }

    void refusesAnUnusableList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Each broken jokes.json makes start() fail with a message naming the fault. A parse error
        // names the file. For blank text, the entry number counts from 1: the second entry, whose
        // text is only a space, is entry 2.
        QTest::newRow("not JSON") << QByteArray("[{\"joke\": ") << "jokes.json: ";
        QTest::newRow("not an array") << QByteArray("{\"joke\": \"x\"}") << "not a JSON array";
        QTest::newRow("empty") << QByteArray("[]") << "the list is empty";
        QTest::newRow("entry without text") << QByteArray("[{\"joke\": \"x\"}, {\"joke\": \" \"}]")
                                            << "entry 2 has no text in \"joke\"";
    }

    void refusesAnUnusableList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile jokes(dir.filePath(QStringLiteral("jokes.json")));
        QVERIFY(jokes.open(QIODevice::WriteOnly));
        jokes.write(content);
        jokes.close();
        ContentServer::Options o = options();
        o.dataDir = dir.path();
        ContentServer server(o);
        QVERIFY(!server.start());
        QVERIFY2(server.errorString().contains(message), qPrintable(server.errorString()));
        // A failed start leaves baseUrl empty, so no request can be built on it.
        QVERIFY(server.baseUrl().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestContentServer)
#include "tst_contentserver.moc"
