/*
 * Exercises ContentServer over real loopback connections through a raw socket client, which finds
 * each reply by its blank line and reads exactly Content-Length body bytes after it. Each test
 * starts a fresh server on a fresh temporary data directory containing an empty releases folder,
 * and cleanup destroys the server before that directory. Release files and JSON descriptions are
 * written into releases before the requests that should see them. linuxEntry fetches
 * /api/updates.json and returns its linux entry; a latest-version of "0.4" there is what the tests
 * expect when the written description is not offered. Log messages the server must emit are
 * declared with ignoreMessage before the request that triggers them.
 */
#include "contentprotocol.h"
#include "contentserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Target carrying the protocol's access token; the same path without it is used where a refused
// request is wanted.
const QByteArray jokes = QByteArray("/api/jokes.php?Authorization=") + ContentProtocol::accessToken;

// A client on a raw socket, so that every byte it sends is the test's choice.
struct Client
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;

    explicit Client(quint16 port)
    {
        socket->connectToHost(QHostAddress::LocalHost, port);
        // Blocks up to 5 s so callers can send right after construction.
        socket->waitForConnected(5000);
    }
    void send(const QByteArray &bytes)
    {
        socket->write(bytes);
        // Pushes the bytes out without waiting for the event loop.
        socket->flush();
    }
    // Reads until the server closes or `ms` pass; true when it closed.
    bool readUntilClosed(int ms = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        // qWait runs the event loop so the socket can take in data and notice the close; it polls
        // every 10 ms.
        while (socket->state() == QAbstractSocket::ConnectedState && timer.elapsed() < ms) {
            QTest::qWait(10);
            received += socket->readAll();
        }
        // One last read picks up bytes that arrived together with the close.
        received += socket->readAll();
        return socket->state() != QAbstractSocket::ConnectedState;
    }
    // Reads until `count` whole replies have come (by their Content-Length) or `ms` pass.
    int readReplies(int count, int ms = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        // replies() reparses the whole buffer on each poll, so only complete replies count toward
        // `count`.
        while (replies().size() < count && timer.elapsed() < ms) {
            QTest::qWait(10);
            received += socket->readAll();
        }
        return int(replies().size());
    }
    struct Reply
    {
        int status = 0;
        QByteArray head;
        QByteArray body;
        QByteArray header(const QByteArray &name) const
        {
            // Matches "name:" without regard to case and returns the first value, trimmed, which
            // also drops the trailing '\r'. For example, "content-length: 5\r" gives "5"; a
            // missing header gives an empty array.
            for (const QByteArray &line : head.split('\n'))
                if (line.toLower().startsWith(name.toLower() + ':'))
                    return line.mid(name.size() + 1).trimmed();
            return {};
        }
    };
    // The replies in what was received, a HEAD's counted as bodiless when `bodiless`.
    QList<Reply> replies(bool bodiless = false) const
    {
        QList<Reply> out;
        qsizetype at = 0;
        for (;;) {
            const qsizetype end = received.indexOf("\r\n\r\n", at);
            if (end < 0)
                return out;
            Reply r;
            r.head = received.mid(at, end - at);
            // Takes the three digits after "HTTP/1.1 ", e.g. "HTTP/1.1 404 Not Found" gives 404.
            r.status = r.head.mid(9, 3).toInt();
            // A HEAD reply's Content-Length describes a body that is not sent, so it must be read
            // as 0; a missing header also yields 0.
            const qsizetype length = bodiless ? 0 : r.header("Content-Length").toLongLong();
            // A reply whose body has not fully arrived is left out, so callers never see a
            // truncated body.
            if (received.size() < end + 4 + length)
                return out;
            r.body = received.mid(end + 4, length);
            out.append(r);
            // With a 60-byte head at offset 0 and a 5-byte body, the next reply starts at 60 + 4 +
            // 5 = 69.
            at = end + 4 + length;
        }
    }
};

QByteArray get(const QByteArray &target, const QByteArray &extra = {})
{
    // Builds an HTTP/1.1 GET with a Host header; `extra` must be whole header lines, each ending
    // in CRLF, placed before the closing blank line.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

} // namespace

