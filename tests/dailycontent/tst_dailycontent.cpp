/*
 * Tests the daily joke and quote clients of the application controller against a recording HTTP
 * server or the embedded content server. Each test sets the configured base address and builds a
 * controller through startAgainst, which records the change signals in order and waits until both
 * HTTP workers have finished once. A message handler installed for the whole run keeps the debug
 * lines logged from the daily content client source, and init clears them so each test sees only
 * its own. Data-driven cases cover reply shapes, bracket replacement, joke line breaking and the
 * choice of base address.
 */
#include "app/appcontroller.h"
#include "content/contentconfig.h"
#include "content/httprequestworker.h"
#include "content/jodapi.h"
#include "contentserver.h"
#include "recordingserver.h"
#include "updateboxes.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected as the Authorization query value of every content request.
const QByteArray token("7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4");

// Debug lines written by the content clients while a test runs.
QStringList s_clientDebug;
// The handler that was active before initTestCase; every message is passed on to it so normal test
// output still appears.
QtMessageHandler s_previousHandler = nullptr;

// context.file is checked first because the message context may carry no file name; only debug
// messages from that one source file are kept.
void recordClientDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && context.file
        && QByteArray(context.file).contains("content/dailycontent.cpp"))
        s_clientDebug.append(message);
    // Forwards every message, kept or not; this relies on initTestCase having set the previous
    // handler.
    s_previousHandler(type, context, message);
}

} // namespace

class TestDailyContent : public QObject
{
    Q_OBJECT

    // The embedded server also answers the controller's update check: its box is closed as a
    // user would.
    BoxAnswerer updateBoxes;

    // The application controller against `server` (a null server: the embedded one), with its
    // two requests answered.
    std::unique_ptr<AppController> startAgainst(RecordingServer *server, QStringList *notified)
    {
        // A null server gives an empty configured base, which makes the controller start its own
        // loopback server (see baseAddress).
        ContentConfig::setConfiguredBaseUrl(server ? server->url(QString()) : QString());
        auto controller = std::make_unique<AppController>();
        // Pairs each signal's member pointer with its name so the lambda can record which one
        // fired; the init-capture copies the name because structured bindings cannot be captured
        // directly before C++20.
        const std::pair<void (AppController::*)(), const char *> watched[] = {
            {&AppController::qodAuthorChanged, "qodAuthorChanged"},
            {&AppController::qodTextChanged, "qodTextChanged"},
            {&AppController::jodTextChanged, "jodTextChanged"}};
        for (const auto &[signal, name] : watched) {
            // The controller is the context object, so the connections end with it; the caller's
            // list must outlive the controller, as the tests ensure by declaring it first.
            connect(controller.get(), signal, controller.get(),
                    [notified, name = name] { notified->append(QLatin1String(name)); });
        }
        // The replies arrive through the event loop, after construction.
        QList<QSharedPointer<QSignalSpy>> spies;
        // The workers are looked up and spied on right after construction, before the event loop
        // runs, so no finish is missed.
        const auto workers = controller->findChildren<HttpRequestWorker *>();
        for (HttpRequestWorker *worker : workers)
            spies.append(QSharedPointer<QSignalSpy>::create(
                worker, &HttpRequestWorker::on_execution_finished));
        // QCOMPARE and QTRY_COMPARE return from the enclosing function on failure; inside a void
        // lambda they can do so while startAgainst still returns the controller, with the failure
        // recorded.
        [&] {
            QCOMPARE(workers.size(), 2);
            // Each worker must finish exactly once within 15 seconds.
            for (const auto &spy : spies)
                QTRY_COMPARE_WITH_TIMEOUT(spy->count(), 1, 15000);
        }();
        return controller;
    }

private slots:
    // Installed for the whole run and restored in cleanupTestCase.
    void initTestCase() { s_previousHandler = qInstallMessageHandler(recordClientDebug); }

    void cleanupTestCase()
    {
        qInstallMessageHandler(s_previousHandler);
        // Leaves no configured base behind once the run ends.
        ContentConfig::setConfiguredBaseUrl(QString());
    }

    void init() { s_clientDebug.clear(); }

