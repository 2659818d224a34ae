#pragma once

#include <QObject>
#include <QString>

class HttpRequestWorker;

// Fetches the quote of the day once and hands over its author and text.
class QODApi : public QObject
{
    Q_OBJECT

public:
    QODApi(const QString &baseUrl, QObject *parent);
    void start();

signals:
    void newQOD(QString author, QString quote);
    // The request failed; the text says why (for the joke manager window).
    void failed(QString reason);

public slots:
    void handleResult(HttpRequestWorker *worker);

private:
    QString _baseUrl;
};
