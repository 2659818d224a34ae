#pragma once

#include "httprequest.h"

#include <QByteArray>
#include <QString>

// Reads a request head from the bytes a client sends, within fixed limits: a client can make the
// server hold no more than maxHeadLength bytes of head, however long its lines. Bytes in, a
// parsed request or a rejection (status and reason) out; no sockets, so it is tested and fuzzed
// on its own.
class RequestParser
{
public:
    static constexpr qsizetype maxLineLength = 8 * 1024;
    static constexpr qsizetype maxHeadLength = 32 * 1024;
    static constexpr int maxHeaderCount = 100;

    enum class State { NeedMore, Complete, Rejected };

    // Takes the next bytes of the stream. Once Complete or Rejected, further bytes are kept
    // unread (remainder()) until reset().
    State feed(const QByteArray &bytes);
    State state() const { return _state; }
    // Whether any byte of a request has arrived (blank lines before a request do not count).
    bool started() const { return _started; }

    // After Complete: the request, and the bytes that came after its head.
    const HttpRequest &request() const { return _request; }
    QByteArray remainder() const { return _buffer.mid(_consumed); }

    // After Rejected: the status to answer with (400, 414, 431, 505) and why.
    int rejectionStatus() const { return _status; }
    QString rejectionReason() const { return _reason; }

    // Starts on the next request, with the bytes that followed the last one's head.
    void reset();

    // The whole of `bytes` as one stream, in one call.
    struct Result
    {
        State state = State::NeedMore;
        HttpRequest request;
        int status = 0;
        QString reason;
    };
    static Result parse(const QByteArray &bytes);

private:
    State reject(int status, const QString &reason);
    State rejectLongLine();
    State parseHead(qsizetype end);
    bool parseRequestLine(const QByteArray &line);
    bool parseHeaderLine(const QByteArray &line);
    bool checkHeaders();

    QByteArray _buffer;
    qsizetype _consumed = 0;  // where the current request's head starts in _buffer
    qsizetype _lineStart = 0; // start of the line being read
    qsizetype _scanned = 0;   // bytes of _buffer already looked at for line ends
    int _lines = 0;           // complete lines of this head
    bool _started = false;
    State _state = State::NeedMore;
    HttpRequest _request;
    int _status = 0;
    QString _reason;
};
