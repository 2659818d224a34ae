// The content server's update routes: the appcast built from the releases folder and the
// published files themselves.
#include "contentserver.h"
#include "releasefolder.h"

#include <QDir>
#include <QFile>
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
    // The addresses in the appcast are the server's own or its configured public one, never
    // what a request's Host header claims: a cache in front would hand a forged one to everyone.
    const QUrl base = publicUrl();
    // Large files start hashing now, so that a release is offered soon after the server starts.
    folder->appcast(base);

    addGetRoute(QStringLiteral("/api/updates.json"), [folder, base](const HttpRequest &) {
        HttpResponse response(200, "application/json",
                              QJsonDocument(folder->appcast(base)).toJson(QJsonDocument::Compact));
        // A newly published release is offered at the next start, through any cache.
        response.setHeader("Cache-Control", "no-cache");
        return response;
    });
    _prefixRoutes.append(
        {downloadsPrefix, [this, folder](const HttpRequest &request, const QString &path) {
             return serveRelease(*folder, request, path);
         }});
}

HttpResponse ContentServer::serveRelease(ReleaseFolder &folder, const HttpRequest &request,
                                         const QString &path)
{
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse response =
            HttpResponse::error(405, QStringLiteral("Only GET and HEAD are allowed here."));
        response.setHeader("Allow", "GET, HEAD");
        return response;
    }
    const QString name = path.mid(downloadsPrefix.size());
    const std::shared_ptr<QFile> file = folder.openServed(name);
    if (!file)
        return HttpResponse::error(404, QStringLiteral("No such file."));
    HttpResponse response(200, "application/octet-stream", QByteArray());
    response.setHeader("Content-Disposition", contentDisposition(name));
    response.setHeader("Cache-Control", "no-cache");
    // The connection reads the file as the client takes it, a piece at a time.
    response.stream = file;
    response.streamLength = file->size();
    return response;
}
