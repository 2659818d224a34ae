#include "contentserver.h"
#include "downloader.h"
#include "releasefolder.h"
#include "updater.h"
#include "updateregistry.h"
#include "updatertestsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The content server's appcast and downloads, over real HTTP on loopback.
class TestUpdateRoutes : public QObject
{
    Q_OBJECT

    QTemporaryDir *data = nullptr;
    ContentServer *server = nullptr;
    QNetworkAccessManager network;

    QString releases() const { return data->filePath("releases"); }

    void publish(const QString &platform, const QJsonObject &release, const QString &file = {},
                 const QByteArray &body = {})
    {
        QDir().mkpath(releases());
        if (!file.isEmpty()) {
            QFile f(QDir(releases()).filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(body);
        }
        QFile json(QDir(releases()).filePath(platform + ".json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(QJsonDocument(release).toJson());
    }

    QNetworkReply *get(const QString &path, const QByteArray &verb = "GET")
    {
        QNetworkReply *reply =
            network.sendCustomRequest(QNetworkRequest(QUrl(server->baseUrl() + path)), verb);
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(10000);
        return reply;
    }

    QJsonObject appcastEntry(const QString &platform)
    {
        std::unique_ptr<QNetworkReply> reply(get("/api/updates.json"));
        const QJsonObject appcast = QJsonDocument::fromJson(reply->readAll()).object();
        return appcast.value("updates").toObject().value(platform).toObject();
    }

private slots:
    void init()
    {
        data = new QTemporaryDir;
        ContentServer::Options options;
        options.dataDir = data->path();
        server = new ContentServer(options);
        QVERIFY2(server->start(), qPrintable(server->errorString()));
    }
    void cleanup()
    {
        delete server;
        delete data;
    }

    // Without releases both platforms offer the program's own version: no update.
    void bundledDefaultOffersNoUpdate()
    {
        for (const QString platform : {"linux", "windows"}) {
            const QJsonObject entry = appcastEntry(platform);
            QCOMPARE(entry.value("latest-version").toString(), QStringLiteral("0.4"));
            QCOMPARE(entry.value("download-url").toString(), QString());
            QVERIFY(!Updater::compare(entry.value("latest-version").toString(), "0.4"));
        }
    }

    void publishedReleaseIsOfferedAndServed()
    {
        const QByteArray body = QByteArray(3 * 1024 * 1024, 'z') + "end";
        publish("linux",
                {{"version", "0.5"},
                 {"file", "zorbulon 0.5.sh"},
                 {"changelog", "Faster punches"},
                 {"mandatory", false}},
                "zorbulon 0.5.sh", body);
        // A file of this size is hashed beside the requests: offered once its digest is ready.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("offered once the SHA-256"));
        QTRY_VERIFY(appcastEntry("linux").contains("sha256"));
        const QJsonObject entry = appcastEntry("linux");
        QCOMPARE(entry.value("latest-version").toString(), QStringLiteral("0.5"));
        QCOMPARE(entry.value("changelog").toString(), QStringLiteral("Faster punches"));
        QCOMPARE(entry.value("mandatory-update"), QJsonValue(false));
        QCOMPARE(entry.value("sha256").toString(),
                 QString::fromLatin1(
                     QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(entry.value("download-url").toString(),
                 server->baseUrl() + "/downloads/zorbulon%200.5.sh");
        // The other platform still offers nothing.
        QCOMPARE(appcastEntry("windows").value("latest-version").toString(), QStringLiteral("0.4"));

        std::unique_ptr<QNetworkReply> reply(get("/downloads/zorbulon%200.5.sh"));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(),
                 qint64(body.size()));
        QCOMPARE(reply->rawHeader("Content-Disposition"),
                 QByteArray("attachment; filename=\"zorbulon 0.5.sh\""));
        QCOMPARE(reply->readAll(), body);
    }

    void unusableReleasesOfferNothing_data()
    {
        QTest::addColumn<QByteArray>("release");
        QTest::newRow("not JSON") << QByteArray("{version: 0.5");
        QTest::newRow("version not numbers") << QByteArray(R"({"version": "0.5b", "file": "a"})");
        QTest::newRow("file missing") << QByteArray(R"({"version": "0.5", "file": "gone.sh"})");
        QTest::newRow("file outside the folder")
            << QByteArray(R"({"version": "0.5", "file": "../jokes.json"})");
    }
    void unusableReleasesOfferNothing()
    {
        QFETCH(QByteArray, release);
        QDir().mkpath(releases());
        QFile a(QDir(releases()).filePath("a"));
        QVERIFY(a.open(QIODevice::WriteOnly));
        QFile outside(data->filePath("jokes.json"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        QFile json(QDir(releases()).filePath("linux.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(release);
        json.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("linux.json is not offered"));
        QCOMPARE(appcastEntry("linux").value("latest-version").toString(), QStringLiteral("0.4"));
    }

    void downloadsServeOnlyPublishedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<int>("status");
        QTest::newRow("missing") << "/downloads/nothing.sh" << QByteArray("GET") << 404;
        QTest::newRow("encoded parent") << "/downloads/..%2Fsecret.txt" << QByteArray("GET") << 404;
        QTest::newRow("hidden") << "/downloads/.hidden" << QByteArray("GET") << 404;
        QTest::newRow("POST") << "/downloads/setup.sh" << QByteArray("POST") << 405;
        QTest::newRow("published") << "/downloads/setup.sh" << QByteArray("GET") << 200;
    }
    void downloadsServeOnlyPublishedFiles()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, verb);
        QFETCH(int, status);
        publish("linux", {{"version", "0.5"}, {"file", "setup.sh"}}, "setup.sh", "#!/bin/sh\n");
        QFile secret(data->filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        QFile hidden(QDir(releases()).filePath(".hidden"));
        QVERIFY(hidden.open(QIODevice::WriteOnly));
        std::unique_ptr<QNetworkReply> reply(get(path, verb));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    }

    void servedFilesStayInTheFolder()
    {
        publish("linux", {{"version", "0.5"}, {"file", "setup.sh"}}, "setup.sh", "#!/bin/sh\n");
        QFile secret(data->filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        QDir().mkpath(QDir(releases()).filePath("sub"));
        QFile inSub(QDir(releases()).filePath("sub/x"));
        QVERIFY(inSub.open(QIODevice::WriteOnly));
        ReleaseFolder folder(releases(), "0.4");
        QCOMPARE(folder.servedFile("setup.sh"), QDir(releases()).filePath("setup.sh"));
        for (const QString name : {"../secret.txt", "sub/x", "..\\secret.txt", ".", "..", "sub",
                                   ".hidden", ""})
            QVERIFY2(folder.servedFile(name).isEmpty(), qPrintable(name));
    }

    // A file published again under the same name and size is hashed again.
    void republishedFileGetsItsNewDigest()
    {
        publish("linux", {{"version", "0.5"}, {"file", "setup.sh"}}, "setup.sh", "aaaa");
        const QString first = appcastEntry("linux").value("sha256").toString();
        QFile file(QDir(releases()).filePath("setup.sh"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("bbbb");
        // Written out first: the flush at close() would otherwise set the time to now again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
        file.close();
        const QString second = appcastEntry("linux").value("sha256").toString();
        QVERIFY(first != second);
        QCOMPARE(second, QString::fromLatin1(
                             QCryptographicHash::hash("bbbb", QCryptographicHash::Sha256).toHex()));
    }

    // A client that takes the file slowly still gets every byte.
    void slowReaderGetsTheWholeFile()
    {
        const QByteArray body = QByteArray(8 * 1024 * 1024, 'q') + "tail";
        publish("linux", {{"version", "0.5"}, {"file", "big.bin"}}, "big.bin", body);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.setReadBufferSize(64 * 1024);
        socket.write("GET /downloads/big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            QTest::qWait(5);
            received += socket.read(64 * 1024);
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (headEnd >= 0 && received.size() - headEnd - 4 >= body.size())
                break;
        }
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        QVERIFY(headEnd > 0);
        QVERIFY(
            received.left(headEnd).contains("Content-Length: " + QByteArray::number(body.size())));
        QCOMPARE(received.mid(headEnd + 4), body);
    }

    // The checker and the dialog against the server: offered, downloaded, verified, reported.
    void updaterAgainstTheServer()
    {
        DesktopRecorder desktop;
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Cancel});
        const QByteArray body = "#!/bin/sh\nexit 0\n" + QByteArray(200000, '#');
        publish("linux", {{"version", "0.5"}, {"file", "setup 0.5.sh"}, {"mandatory", false}},
                "setup 0.5.sh", body);
        QTemporaryDir downloads;
        const QString url = server->baseUrl() + "/api/updates.json";
        UpdateRegistry *registry = UpdateRegistry::getInstance();
        registry->setPlatformKey(url, "linux");
        registry->setNotifyOnFinish(url, true);
        registry->setDownloadDir(url, downloads.path());
        QSignalSpy finished(registry, &UpdateRegistry::downloadFinished);
        registry->checkForUpdates(url);
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.at(0).at(1).toString(), downloads.filePath("setup 0.5.sh"));
        QFile saved(downloads.filePath("setup 0.5.sh"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
        QTRY_COMPARE(boxes.seen.size(), 2);
        QVERIFY(desktop.quitCodes.isEmpty());
    }
};

UPDATER_TEST_MAIN(TestUpdateRoutes)

#include "tst_updateroutes.moc"
