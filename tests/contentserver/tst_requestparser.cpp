/*
 * Checks RequestParser two ways: through the one-shot static parse, and through an instance fed
 * one byte at a time. Each head must end Complete, NeedMore or Rejected, and a rejection must
 * carry the expected HTTP status and a non-empty reason. The limit rows are built from the
 * parser's own maxLineLength, maxHeaderCount and maxHeadLength, so they stay at the boundary if
 * those constants change. Other slots check the parsed fields and accessors, the keep-alive and
 * body decisions, and that a second pipelined request waits in the buffer until reset() moves the
 * parser onto it.
 */
#include "requestparser.h"

#include <QTest>

// The request head reader on its own: what it accepts, what it refuses with which status, and
// that the bytes may arrive in any pieces.
class TestRequestParser : public QObject
{
    Q_OBJECT

    using State = RequestParser::State;

private slots:
    void readsOrRefusesAHead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status"); // 0: complete, -1: needs more
        // Exactly maxLineLength bytes, so appending it to a request or header line always passes
        // the limit; the "at the limit" row trims it to fit exactly.
        const QByteArray longText(RequestParser::maxLineLength, 'a');
        QByteArray manyHeaders = "GET / HTTP/1.1\r\nHost: h\r\n";
        // Host plus X-1 up to X-(maxHeaderCount-1) gives exactly maxHeaderCount header lines; the
        // next row adds one more to cross the count.
        for (int i = 1; i < RequestParser::maxHeaderCount; ++i)
            manyHeaders += "X-" + QByteArray::number(i) + ": v\r\n";
        QByteArray bigHead = "GET / HTTP/1.1\r\nHost: h\r\n";
        // The loop stops only once the size exceeds maxHeadLength, so the head is already too
        // large before its closing blank line is added.
        while (bigHead.size() <= RequestParser::maxHeadLength)
            bigHead += "X: " + QByteArray(1000, 'b') + "\r\n";

