#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>

// One request as the server's front read it: the head only (the content server takes no
// bodies). Everything is kept as sent, undecoded; header names are in lower case.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;    // the request target: path and query, still percent-encoded
    int minorVersion = 1; // HTTP/1.<minorVersion>
    QList<QPair<QByteArray, QByteArray>> headers;
    QHostAddress peer;

    QByteArray path() const
    {
        return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    }
    QByteArray query() const
    {
        const qsizetype mark = target.indexOf('?');
        return mark < 0 ? QByteArray() : target.mid(mark + 1);
    }
    // The value of the first header of that (lower-case) name; empty when there is none.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first == name)
                return h.second;
        return {};
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first == name)
                return true;
        return false;
    }
    // Whether a body follows the head (which this server never reads: it closes after replying).
    bool hasBody() const
    {
        return hasHeader("transfer-encoding")
               || (hasHeader("content-length") && header("content-length").toLongLong() != 0);
    }
    // HTTP/1.1 keeps the connection unless told to close; HTTP/1.0 gets one reply.
    bool keepAlive() const
    {
        if (minorVersion < 1)
            return false;
        for (const auto &h : headers)
            if (h.first == "connection")
                for (const QByteArray &option : h.second.split(','))
                    if (option.trimmed().toLower() == "close")
                        return false;
        return true;
    }
};