    // Columns: the bodies sent for the quote and joke requests, the expected texts, the expected
    // signal names and whether contentError is set.
    void readsTheReplies_data()
    {
        QTest::addColumn<QByteArray>("quoteBody");
        QTest::addColumn<QByteArray>("jokeBody");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("joke");
        QTest::addColumn<QStringList>("notified");
        QTest::addColumn<bool>("error");

        QTest::newRow("one-element arrays")
            << QByteArray(R"([{"quote": "Q", "author": "A"}])") << QByteArray(R"([{"joke": "J"}])")
            << "A"
            << "Q"
            << "J" << QStringList{"qodAuthorChanged", "qodTextChanged", "jodTextChanged"} << false;
        QTest::newRow("bare objects")
            << QByteArray(R"({"author": "A", "quote": "Q"})") << QByteArray(R"({"joke": "J"})")
            << "A"
            << "Q"
            << "J" << QStringList{"qodAuthorChanged", "qodTextChanged", "jodTextChanged"} << false;
        // More than one element is refused: texts stay empty, no signal fires and an error is
        // reported.
        QTest::newRow("two-element arrays")
            << QByteArray(R"([{"quote": "Q", "author": "A"}, {"quote": "R", "author": "B"}])")
            << QByteArray(R"([{"joke": "J"}, {"joke": "K"}])") << ""
            << ""
            << "" << QStringList{} << true;
        // An empty joke body is refused like HTML.
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << QByteArray("") << ""
                                  << ""
                                  << "" << QStringList{} << true;
        QTest::newRow("members not strings")
            << QByteArray(R"({"quote": 5, "author": null})") << QByteArray(R"({"joke": {}})") << ""
            << ""
            << "" << QStringList{} << true;
        // Each bracket becomes one space and nothing else changes: "[sic] Q" gives " sic  Q", the
        // same length.
        QTest::newRow("brackets inside the texts become spaces")
            << QByteArray(R"([{"quote": "[sic] Q", "author": "A [1]"}])")
            << QByteArray(R"([{"joke": "Use [brackets] well"}])") << "A  1 "
            << " sic  Q"
            << "Use  brackets  well"
            << QStringList{"qodAuthorChanged", "qodTextChanged", "jodTextChanged"} << false;
        // A break goes before the first space preceded by more than 20 characters on the line:
        // "Why did the hero cross" is 22, then " the desktop? To punch" counts its leading space
        // and also reaches 22.
        QTest::newRow("the joke is broken into lines")
            << QByteArray(R"([{"quote": "Q", "author": "A"}])")
            << QByteArray(R"([{"joke": "Why did the hero cross the desktop? To punch it."}])")
            << "A"
            << "Q"
            << "Why did the hero cross\n the desktop? To punch\n it."
            << QStringList{"qodAuthorChanged", "qodTextChanged", "jodTextChanged"} << false;
    }

    void readsTheReplies()
    {
        QFETCH(QByteArray, quoteBody);
        QFETCH(QByteArray, jokeBody);
        QFETCH(QString, author);
        QFETCH(QString, quote);
        QFETCH(QString, joke);
        QFETCH(QStringList, notified);
        QFETCH(bool, error);

        RecordingServer server;
        // Targets on the quotes path get quoteBody; any other target, the joke request included,
        // gets jokeBody.
        server.respond = [&](const RawRequest &request) {
            return RecordingServer::replyOf(
                "200 OK", request.target.startsWith("/api/quotes.php") ? quoteBody : jokeBody);
        };
        QStringList seen;
        auto controller = startAgainst(&server, &seen);
        QCOMPARE(controller->qodAuthor(), author);
        QCOMPARE(controller->qodText(), quote);
        QCOMPARE(controller->jodText(), joke);
        // Both replies may come in either order; the quote's author comes before its text.
        seen.sort();
        notified.sort();
        QCOMPARE(seen, notified);
        QCOMPARE(!controller->contentError().isEmpty(), error);
        // A refused body logs no debug line; only failed requests do.
        QVERIFY(s_clientDebug.isEmpty());
    }

    void signalsTheAuthorBeforeTheText()
    {
        RecordingServer server;
        // One body answers every request, so the quote and the joke are read from the same object.
        server.setReply("200 OK", R"([{"quote": "Q", "author": "A", "joke": "J"}])");
        QStringList seen;
        auto controller = startAgainst(&server, &seen);
        // The joke's signal may come anywhere between or around the quote's, so it is removed
        // before comparing order.
        seen.removeAll(QStringLiteral("jodTextChanged"));
        QCOMPARE(seen, (QStringList{"qodAuthorChanged", "qodTextChanged"}));
    }