        QTest::newRow("plain GET") << QByteArray("GET /a?b=c HTTP/1.1\r\nHost: h\r\n\r\n") << 0;
        QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nHost: h\n\n") << 0;
        QTest::newRow("blank lines first") << QByteArray("\r\n\r\nGET / HTTP/1.0\r\n\r\n") << 0;
        QTest::newRow("HTTP/1.0 without Host") << QByteArray("GET / HTTP/1.0\r\n\r\n") << 0;
        QTest::newRow("head not ended") << QByteArray("GET / HTTP/1.1\r\nHost: h\r\n") << -1;
        QTest::newRow("100 headers") << manyHeaders + "\r\n" << 0;
        // Too many header fields is refused with 431, not 400.
        QTest::newRow("101 headers") << manyHeaders + "X-101: v\r\n\r\n" << 431;
        // 5 bytes of "GET /" plus (maxLineLength - 14) plus 9 bytes of " HTTP/1.1" is exactly
        // maxLineLength, the longest request line accepted.
        QTest::newRow("request line at the limit")
            << "GET /" + longText.left(longText.size() - 14) + " HTTP/1.1\r\nHost: h\r\n\r\n"
            << 0;
        QTest::newRow("request line too long")
            << "GET /" + longText + " HTTP/1.1\r\nHost: h\r\n\r\n"
            << 414;
        // With no line end at all the parser still refuses rather than answering NeedMore, so it
        // gives up as soon as the line passes the limit.
        QTest::newRow("request line too long, never ended") << "GET /" + longText << 414;
        QTest::newRow("header line too long")
            << "GET / HTTP/1.1\r\nHost: h\r\nX: " + longText + "\r\n\r\n"
            << 431;
        QTest::newRow("header line too long, never ended")
            << "GET / HTTP/1.1\r\nX: " + longText << 431;
        QTest::newRow("head too large") << bigHead + "\r\n" << 431;
        QTest::newRow("HTTP/1.1 without Host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("two Hosts")
            << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n") << 400;
        // A request line with no version is refused rather than read as an old-style request.
        QTest::newRow("HTTP/0.9") << QByteArray("GET /\r\n\r\n") << 400;
        QTest::newRow("HTTP/2") << QByteArray("GET / HTTP/2.0\r\nHost: h\r\n\r\n") << 505;
        // The length is given explicitly because the bytes contain a zero byte, which would
        // otherwise end the literal early.
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\r\n\r\n", 13)
                                 << 400;
        QTest::newRow("NUL in the path")
            << QByteArray("GET /a\0b HTTP/1.1\r\nHost: h\r\n\r\n", 32) << 400;
        // A bare carriage return inside a header value is refused.
        QTest::newRow("line feed in a header value")
            << QByteArray("GET / HTTP/1.1\r\nHost: h\r\nX: a\rb\r\n\r\n") << 400;
        // A target that does not start with '/' is refused; only path-form targets are accepted.
        QTest::newRow("not a path")
            << QByteArray("GET http://evil/ HTTP/1.1\r\nHost: h\r\n\r\n") << 400;
        QTest::newRow("space before the colon")
            << QByteArray("GET / HTTP/1.1\r\nHost : h\r\n\r\n") << 400;
        // A continuation line starting with a space (obsolete folding) is refused rather than
        // joined to the previous value.
        QTest::newRow("folded header")
            << QByteArray("GET / HTTP/1.1\r\nHost: h\r\nX: a\r\n b\r\n\r\n") << 400;
        // Body framing must be unambiguous: duplicate lengths, a length alongside chunked, or a
        // signed length are all refused with 400.
        QTest::newRow("two lengths")
            << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: "
                          "2\r\n\r\n")
            << 400;
        QTest::newRow("length and chunks")
            << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nTransfer-Encoding: "
                          "chunked\r\n\r\n")
            << 400;
        QTest::newRow("length not a number")
            << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n") << 400;
    }

    void readsOrRefusesAHead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        // Maps the status column onto the expected state: any positive status means Rejected.
        const State expected = status == 0    ? State::Complete
                               : status == -1 ? State::NeedMore
                                              : State::Rejected;
        const RequestParser::Result whole = RequestParser::parse(bytes);
        QCOMPARE(whole.state, expected);
        // Complete and NeedMore both expect status 0, so a status is reported only on rejection.
        QCOMPARE(whole.status, status > 0 ? status : 0);
        if (status > 0)
            QVERIFY(!whole.reason.isEmpty());

        // Byte by byte, the same outcome.
        RequestParser parser;
        // Feeding single bytes splits every line end and limit across calls; the outcome must
        // still match the whole-buffer parse.
        for (char c : bytes)
            parser.feed(QByteArray(1, c));
        QCOMPARE(parser.state(), expected);
        // Compares against whole.status rather than the column, tying the incremental path to the
        // one-shot path.
        QCOMPARE(parser.rejectionStatus(), whole.status);
    }

    void keepsWhatWasSent()
    {
        // Checks that header lookup ignores case ("HOST" found as "host") and that values are
        // trimmed ("  example " becomes "example"). An empty value still counts as present,
        // percent-encoding is kept as sent, and the target splits at '?' into path and query.
        const RequestParser::Result r = RequestParser::parse(
            "HEAD /api/jokes.php?Authorization=x%20y HTTP/1.0\r\nHOST:  example \r\n"
            "Connection: Keep-Alive, Close\r\nX-Empty:\r\n\r\n");
        QCOMPARE(r.state, State::Complete);
        QCOMPARE(r.request.method, QByteArray("HEAD"));
        QCOMPARE(r.request.target, QByteArray("/api/jokes.php?Authorization=x%20y"));
        QCOMPARE(r.request.path(), QByteArray("/api/jokes.php"));
        QCOMPARE(r.request.query(), QByteArray("Authorization=x%20y"));
        QCOMPARE(r.request.minorVersion, 0);
        QCOMPARE(r.request.header("host"), QByteArray("example"));
        QVERIFY(r.request.hasHeader("x-empty"));
        // Both the 1.0 version and the "Close" token among the Connection values leave keep-alive
        // off.
        QVERIFY(!r.request.keepAlive());
        QVERIFY(!r.request.hasBody());
    }

    void keepAliveAndBodies_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("keepAlive");
        QTest::addColumn<bool>("body");
        // HTTP/1.1 keeps the connection by default and HTTP/1.0 does not; a Content-Length of 0
        // means no body, while chunked means a body of unknown length.
        QTest::newRow("1.1") << QByteArray("GET / HTTP/1.1\r\nHost: h\r\n\r\n") << true << false;
        QTest::newRow("1.1 close")
            << QByteArray("GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n") << false
            << false;
        QTest::newRow("1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false << false;
        QTest::newRow("length") << QByteArray(
            "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\n")
                                << true << true;
        QTest::newRow("zero length")
            << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n") << true
            << false;
        QTest::newRow("chunked") << QByteArray(
            "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n")
                                 << true << true;
    }

    void keepAliveAndBodies()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, keepAlive);
        QFETCH(bool, body);
        const RequestParser::Result r = RequestParser::parse(head);
        QCOMPARE(r.state, State::Complete);
        QCOMPARE(r.request.keepAlive(), keepAlive);
        QCOMPARE(r.request.hasBody(), body);
    }

    // Requests sent one after another in one write are read one at a time, in order.
    void pipelinedRequestsComeInTurn()
    {
        RequestParser parser;
        // One feed carries a whole request plus the start of a second; the state is Complete for
        // the first, and the rest is kept.
        QCOMPARE(parser.feed("GET /1 HTTP/1.1\r\nHost: h\r\n\r\nGET /2 HTTP/1.1\r\nHo"),
                 State::Complete);
        QCOMPARE(parser.request().target, QByteArray("/1"));
        // Bytes fed while Complete are buffered only; request() still shows the first request
        // until reset().
        QCOMPARE(parser.feed("st: h\r\n\r\n"), State::Complete); // kept for the next turn
        QCOMPARE(parser.request().target, QByteArray("/1"));
        // reset() parses the buffered bytes at once, which already form the whole second request,
        // so the state is Complete without another feed.
        parser.reset();
        QCOMPARE(parser.state(), State::Complete);
        QCOMPARE(parser.request().target, QByteArray("/2"));
        // With nothing left buffered, reset() returns to NeedMore with no request started.
        parser.reset();
        QCOMPARE(parser.state(), State::NeedMore);
        QVERIFY(!parser.started());
    }
};

// Runs the slots under a QCoreApplication; the moc include is needed because the QObject class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRequestParser)
#include "tst_requestparser.moc"
