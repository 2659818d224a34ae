/*
 * Builds the token-carrying GET requests for the content server and turns a finished worker's
 * reply into either a JSON object or an error text.
 */
#include "content/dailycontent.h"

#include "content/httprequestworker.h"
#include "contentprotocol.h"

#include <QDebug>
#include <QJsonDocument>

namespace DailyContent {

HttpRequestWorker *send(QObject *client, const QString &baseUrl, const char *path)
{
    HttpRequestInput input(baseUrl + QLatin1String(path), QStringLiteral("GET"));
    // A GET with no files resolves to the ADDRESS layout in execute(), so the token travels as a
    // percent-encoded query variable on the URL.
    input.add_var(QLatin1String(ContentProtocol::tokenVariable),
                  QLatin1String(ContentProtocol::accessToken));
    auto *worker = new HttpRequestWorker(client);
    // Queued behind this call: the reply cannot arrive before the caller has connected.
    worker->execute(&input, false, QByteArray());
    return worker;
}

bool readReply(const HttpRequestWorker *worker, QJsonObject *reply, QString *error)
{
    if (worker->error_type != QNetworkReply::NoError) {
        qDebug().noquote() << worker->error_str;
        *error = worker->error_str;
        return false;
    }
    QByteArray text = worker->response;
    text.replace('[', ' ').replace(']', ' ');
    *reply = QJsonDocument::fromJson(text).object();
    return true;
}

} // namespace DailyContent
