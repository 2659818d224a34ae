/*
 * Tests HttpRequestWorker against a local RecordingServer that records the raw requests it
 * receives and can reply with fixed, streamed or absent answers. Each test builds an
 * HttpRequestInput, runs one execution through the run() helper, and then checks either the parsed
 * request the server saw or the worker's public result fields. The fields checked are response,
 * error_type and error_str. The data-driven cases cover how variables, files and bodyContent are
 * laid out for each method and variable layout. Other tests cover multipart attribute encoding,
 * reuse of a worker after a failure, the reply size limit, the transfer timeout and proxy bypass
 * for loopback hosts.
 */
#include "content/httprequestworker.h"
#include "recordingserver.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The explicit length of 24 keeps the NUL and the bytes after it. With CR LF, NUL and 0xff inside,
// the data checks that a file's bytes reach the body unchanged.
const QByteArray fileBytes("line one\r\nline two\0\xff end", 24);
}

// Every test slot creates its own server and worker. Only the temporary folder and the test file
// written in initTestCase are shared between them.
class TestHttpRequestWorker : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    // Path of the file holding fileBytes, used by the "log" rows of buildsTheRequest.
    QString _file;

    // Runs one execution to its end; returns the request the server saw.
    QByteArray run(RecordingServer &server, HttpRequestWorker &worker, HttpRequestInput &input,
                   bool auth = false, const QByteArray &bodyContent = QByteArray())
    {
        // The spy is attached before execute, so the signal is counted even if it is emitted
        // before wait() starts.
        QSignalSpy finished(&worker, &HttpRequestWorker::on_execution_finished);
        worker.execute(&input, auth, bodyContent);
        // On a 10 s timeout the helper returns an empty request, so the caller's comparisons fail
        // instead of hanging.
        if (!finished.wait(10000))
            return QByteArray();
        // QCOMPARE returns from the enclosing function on failure, which would not compile in a
        // function returning QByteArray. The void lambda contains that return, and the failure is
        // still recorded by QTest.
        [&] {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).value<HttpRequestWorker *>(), &worker);
        }();
        // If the server recorded nothing, the index is -1 and value() gives an empty QByteArray
        // rather than crashing.
        return server.requests.value(server.requests.size() - 1);
    }

