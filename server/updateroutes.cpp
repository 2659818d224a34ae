// The content server's update routes: the appcast built from the releases folder and the
// published files themselves.
#include "contentserver.h"
#include "releasefolder.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <memory>

#ifndef ZORBULON_VERSION
#error "ZORBULON_VERSION names the version a server without releases offers"
#endif

namespace {
const QString downloadsPrefix = QStringLiteral("/downloads/");

// Our download dialog decodes percent-encoding in the name, so '%' and '"' travel encoded.
QByteArray contentDisposition(const QString &name)
{
    QByteArray encoded = name.toUtf8();
    encoded.replace('%', "%25").replace('"', "%22");
    return "attachment; filename=\"" + encoded + '"';
}
} // namespace

void ContentServer::registerUpdateRoutes()
{
    const QString releases = _options.dataDir.isEmpty()
                                 ? QString()
                                 : QDir(_options.dataDir).filePath(QStringLiteral("releases"));
    auto folder = std::make_shared<ReleaseFolder>(releases, QStringLiteral(ZORBULON_VERSION));

    addGetRoute(QStringLiteral("/api/updates.json"), [folder](const QHttpServerRequest &request) {
        QHttpServerResponse response(
            "application/json",
            QJsonDocument(folder->appcast(request.url())).toJson(QJsonDocument::Compact));
        // A newly published release is offered at the next start, through any cache.
        response.setHeader("Cache-Control", "no-cache");
        return response;
    });

    _server->route(downloadsPrefix + QStringLiteral("<arg>"),
                   [this, folder](const QString &, const QHttpServerRequest &request,
                                  QHttpServerResponder &&responder) {
                       serveRelease(*folder, request, std::move(responder));
                   });
}

void ContentServer::serveRelease(ReleaseFolder &folder, const QHttpServerRequest &request,
                                 QHttpServerResponder &&responder)
{
    auto refuse = [&](int status, const QString &message) {
        QHttpServerResponse response = errorResponse(status, message);
        if (status == 405)
            response.setHeader("Allow", "GET");
        logRequest(request, status, response.data().size());
        response.write(std::move(responder));
    };
    if (request.method() != QHttpServerRequest::Method::Get)
        return refuse(405, QStringLiteral("Only GET is allowed here."));
    const QString path = request.url().path(QUrl::FullyDecoded);
    const QString name = path.mid(downloadsPrefix.size());
    const QString file = path.startsWith(downloadsPrefix) ? folder.servedFile(name) : QString();
    auto device = std::make_unique<QFile>(file);
    if (file.isEmpty() || !device->open(QIODevice::ReadOnly))
        return refuse(404, QStringLiteral("No such file."));

    const qint64 size = device->size();
    logRequest(request, 200, size);
    if (size == 0) { // the streaming responder sends nothing at all for an empty file
        QHttpServerResponse response("application/octet-stream", QByteArray());
        response.setHeader("Content-Disposition", contentDisposition(name));
        response.write(std::move(responder));
        return;
    }
    // The responder sends the file in pieces as the client takes them, with its length: a slow
    // reader never makes the server hold the whole file in memory.
    responder.write(device.release(),
                    {{"Content-Type", "application/octet-stream"},
                     {"Content-Disposition", contentDisposition(name)},
                     {"Cache-Control", "no-cache"}},
                    QHttpServerResponder::StatusCode::Ok);
}