    void sendsTheTokenInTheAddress()
    {
        RecordingServer server;
        QStringList seen;
        auto controller = startAgainst(&server, &seen);
        QStringList targets;
        // Each entry is the raw bytes of one request the server received.
        for (const QByteArray &raw : server.requests) {
            const RawRequest request(raw);
            if (request.target == "/api/updates.json")
                continue; // the update check's, not a content client's
            QCOMPARE(request.method, QByteArray("GET"));
            QVERIFY(request.body.isEmpty());
            QVERIFY(!request.has("content-type"));
            QVERIFY(!request.has("authorization"));
            QCOMPARE(request.header("user-agent"), QByteArray("Agent name goes here"));
            targets.append(QString::fromLatin1(request.target));
        }
        targets.sort();
        // The token travels in the query, not in an authorization header.
        QCOMPARE(targets, (QStringList{"/api/jokes.php?Authorization=" + token,
                                       "/api/quotes.php?Authorization=" + token}));
    }

    void aFailedRequestLeavesTheTextsEmpty()
    {
        RecordingServer server;
        // The body is valid, but the error status means it is not used.
        server.setReply("503 Service Unavailable",
                        R"([{"quote": "Q", "author": "A", "joke": "J"}])");
        QStringList seen;
        auto controller = startAgainst(&server, &seen);
        QCOMPARE(controller->jodText(), QString());
        QCOMPARE(controller->qodText(), QString());
        QCOMPARE(seen, QStringList());
        // One debug line per failed request, with the network layer's text.
        QCOMPARE(s_clientDebug.size(), 2);
        for (const QString &line : s_clientDebug)
            QVERIFY2(line.contains(QLatin1String("Service Unavailable")), qPrintable(line));
        QVERIFY2(controller->contentError().contains(QLatin1String("could not be fetched")),
                 qPrintable(controller->contentError()));
    }

    void breaksJokeLines_data()
    {
        QTest::addColumn<QString>("joke");
        QTest::addColumn<QString>("broken");
        const QString a20(20, QLatin1Char('a'));
        // 21 letters precede the space, so the break goes before it and the space starts the
        // second line.
        QTest::newRow("21 letters, a space, a letter") << a20 + "a b" << a20 + "a\n b";
        // Exactly 20 letters precede the space, which is not more than 20, so no break.
        QTest::newRow("20 letters, a space, a letter") << a20 + " b" << a20 + " b";
        QTest::newRow("the space starts the next line")
            << a20 + "a " + a20 + "a b" << a20 + "a\n " + a20 + "a\n b";
        // The line feed counts as a character: 10 + 1 + 10 = 21 characters precede the space, so
        // it still breaks.
        QTest::newRow("a line feed does not reset the count") << "aaaaaaaaaa\naaaaaaaaaa b"
                                                              << "aaaaaaaaaa\naaaaaaaaaa\n b";
        QTest::newRow("empty") << ""
                               << "";
    }

    void breaksJokeLines()
    {
        QFETCH(QString, joke);
        QFETCH(QString, broken);
        QCOMPARE(JODApi::breakLines(joke), broken);
    }

    void baseAddress_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("base");
        QTest::newRow("configured") << "https://content.example.org"
                                    << "https://content.example.org";
        // The trailing slash is dropped.
        QTest::newRow("configured with a slash") << "http://content.example.org:8080/"
                                                 << "http://content.example.org:8080";
        // An empty configuration yields a loopback address with any port, matched as a pattern.
        QTest::newRow("empty: embedded") << ""
                                         << "^http://127\\.0\\.0\\.1:\\d+$";
    }

    void baseAddress()
    {
        QFETCH(QString, configured);
        QFETCH(QString, base);
        ContentConfig::setConfiguredBaseUrl(configured);
        AppController controller;
        QVERIFY(QRegularExpression(base).match(controller.contentBaseUrl()).hasMatch());
        // A server of its own only when none is configured.
        QCOMPARE(controller.findChild<ContentServer *>() != nullptr, configured.isEmpty());
    }

    void theEmbeddedServerAnswers()
    {
        QStringList seen;
        // Null selects the embedded server, whose bundled content must fill all three texts
        // without an error.
        auto controller = startAgainst(nullptr, &seen);
        QVERIFY(!controller->jodText().isEmpty());
        QVERIFY(!controller->qodText().isEmpty());
        QVERIFY(!controller->qodAuthor().isEmpty());
        QCOMPARE(controller->contentError(), QString());
        // Only on loopback.
        QVERIFY(controller->contentBaseUrl().startsWith(QLatin1String("http://127.0.0.1:")));
    }
};

QTEST_MAIN(TestDailyContent)
#include "tst_dailycontent.moc"