private slots:
    void initTestCase()
    {
        // Needed so the spy can store the worker pointer argument and value<HttpRequestWorker *>()
        // can read it back.
        qRegisterMetaType<HttpRequestWorker *>();
        QVERIFY(_dir.isValid());
        _file = _dir.filePath(QStringLiteral("log.txt"));
        QFile f(_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileBytes);
    }

    void buildsTheRequest_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("vars"); // "key=value", added in this order
        QTest::addColumn<QString>("file");     // "": none, "log": the test file, else a path
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QByteArray>("bodyContent");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("contentType"); // "-": no content-type header
        QTest::addColumn<QByteArray>("body");        // {B}: the boundary, {F}: the file's bytes
        QTest::addColumn<int>("resolvedLayout");

        // Marker for the contentType column meaning the header must be absent.
        const QByteArray none("-");
        QTest::newRow("GET with the Authorization variable")
            << "GET" << int(NOT_SET) << QStringList{"Authorization=7a1c-52e0-XYZ"} << "" << false
            << QByteArray() << QByteArray("/p?Authorization=7a1c-52e0-XYZ") << none << QByteArray()
            << int(ADDRESS);
        // Adding b twice keeps only the last value, b=3. The query is written in key order, a
        // before b, regardless of insertion order.
        QTest::newRow("variables ordered by key, a second add replaces")
            << "GET" << int(NOT_SET) << QStringList{"b=2", "a=1", "b=3"} << "" << false
            << QByteArray() << QByteArray("/p?a=1&b=3") << none << QByteArray() << int(ADDRESS);
        // Space, '&' and '/' are percent-encoded while '~', '_', '.' and '-' stay literal.
        // Non-ASCII characters are encoded from their UTF-8 bytes, e.g. 'é' becomes %C3%A9.
        QTest::newRow("percent-encoding of keys and values")
            << "GET" << int(NOT_SET) << QStringList{"k y=a&b/c~d_e.f-g", QString::fromUtf8("é=ü")}
            << "" << false << QByteArray() << QByteArray("/p?k%20y=a%26b%2Fc~d_e.f-g&%C3%A9=%C3%BC")
            << none << QByteArray() << int(ADDRESS);
        QTest::newRow("GET without variables keeps the address")
            << "GET" << int(NOT_SET) << QStringList{} << "" << false << QByteArray()
            << QByteArray("/p") << none << QByteArray() << int(ADDRESS);
        QTest::newRow("HEAD puts variables in the address")
            << "HEAD" << int(NOT_SET) << QStringList{"a=1"} << "" << false << QByteArray()
            << QByteArray("/p?a=1") << none << QByteArray() << int(ADDRESS);
        // bodyContent is appended right after the encoded variables with no separator, so
        // "a=1&b=x%20y" plus "TAIL" gives "a=1&b=x%20yTAIL".
        QTest::newRow("POST url-encoded, then bodyContent")
            << "POST" << int(NOT_SET) << QStringList{"b=x y", "a=1"} << "" << false
            << QByteArray("TAIL") << QByteArray("/p")
            << QByteArray("application/x-www-form-urlencoded") << QByteArray("a=1&b=x%20yTAIL")
            << int(URL_ENCODED);
        QTest::newRow("POST without variables sends bodyContent alone")
            << "POST" << int(NOT_SET) << QStringList{} << "" << false << QByteArray("{\"x\":1}")
            << QByteArray("/p") << QByteArray("application/x-www-form-urlencoded")
            << QByteArray("{\"x\":1}") << int(URL_ENCODED);
        // With auth and NOT_SET the expected content type is url-encoded. The next row shows that
        // an explicit ADDRESS layout with auth gives application/json instead.
        QTest::newRow("auth: the url-encoded type replaces JSON")
            << "POST" << int(NOT_SET) << QStringList{"a=1"} << "" << true << QByteArray()
            << QByteArray("/p") << QByteArray("application/x-www-form-urlencoded")
            << QByteArray("a=1") << int(URL_ENCODED);
        QTest::newRow("auth: explicit ADDRESS keeps JSON")
            << "POST" << int(ADDRESS) << QStringList{"a=1"} << "" << true << QByteArray("{}")
            << QByteArray("/p?a=1") << QByteArray("application/json") << QByteArray("{}")
            << int(ADDRESS);
        // For PUT the body holds only the encoded variables, and bodyContent is not sent.
        QTest::newRow("PUT leaves bodyContent out")
            << "PUT" << int(NOT_SET) << QStringList{"a=1"} << "" << false << QByteArray("TAIL")
            << QByteArray("/p") << QByteArray("application/x-www-form-urlencoded")
            << QByteArray("a=1") << int(URL_ENCODED);
        // DELETE still carries the url-encoded content type, but the body is empty.
        QTest::newRow("DELETE sends no body")
            << "DELETE" << int(NOT_SET) << QStringList{"a=1"} << "" << false << QByteArray()
            << QByteArray("/p") << QByteArray("application/x-www-form-urlencoded") << QByteArray()
            << int(URL_ENCODED);
        // Method names are compared case-sensitively. "get" is sent as written and treated like a
        // body-carrying verb, not like GET.
        QTest::newRow("lower-case get is a custom verb with a body")
            << "get" << int(NOT_SET) << QStringList{"a=1"} << "" << false << QByteArray()
            << QByteArray("/p") << QByteArray("application/x-www-form-urlencoded")
            << QByteArray("a=1") << int(URL_ENCODED);
        // Expected multipart part for the variable v=val: a form-data part with a text/plain type,
        // followed by CR LF.
        const QByteArray varPart("--{B}\r\nContent-Disposition: form-data; name=\"v\"\r\n"
                                 "Content-Type: text/plain\r\n\r\nval\r\n");
        // A file forces MULTIPART even when ADDRESS was requested, so the variable moves from the
        // address into the body. The announced filename is the base name "log.txt", not the full
        // path.
        QTest::newRow("a file turns ADDRESS into MULTIPART")
            << "POST" << int(ADDRESS) << QStringList{"v=val"} << "log" << false << QByteArray()
            << QByteArray("/p") << QByteArray("multipart/form-data; boundary={B}")
            << varPart
                   + "--{B}\r\nContent-Disposition: form-data; name=\"upload\"; "
                     "filename=\"log.txt\"\r\nContent-Type: text/plain\r\n"
                     "Content-Transfer-Encoding: binary\r\n\r\n{F}\r\n--{B}--"
            << int(MULTIPART);
        // An unreadable path adds no part; the body is only the variable part and the closing
        // boundary.
        QTest::newRow("a missing file is left out")
            << "POST" << int(NOT_SET) << QStringList{"v=val"} << "/nonexistent/x.txt" << false
            << QByteArray() << QByteArray("/p") << QByteArray("multipart/form-data; boundary={B}")
            << varPart + "--{B}--" << int(MULTIPART);
        // A directory path is skipped like a missing file, leaving just the closing boundary.
        QTest::newRow("a folder is not a file")
            << "POST" << int(NOT_SET) << QStringList{} << "/tmp" << false << QByteArray()
            << QByteArray("/p") << QByteArray("multipart/form-data; boundary={B}")
            << QByteArray("--{B}--") << int(MULTIPART);
    }

    void buildsTheRequest()
    {
        QFETCH(QString, method);
        QFETCH(int, layout);
        QFETCH(QStringList, vars);
        QFETCH(QString, file);
        QFETCH(bool, auth);
        QFETCH(QByteArray, bodyContent);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, resolvedLayout);

        RecordingServer server;
        HttpRequestWorker worker(nullptr);
        HttpRequestInput input(server.url(), method);
        // The layout travels through the data table as an int and is cast back to the enum here.
        input.var_layout = HttpRequestVarLayout(layout);
        for (const QString &var : vars)
            input.add_var(var.section(QLatin1Char('='), 0, 0), var.section(QLatin1Char('='), 1));
        // Only the "log" row sets a MIME type. Other paths are added with an empty one.
        if (file == QLatin1String("log"))
            input.add_file(QStringLiteral("upload"), _file, QString(),
                           QStringLiteral("text/plain"));
        else if (!file.isEmpty())
            input.add_file(QStringLiteral("upload"), file, QString(), QString());

        const RawRequest request(run(server, worker, input, auth, bodyContent));
        QCOMPARE(request.method, method.toLatin1());
        QCOMPARE(request.target, target);
        // execute() writes the layout it actually used back into input.var_layout, which is what
        // resolvedLayout checks.
        QCOMPARE(int(input.var_layout), resolvedLayout);

        // The worker's own headers, in this order.
        QCOMPARE(request.header("user-agent"), QByteArray("Agent name goes here"));
        QCOMPARE(request.header("access-control-allow-origin"), QByteArray("*"));
        // The worker must send user-agent before access-control-allow-origin.
        QVERIFY(request.indexOf("user-agent") < request.indexOf("access-control-allow-origin"));
        if (auth) {
            // 88 base64 characters with no '=' padding encode exactly 66 bytes of credentials.
            QVERIFY(QRegularExpression(QStringLiteral("^Basic [A-Za-z0-9+/]{88}$"))
                        .match(QString::fromLatin1(request.header("authorization")))
                        .hasMatch());
        } else {
            QVERIFY(!request.has("authorization"));
        }

        QByteArray boundary;
        if (resolvedLayout == MULTIPART) {
            const QByteArray type = request.header("content-type");
            // 9 is the length of "boundary=", so the rest of the header is the boundary itself.
            boundary = type.mid(type.indexOf("boundary=") + 9);
            // The boundary must be "__", then 23 dashes, then at least 14 digits.
            QVERIFY2(QRegularExpression(QStringLiteral("^__-{23}\\d{13}\\d+$"))
                         .match(QString::fromLatin1(boundary))
                         .hasMatch(),
                     boundary);
        }
        if (contentType == "-")
            QVERIFY(!request.has("content-type"));
        else
            QCOMPARE(request.header("content-type"),
                     QByteArray(contentType).replace("{B}", boundary));
        // The expected body's placeholders are filled with the boundary read from the request and
        // with the test file's bytes.
        QCOMPARE(request.body, body.replace("{B}", boundary).replace("{F}", fileBytes));
        if (file == QLatin1String("log"))
            QCOMPARE(input.files.at(0).request_filename, QStringLiteral("log.txt"));
    }

    // Rows check that only the last path component is announced as the filename.
    void fillsTheRequestFileName_data()
    {
        QTest::addColumn<QString>("localName");
        QTest::addColumn<QString>("announced");
        QTest::newRow("in the folder") << "log.txt"
                                       << "log.txt";
        QTest::newRow("in a subfolder") << "data/deeper.bin"
                                        << "deeper.bin";
    }

    void fillsTheRequestFileName()
    {
        QFETCH(QString, localName);
        QFETCH(QString, announced);
        const QString path = _dir.filePath(localName);
        // Creates the "data" subfolder for the second row; the call also succeeds when the folder
        // already exists.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty file is enough; only the filename in the part header is checked.
        f.close();
        RecordingServer server;
        HttpRequestWorker worker(nullptr);
        HttpRequestInput input(server.url(), QStringLiteral("POST"));
        input.add_file(QStringLiteral("f"), path, QString(), QString());
        const RawRequest request(run(server, worker, input));
        QCOMPARE(input.files.at(0).request_filename, announced);
        // With an empty MIME type no Content-Type line is written, so Content-Transfer-Encoding
        // directly follows the filename line.
        QVERIFY2(request.body.contains("filename=\"" + announced.toUtf8()
                                       + "\"\r\n"
                                         "Content-Transfer-Encoding: binary"),
                 request.body);
    }

    // A value with no slash, backslash, control, DEL or non-ASCII character gets only the quoted
    // form. Otherwise the quoted form drops those characters and a name*=utf-8'' form carries the
    // percent-encoded UTF-8.
    void encodesAttributes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "name"
                               << "report.pdf"
                               << "name=\"report.pdf\"";
        // An empty value also gets the extended form, with nothing after utf-8''.
        QTest::newRow("empty value") << "name"
                                     << ""
                                     << "name=\"\"; name*=utf-8''";
        QTest::newRow("slash") << "filename"
                               << "dir/x"
                               << "filename=\"dirx\"; filename*=utf-8''dir%2Fx";
        QTest::newRow("backslash") << "name"
                                   << "a\\b"
                                   << "name=\"ab\"; name*=utf-8''a%5Cb";
        // Quotes are backslash-escaped and the space is kept, so no extended form is added.
        QTest::newRow("double quote and space") << "name"
                                                << "say \"hi\""
                                                << "name=\"say \\\"hi\\\"\"";
        QTest::newRow("control character") << "name"
                                           << "a\tb"
                                           << "name=\"ab\"; name*=utf-8''a%09b";
        QTest::newRow("delete character") << "name"
                                          << "a\x7f"
                                          << "name=\"a\"; name*=utf-8''a%7F";
        // The extended form also encodes '.', as %2E, unlike the query encoding in
        // buildsTheRequest.
        QTest::newRow("bytes above 127 are left out")
            << "filename" << QString::fromUtf8("ü.txt")
            << "filename=\".txt\"; filename*=utf-8''%C3%BC%2Etxt";
    }

    void encodesAttributes()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        HttpRequestWorker worker(nullptr);
        QCOMPARE(worker.http_attribute_encode(name, value), encoded);
    }

    // The worker is reused on purpose, to check that a later success resets every field the
    // failure set.
    void reportsTheReplyOrTheError()
    {
        RecordingServer server;
        HttpRequestWorker worker(nullptr);

        // Even though the 500 reply has a body, response must stay empty and the error fields are
        // set instead.
        server.setReply("500 Internal Server Error", "{\"error\":\"broken\"}");
        HttpRequestInput failing(server.url(), QStringLiteral("GET"));
        run(server, worker, failing);
        QCOMPARE(worker.error_type, QNetworkReply::InternalServerError);
        QVERIFY(!worker.error_str.isEmpty());
        QVERIFY(worker.response.isEmpty());

        // The same worker again: the fields of the failure are gone.
        server.setReply("200 OK", "[{\"joke\":\"j\"}]");
        HttpRequestInput working(server.url(), QStringLiteral("GET"));
        run(server, worker, working);
        QCOMPARE(worker.error_type, QNetworkReply::NoError);
        QCOMPARE(worker.error_str, QString());
        QCOMPARE(worker.response, QByteArray("[{\"joke\":\"j\"}]"));
    }

    // The limit is 1 MiB, i.e. 1048576 bytes. A reply of exactly that size is read, and one byte
    // more is refused.
    void refusesAnOversizedReply_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("announced"); // with a Content-Length
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1 MiB is read") << 1024 * 1024 << true << true;
        QTest::newRow("announced 1 MiB + 1") << 1024 * 1024 + 1 << true << false;
        QTest::newRow("announced 64 MiB") << 64 * 1024 * 1024 << true << false;
        // Size 0 with no announcement means announcedLength 0: the server streams without a
        // Content-Length, and the worker must still stop at the limit.
        QTest::newRow("endless, unannounced") << 0 << false << false;
    }

    void refusesAnOversizedReply()
    {
        QFETCH(int, size);
        QFETCH(bool, announced);
        QFETCH(bool, accepted);
        RecordingServer server;
        if (accepted) {
            // Accepted rows send a complete body of exactly size bytes.
            server.setReply("200 OK", QByteArray(size, 'x'));
        } else {
            // Refused rows use the streaming answer, announcing size as Content-Length or nothing
            // when announcedLength is 0.
            server.answer = RecordingServer::Answer::Stream;
            server.announcedLength = announced ? size : 0;
        }
        HttpRequestWorker worker(nullptr);
        HttpRequestInput input(server.url(), QStringLiteral("GET"));
        run(server, worker, input);
        if (accepted) {
            QCOMPARE(worker.error_type, QNetworkReply::NoError);
            QCOMPARE(worker.response.size(), size);
        } else {
            QCOMPARE(worker.error_type, QNetworkReply::UnknownContentError);
            QVERIFY(worker.error_str.contains(QLatin1String("larger than")));
            QVERIFY(worker.response.isEmpty());
        }
    }

    void givesUpOnASilentServer()
    {
        RecordingServer server;
        server.answer = RecordingServer::Answer::Never;
        HttpRequestWorker worker(nullptr);
        // Default transfer timeout is 30000 ms. It is lowered to 300 ms so the timeout fires well
        // within run()'s 10 s wait.
        QCOMPARE(worker.transferTimeout(), 30000);
        worker.setTransferTimeout(300);
        HttpRequestInput input(server.url(), QStringLiteral("GET"));
        run(server, worker, input);
        // The server must see the request once; the worker does not resend after the timeout.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(worker.error_type, QNetworkReply::TimeoutError);
        QVERIFY2(worker.error_str.contains(QLatin1String("No answer")),
                 qPrintable(worker.error_str));
        QVERIFY(worker.response.isEmpty());
    }

    void reachesLoopbackPastAnEnvironmentProxy()
    {
        // A proxy from the environment that would answer every request itself.
        RecordingServer proxy;
        proxy.setReply("200 OK", "from the proxy");
        // Every variable Qt may read for an HTTP proxy points at the recording proxy. Unsetting
        // no_proxy ensures no environment rule exempts loopback.
        const QByteArray proxyUrl = proxy.url(QString()).toLatin1();
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy"})
            qputenv(name, proxyUrl);
        for (const char *name : {"no_proxy", "NO_PROXY"})
            qunsetenv(name);
        // Makes Qt's proxy factory consult the system configuration, which includes these
        // environment variables.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // The guard restores the settings on every exit, including an early return from a failed
        // QCOMPARE.
        auto restore = qScopeGuard([] {
            QNetworkProxyFactory::setUseSystemConfiguration(false);
            for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy"})
                qunsetenv(name);
        });

        RecordingServer server;
        HttpRequestWorker worker(nullptr);
        // Both the literal loopback address and the name localhost must go direct.
        for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
            HttpRequestInput input(server.url().replace(QLatin1String("127.0.0.1"), host),
                                   QStringLiteral("GET"));
            run(server, worker, input);
            // "ok" comes from the recording server; "from the proxy" here would mean the proxy was
            // used.
            QCOMPARE(worker.response, QByteArray("ok"));
        }
        QCOMPARE(proxy.requests.size(), 0);

        // Also past a proxy the application sets for every request.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(
            QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
        // Resets the application proxy even if a comparison below fails.
        auto restoreApplicationProxy =
            qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
        HttpRequestInput input(server.url(), QStringLiteral("GET"));
        run(server, worker, input);
        QCOMPARE(worker.response, QByteArray("ok"));
        // Even an explicit application-wide proxy must not see the loopback request.
        QCOMPARE(proxy.requests.size(), 0);
    }
};

// Runs the tests under a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestHttpRequestWorker)
#include "tst_httprequestworker.moc"