// The server's front over real connections on loopback: when a connection ends, how long a
// silent client is kept, how many are served at once, and the update routes' rules about
// files, addresses and release descriptions.
class TestServerFront : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _data;
    std::unique_ptr<ContentServer> _server;

    QString releases() const { return _data->filePath(QStringLiteral("releases")); }

    // The caller's dataDir is always replaced by a new temporary directory, and releases exists
    // before the server starts.
    void startServer(ContentServer::Options options = {})
    {
        _data = std::make_unique<QTemporaryDir>();
        QDir().mkpath(releases());
        options.dataDir = _data->path();
        _server = std::make_unique<ContentServer>(options);
        QVERIFY2(_server->start(), qPrintable(_server->errorString()));
    }

    void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope, so the bytes are on disk before any request
        // that reads them.
        file.write(bytes);
    }

    QJsonObject linuxEntry(const QByteArray &extraHeaders = {})
    {
        Client client(_server->port());
        // Asking to close lets readUntilClosed return as soon as the reply is sent. If nothing
        // arrives, value(0) gives an empty Reply and so an empty object.
        client.send(get("/api/updates.json", extraHeaders + "Connection: close\r\n"));
        client.readUntilClosed();
        return QJsonDocument::fromJson(client.replies().value(0).body)
            .object()
            .value(QLatin1String("updates"))
            .toObject()
            .value(QLatin1String("linux"))
            .toObject();
    }

