#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

class QNetworkAccessManager;

// How the variables of a request travel.
enum HttpRequestVarLayout { NOT_SET, ADDRESS, URL_ENCODED, MULTIPART };

struct HttpRequestInputFileElement
{
    QString variable_name;
    QString local_filename;
    QString request_filename; // empty: execute() fills in the local file's name
    QString mime_type;        // empty: no content-type line for the file
};

// One request as its caller describes it. execute() writes the resolved layout, the query string
// and filled-in file names back into it, so an input serves one execution.
class HttpRequestInput
{
public:
    QString url_str;
    QString http_method;
    HttpRequestVarLayout var_layout;
    QMap<QString, QString> vars; // ordered by key, one value per key
    QList<HttpRequestInputFileElement> files;

    HttpRequestInput();
    HttpRequestInput(const QString &v_url_str, const QString &v_http_method);
    void initialize();
    void add_var(const QString &key, const QString &value);
    void add_file(const QString &variable_name, const QString &local_filename,
                  const QString &request_filename, const QString &mime_type);
};

// Sends one request at a time through its own network access manager and reports the reply
// through on_execution_finished. Replies are read up to maxResponseSize and a request that gets
// no answer ends after transferTimeout: a misbehaving server can neither fill the memory nor
// keep a request open for ever.
class HttpRequestWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 maxResponseSize = 1024 * 1024;
    static constexpr int defaultTransferTimeout = 30000; // ms

    QByteArray response;
    QNetworkReply::NetworkError error_type;
    QString error_str;

    explicit HttpRequestWorker(QObject *parent);

    void execute(HttpRequestInput *input, bool auth = false,
                 const QByteArray &bodyContent = QByteArray());
    QString http_attribute_encode(const QString &attribute_name, const QString &input);

    // Milliseconds without any transfer after which a request is given up.
    int transferTimeout() const { return _transferTimeout; }
    void setTransferTimeout(int ms) { _transferTimeout = ms; }

signals:
    void on_execution_finished(HttpRequestWorker *worker);

private slots:
    void on_manager_finished(QNetworkReply *reply);

private:
    void watchSize(QNetworkReply *reply);

    QNetworkAccessManager *manager;
    QRandomGenerator _random;
    int _transferTimeout = defaultTransferTimeout;
};
