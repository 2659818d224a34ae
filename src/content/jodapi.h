#pragma once

#include <QObject>
#include <QString>

class HttpRequestWorker;

// Fetches the joke of the day once and hands it over broken into lines for the hero's bubble.
class JODApi : public QObject
{
    Q_OBJECT

public:
    JODApi(const QString &baseUrl, QObject *parent);
    void start();

    // A line feed before the first space that follows more than 20 characters of a line.
    static QString breakLines(const QString &joke);

signals:
    void newJOD(QString joke);
    // The request failed; the text says why (for the joke manager window).
    void failed(QString reason);

public slots:
    void handleResult(HttpRequestWorker *worker);

private:
    QString _baseUrl;
};
