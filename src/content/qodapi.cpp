/*
 * Requests the quote of the day from the content server; start() sends it and connects the
 * worker's finish to handleResult(), which emits failed() with the reason or newQOD() with the
 * reply's "author" and "quote" fields.
 */
#include "content/qodapi.h"

#include "content/dailycontent.h"
#include "content/httprequestworker.h"
#include "contentprotocol.h"

#include <QJsonObject>

QODApi::QODApi(const QString &baseUrl, QObject *parent) : QObject(parent), _baseUrl(baseUrl) {}

void QODApi::start()
{
    HttpRequestWorker *worker = DailyContent::send(this, _baseUrl, ContentProtocol::quotesPath);
    connect(worker, &HttpRequestWorker::on_execution_finished, this, &QODApi::handleResult);
}

void QODApi::handleResult(HttpRequestWorker *worker)
{
    QJsonObject reply;
    QString error;
    if (!DailyContent::readReply(worker, &reply, &error)) {
        emit failed(error);
        return;
    }
    emit newQOD(reply.value(QLatin1String("author")).toString(),
                reply.value(QLatin1String("quote")).toString());
}