private slots:
    void cleanup()
    {
        // The server goes first so its directory is removed only after nothing uses it.
        _server.reset();
        _data.reset();
    }

    void endsTheConnectionWhenTheRequestSaysSo_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("closes");
        QTest::newRow("HTTP/1.1") << get(jokes) << false;
        QTest::newRow("Connection: close") << get(jokes, "Connection: close\r\n") << true;
        QTest::newRow("HTTP/1.0") << "GET " + jokes + " HTTP/1.0\r\n\r\n" << true;
        // The server never reads this body, so it ends the connection instead of reading the
        // leftover bytes as the next request.
        QTest::newRow("with a body, never read")
            << "POST " + jokes + " HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nabcde" << true;
        // No Host on HTTP/1.1 is refused, and a refusal closes too.
        QTest::newRow("refused") << QByteArray("GET / HTTP/1.1\r\n\r\n") << true;
    }
    void endsTheConnectionWhenTheRequestSaysSo()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, closes);
        startServer();
        Client client(_server->port());
        client.send(request);
        // A kept connection is only watched for 600 ms and must still be open then.
        QCOMPARE(client.readUntilClosed(closes ? 5000 : 600), closes);
        QCOMPARE(client.replies().size(), 1);
        // The reply carries "Connection: close" exactly when the server closes afterward.
        QCOMPARE(client.replies().at(0).header("Connection") == "close", closes);
        if (!closes) { // and the kept connection serves the next request
            client.send(get(jokes));
            QCOMPARE(client.readReplies(2), 2);
            QCOMPARE(client.replies().at(1).status, 200);
        }
    }

    void answersPipelinedRequestsInOrder()
    {
        startServer();
        // Three times streamBufferLimit makes the download go out in several pieces while later
        // pipelined replies wait behind it. Its body is compared byte for byte.
        const QByteArray file(3 * HttpConnection::streamBufferLimit, 'f');
        write(QDir(releases()).filePath("setup.sh"), file);
        Client client(_server->port());
        client.send(get(jokes) + get("/nothing") + get("/downloads/setup.sh")
                    + get("/api/quotes.php") + get(jokes));
        QCOMPARE(client.readReplies(5), 5);
        QList<int> statuses;
        for (const auto &reply : client.replies())
            statuses << reply.status;
        // The 404 for an unknown path and the 401 for a request without the token must keep their
        // places among the 200s.
        QCOMPARE(statuses, (QList<int>{200, 404, 200, 401, 200}));
        QCOMPARE(client.replies().at(2).body, file);
    }

    void headIsGetWithoutTheBody_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("joke") << jokes;
        QTest::newRow("appcast") << QByteArray("/api/updates.json");
        QTest::newRow("download") << QByteArray("/downloads/setup.sh");
        QTest::newRow("refused") << QByteArray("/api/jokes.php");
    }
    void headIsGetWithoutTheBody()
    {
        QFETCH(QByteArray, target);
        startServer();
        // A 300000-byte file, so the download route has a sizable body to compare lengths against.
        write(QDir(releases()).filePath("setup.sh"), QByteArray(300000, 's'));
        Client getClient(_server->port());
        getClient.send(get(target, "Connection: close\r\n"));
        getClient.readUntilClosed();
        Client headClient(_server->port());
        headClient.send("HEAD " + target + " HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
        QVERIFY(headClient.readUntilClosed());
        const auto full = getClient.replies().value(0);
        const auto head = headClient.replies(true).value(0);
        // Every target, including the refused one, must give a body, so comparing the HEAD reply's
        // Content-Length is meaningful.
        QVERIFY(full.body.size() > 0);
        QCOMPARE(head.status, full.status);
        QCOMPARE(head.header("Content-Length"), QByteArray::number(full.body.size()));
        QCOMPARE(head.header("Content-Type"), full.header("Content-Type"));
        // The HEAD reply is exactly its head plus the 4-byte CRLFCRLF, with no body bytes after
        // it.
        QCOMPARE(headClient.received.size(), head.head.size() + 4); // nothing after the head
    }

    void dropsSilentClients_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("status"); // 0: closed without a word
        // A half-sent head gets 408, a client that sends nothing is closed without a reply, and an
        // idle kept connection is closed after its one 200.
        QTest::newRow("half a request") << QByteArray("GET /api/jokes.php HTTP/1.1\r\nHo") << 408;
        QTest::newRow("nothing at all") << QByteArray() << 0;
        QTest::newRow("idle after a reply") << get(jokes) << 200;
    }
    void dropsSilentClients()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, status);
        ContentServer::Options options;
        // Short timeouts, so each case is closed well within readUntilClosed's 5 s wait.
        options.timeouts = {300, 600};
        startServer(options);
        QSignalSpy served(_server.get(), &ContentServer::requestServed);
        Client client(_server->port());
        client.send(sent);
        QVERIFY(client.readUntilClosed(5000));
        QCOMPARE(client.replies().size(), status ? 1 : 0);
        if (status) {
            QCOMPARE(client.replies().at(0).status, status);
            QCOMPARE(served.size(), 1);
            // The fourth argument of requestServed is the status, and the 408 is reported like any
            // served request.
            QCOMPARE(served.at(0).at(3).toInt(), status);
        }
    }

    void turnsAwayClientsBeyondItsLimit()
    {
        ContentServer::Options options;
        options.maxConnections = 3;
        startServer(options);
        std::vector<std::unique_ptr<Client>> held;
        // Each held client waits for its reply, so all three connections are accepted and counted
        // before the extra one arrives.
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<Client>(_server->port()));
            held.back()->send(get(jokes));
            QCOMPARE(held.back()->readReplies(1), 1);
        }
        Client extra(_server->port());
        // The extra client sends nothing; the server still answers 503 and closes, naming the
        // limit in the body.
        QVERIFY(extra.readUntilClosed());
        QCOMPARE(extra.replies().value(0).status, 503);
        QVERIFY(extra.replies().value(0).body.contains("3 connections"));

        // One goes, and a newcomer is served again.
        held.front()->socket->disconnectFromHost();
        held.erase(held.begin());
        // Retried, because the server may notice the disconnect only after a delay; each try opens
        // a fresh client.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                Client next(_server->port());
                next.send(get(jokes, "Connection: close\r\n"));
                next.readUntilClosed();
                return next.replies().value(0).status == 200;
            }(),
            5000);
    }

    // Hashing a large release happens beside the requests: the appcast leaves it out until its
    // digest is ready, and a joke is answered meanwhile.
    void hashesLargeReleasesWhileServing()
    {
        startServer();
        const QString big = QDir(releases()).filePath("big.bin");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 64 MiB makes the SHA-256 take long enough to overlap the requests below.
            QVERIFY(file.resize(qint64(64) * 1024 * 1024)); // sparse: zeros that cost no disk
            file.write("tail");
        }
        write(QDir(releases()).filePath("linux.json"), R"({"version": "0.5", "file": "big.bin"})");
        // The server logs this info message when it holds a release back until its digest is
        // ready.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("offered once the SHA-256 of .*big.bin"));
        // Until the digest exists, the appcast still shows 0.4 rather than the written 0.5.
        QCOMPARE(linuxEntry().value(QLatin1String("latest-version")).toString(),
                 QStringLiteral("0.4"));
        Client joke(_server->port());
        joke.send(get(jokes));
        QCOMPARE(joke.readReplies(1), 1);
        QCOMPARE(joke.replies().at(0).status, 200);
        QCOMPARE(linuxEntry().value(QLatin1String("latest-version")).toString(),
                 QStringLiteral("0.4"));

        // The expected digest is computed independently from the same file; the appcast is polled
        // for up to 60 s until it matches.
        QCryptographicHash expected(QCryptographicHash::Sha256);
        QFile file(big);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(expected.addData(&file));
        QTRY_COMPARE_WITH_TIMEOUT(linuxEntry().value(QLatin1String("sha256")).toString(),
                                  QString::fromLatin1(expected.result().toHex()), 60000);
    }

    // Links and the release descriptions are neither served nor published.
    void servesOnlyPlainPublishedFiles_data()
    {
        QTest::addColumn<QString>("file");
        // A symbolic link to a file outside releases, a link to a real release, and a JSON
        // description itself must all be refused as the offered file.
        QTest::newRow("link to a file outside") << "passwd";
        QTest::newRow("link to a release") << "again.sh";
        QTest::newRow("a description") << "windows.json";
    }
    void servesOnlyPlainPublishedFiles()
    {
        QFETCH(QString, file);
        startServer();
        const QString outside = _data->filePath("secret");
        write(outside, "root:x:0:0\n");
        write(QDir(releases()).filePath("setup.sh"), "#!/bin/sh\n");
        QVERIFY(QFile::link(outside, QDir(releases()).filePath("passwd")));
        QVERIFY(QFile::link(QDir(releases()).filePath("setup.sh"),
                            QDir(releases()).filePath("again.sh")));
        write(QDir(releases()).filePath("windows.json"),
              R"({"version": "0.5", "file": "setup.sh"})");
        write(QDir(releases()).filePath("linux.json"),
              QJsonDocument(QJsonObject{{"version", "0.5"}, {"file", file}}).toJson());

        // The server warns that linux.json is refused because its "file" names something it may
        // not offer.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("linux.json is not offered: \"file\" must name"));
        const QJsonObject entry = linuxEntry();
        QCOMPARE(entry.value(QLatin1String("latest-version")).toString(), QStringLiteral("0.4"));
        QVERIFY(!entry.contains(QLatin1String("sha256")));

        // Neither the named file nor linux.json can be downloaded, and no byte of the outside file
        // appears in any reply.
        for (const QString &name : {file, QStringLiteral("linux.json")}) {
            Client client(_server->port());
            client.send(get("/downloads/" + name.toUtf8(), "Connection: close\r\n"));
            client.readUntilClosed();
            QCOMPARE(client.replies().value(0).status, 404);
            QVERIFY(!client.received.contains("root:x"));
        }
    }

    // The download address is the server's own or its configured public one, whatever Host a
    // request names.
    void appcastAddressesIgnoreTheHostHeader_data()
    {
        QTest::addColumn<QUrl>("publicUrl");
        QTest::addColumn<QString>("expected"); // "<own>": the server's own address
        // An empty publicUrl means the server's own base address; the space in the file name must
        // come out as %20.
        QTest::newRow("own address") << QUrl() << "<own>/downloads/setup%201.sh";
        QTest::newRow("public address")
            << QUrl("https://content.example.org/zorbulon")
            << "https://content.example.org/zorbulon/downloads/setup%201.sh";
    }
    void appcastAddressesIgnoreTheHostHeader()
    {
        QFETCH(QUrl, publicUrl);
        QFETCH(QString, expected);
        ContentServer::Options options;
        options.publicUrl = publicUrl;
        startServer(options);
        write(QDir(releases()).filePath("setup 1.sh"), "#!/bin/sh\n");
        write(QDir(releases()).filePath("linux.json"),
              R"({"version": "0.5", "file": "setup 1.sh"})");
        Client client(_server->port());
        // The Host names a different host and port, and the download URL must not use it.
        client.send("GET /api/updates.json HTTP/1.1\r\nHost: evil.example:666\r\n"
                    "Connection: close\r\n\r\n");
        client.readUntilClosed();
        const QString url = QJsonDocument::fromJson(client.replies().value(0).body)
                                .object()
                                .value(QLatin1String("updates"))
                                .toObject()
                                .value(QLatin1String("linux"))
                                .toObject()
                                .value(QLatin1String("download-url"))
                                .toString();
        // "<own>" is replaced by baseUrl() only when the test runs, since the port is known only
        // after start.
        QCOMPARE(url, expected.replace(QLatin1String("<own>"), _server->baseUrl()));
    }

    void refusesDescriptionsItCannotOffer_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("reason");
        // A long changelog pushes the description past 64 KiB; an overlong version number and a
        // non-numeric part are each refused with their own reason.
        QTest::newRow("over 64 KiB")
            << "{\"version\": \"0.5\", \"file\": \"setup.sh\", \"changelog\": \""
                   + QByteArray(64 * 1024, 'c') + "\"}"
            << "larger than 64 KiB";
        QTest::newRow("number too large")
            << QByteArray(R"({"version": "0.99999999999999999999", "file": "setup.sh"})")
            << "too large to compare";
        QTest::newRow("not numbers") << QByteArray(R"({"version": "1.0-rc1", "file": "setup.sh"})")
                                     << "dot-separated numbers";
    }
    void refusesDescriptionsItCannotOffer()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, reason);
        startServer();
        write(QDir(releases()).filePath("setup.sh"), "#!/bin/sh\n");
        write(QDir(releases()).filePath("linux.json"), description);
        // The reason text must appear in the warning naming linux.json.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("linux.json is not offered: .*" + reason));
        // A refused description leaves the linux entry at 0.4.
        QCOMPARE(linuxEntry().value(QLatin1String("latest-version")).toString(),
                 QStringLiteral("0.4"));
    }
};

// Runs the slots under a QCoreApplication event loop, which the sockets and timers need.
QTEST_GUILESS_MAIN(TestServerFront)
#include "tst_serverfront.moc"
