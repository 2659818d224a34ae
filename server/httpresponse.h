#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

// One answer of the content server: a status, headers and either a body in memory or a device
// (a published file) that the connection sends on as the client takes it.
struct HttpResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::shared_ptr<QIODevice> stream; // open for reading; streamLength bytes of it are sent
    qint64 streamLength = 0;

    HttpResponse() = default;
    HttpResponse(int status, const QByteArray &contentType, const QByteArray &body)
        : status(status), body(body)
    {
        if (!contentType.isEmpty())
            setHeader("Content-Type", contentType);
    }

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    void setHeader(const QByteArray &name, const QByteArray &value)
    {
        for (auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
                h.second = value;
                return;
            }
        headers.append({name, value});
    }
    // A small JSON body {"error": message} that no cache keeps.
    static HttpResponse error(int status, const QString &message);

    qint64 bodyLength() const { return stream ? streamLength : body.size(); }
};
