/*
 * Requests the joke of the day from the content server and turns the JSON reply into a signal.
 * start() sends the request and connects the worker's finish to handleResult(), which emits
 * failed() with the reason or newJOD() with the reply's "joke" field wrapped by breakLines().
 */
#include "content/jodapi.h"

#include "content/dailycontent.h"
#include "content/httprequestworker.h"
#include "contentprotocol.h"

#include <QJsonObject>

JODApi::JODApi(const QString &baseUrl, QObject *parent) : QObject(parent), _baseUrl(baseUrl) {}

void JODApi::start()
{
    HttpRequestWorker *worker = DailyContent::send(this, _baseUrl, ContentProtocol::jokesPath);
    connect(worker, &HttpRequestWorker::on_execution_finished, this, &JODApi::handleResult);
}

QString JODApi::breakLines(const QString &joke)
{
    QString text = joke;
    int counter = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (counter > 20 && text.at(i) == QLatin1Char(' ')) {
            // The space stays and begins the next line; the walk goes on with it.
            text.insert(i, QLatin1Char('\n'));
            counter = 0;
        } else {
            ++counter;
        }
    }
    return text;
}

void JODApi::handleResult(HttpRequestWorker *worker)
{
    QJsonObject reply;
    QString error;
    if (!DailyContent::readReply(worker, &reply, &error)) {
        emit failed(error);
        return;
    }
    // A reply without a "joke" field yields an empty string, which breakLines() hands back
    // unchanged.
    emit newJOD(breakLines(reply.value(QLatin1String("joke")).toString()));
}
