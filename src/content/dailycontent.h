#pragma once

#include <QJsonObject>
#include <QString>

class HttpRequestWorker;
class QObject;

// What the quote and the joke client share.
namespace DailyContent {
// Sends the GET with the access token to `path` on the content server at `baseUrl`, through a
// new worker that `client` owns; the caller connects the returned worker before the event loop
// delivers its reply.
HttpRequestWorker *send(QObject *client, const QString &baseUrl, const char *path);
// The worker's reply: false after a failed request (its error text written to the log at debug
// level and given in `error`); otherwise true with the body, every "[" and "]" made a space (so a
// one-element array reads as its object), parsed into `reply`, an empty object when it is not a
// JSON object after that.
bool readReply(const HttpRequestWorker *worker, QJsonObject *reply, QString *error);
} // namespace DailyContent
