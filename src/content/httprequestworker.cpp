/*
 * HttpRequestInput collects the URL, method, variables and files of a request.
 * HttpRequestWorker::execute settles how the variables travel (query string, form body or
 * multipart body), sets the headers, time-out and proxy, and sends the request through the
 * worker's own network access manager. watchSize aborts any reply that grows past maxResponseSize.
 * on_manager_finished turns the reply into either response or error_type and error_str, then emits
 * on_execution_finished. These three result fields are reset by each execute, so they always
 * describe the latest request only.
 */
#include "content/httprequestworker.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// Any fixed credential of the form "Basic " + 88 Base64 characters will do: no request of this
// application sets `auth`.
const QByteArray basicCredential =
    "Basic "
    "Wm9yYnVsb24gZGFpbHktY29udGVudCBjbGllbnQ7IGEgZml4ZWQgY3JlZGVudGlhbCB0aGF0IG5vIHNlcnZlciBj";

// Marks a reply this worker aborted because its body grew beyond maxResponseSize.
const char tooLargeProperty[] = "zorbulonTooLarge";

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || QHostAddress(host).isLoopback();
}

} // namespace

HttpRequestInput::HttpRequestInput()
{
    initialize();
}

HttpRequestInput::HttpRequestInput(const QString &v_url_str, const QString &v_http_method)
{
    initialize();
    url_str = v_url_str;
    http_method = v_http_method;
}

void HttpRequestInput::initialize()
{
    // Resets only the layout, URL and method; vars and files are left as they were.
    var_layout = NOT_SET;
    url_str.clear();
    http_method = QStringLiteral("GET");
}

void HttpRequestInput::add_var(const QString &key, const QString &value)
{
    // A repeated key replaces the earlier value.
    vars[key] = value;
}

void HttpRequestInput::add_file(const QString &variable_name, const QString &local_filename,
                                const QString &request_filename, const QString &mime_type)
{
    files.append({variable_name, local_filename, request_filename, mime_type});
}

HttpRequestWorker::HttpRequestWorker(QObject *parent)
    : QObject(parent), error_type(QNetworkReply::NoError),
      _random(quint32(QDateTime::currentMSecsSinceEpoch()))
{
    manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this,
            &HttpRequestWorker::on_manager_finished);
}

// Example: "a\"b" gives name="a\"b". "x/y" needs the extended form, giving name="xy";
// name*=utf-8''x%2Fy. "é" (bytes C3 A9) leaves nothing plain, giving name=""; name*=utf-8''%C3%A9.
QString HttpRequestWorker::http_attribute_encode(const QString &attribute_name,
                                                 const QString &input)
{
    const QByteArray bytes = input.toUtf8();
    QString plain;
    bool extended = false;
    for (const char byte : bytes) {
        // Signed on purpose: every byte from 128 up reads as negative, so below 32 and left out.
        // Spelled out because plain char is unsigned on some Linux processors.
        const auto c = static_cast<signed char>(byte);
        if (c == '\\' || c == '/' || c == 0 || c < 32 || c == 127) {
            extended = true;
        } else if (c == '"') {
            plain += QLatin1String("\\\"");
        } else {
            plain += QChar(c);
        }
    }
    // An empty plain value, from empty input or from input made only of left-out bytes, also takes
    // the extended form; empty input gives name=""; name*=utf-8''.
    if (plain.isEmpty())
        extended = true;
    if (!extended)
        return QStringLiteral("%1=\"%2\"").arg(attribute_name, plain);

    QString encoded;
    for (const char byte : bytes) {
        const auto u = static_cast<unsigned char>(byte);
        // Only ASCII letters and digits stay as they are. Every other byte becomes % plus two
        // uppercase hex digits; a space, for example, becomes %20.
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            encoded += QChar(u);
        else
            encoded +=
                QLatin1Char('%') + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("%1=\"%2\"; %1*=utf-8''%3").arg(attribute_name, plain, encoded);
}

void HttpRequestWorker::execute(HttpRequestInput *input, bool auth, const QByteArray &bodyContent)
{
    // Clears the last request's results, so a reused worker never reports an earlier reply.
    response.clear();
    error_type = QNetworkReply::NoError;
    error_str.clear();
    QByteArray request_content;
    QString boundary;

    // Files force MULTIPART over any layout the caller chose. Without files, a layout the caller
    // set is kept; NOT_SET becomes ADDRESS for GET and HEAD and URL_ENCODED for every other
    // method.
    if (!input->files.isEmpty()) {
        input->var_layout = MULTIPART;
    } else if (input->var_layout == NOT_SET) {
        input->var_layout = input->http_method == QLatin1String("GET")
                                    || input->http_method == QLatin1String("HEAD")
                                ? ADDRESS
                                : URL_ENCODED;
    }

    if (input->var_layout == ADDRESS || input->var_layout == URL_ENCODED) {
        if (!input->vars.isEmpty()) {
            bool first = true;
            // Variables come out in key order because vars is a QMap, with keys and values
            // percent-encoded: {"b": "x y", "a": "1"} gives "a=1&b=x%20y".
            for (auto it = input->vars.cbegin(); it != input->vars.cend(); ++it) {
                if (!first)
                    request_content.append('&');
                first = false;
                request_content.append(QUrl::toPercentEncoding(it.key()));
                request_content.append('=');
                request_content.append(QUrl::toPercentEncoding(it.value()));
            }
            if (input->var_layout == ADDRESS) {
                input->url_str += QLatin1Char('?') + QString::fromLatin1(request_content);
                request_content.clear();
            }
        }
    } else {
        // Built from the time and a random number so that it is unlikely to occur inside a part's
        // contents.
        boundary = QStringLiteral("__-----------------------%1%2")
                       .arg(QDateTime::currentMSecsSinceEpoch())
                       .arg(_random.generate());
        const QByteArray delimiter = "--" + boundary.toLatin1();
        const QByteArray crlf = "\r\n";

        for (auto it = input->vars.cbegin(); it != input->vars.cend(); ++it) {
            request_content += delimiter + crlf;
            request_content += "Content-Disposition: form-data; "
                               + http_attribute_encode(QStringLiteral("name"), it.key()).toUtf8();
            request_content += crlf + "Content-Type: text/plain" + crlf + crlf;
            request_content += it.value().toUtf8() + crlf;
        }

        for (HttpRequestInputFileElement &file : input->files) {
            // A file entry with no local name or no variable name, or whose file is missing, not a
            // regular file, unreadable or fails to open, is skipped without any error being
            // reported.
            if (file.local_filename.isEmpty() || file.variable_name.isEmpty())
                continue;
            const QFileInfo info(file.local_filename);
            if (!info.exists() || !info.isFile() || !info.isReadable())
                continue;
            QFile data(file.local_filename);
            if (!data.open(QIODevice::ReadOnly))
                continue;
            // The filled-in name is written back into the input's file entry.
            if (file.request_filename.isEmpty()) {
                file.request_filename = info.fileName();
                if (file.request_filename.isEmpty())
                    file.request_filename = QStringLiteral("file");
            }
            request_content += delimiter + crlf;
            request_content +=
                QStringLiteral("Content-Disposition: form-data; %1; %2")
                    .arg(http_attribute_encode(QStringLiteral("name"), file.variable_name),
                         http_attribute_encode(QStringLiteral("filename"), file.request_filename))
                    .toUtf8();
            request_content += crlf;
            if (!file.mime_type.isEmpty())
                request_content += "Content-Type: " + file.mime_type.toUtf8() + crlf;
            request_content += "Content-Transfer-Encoding: binary" + crlf + crlf;
            request_content += data.readAll() + crlf;
            data.close();
        }
        // The closing delimiter is "--" + boundary + "--", with no CRLF after it.
        request_content += delimiter + "--";
    }

    const QUrl url(input->url_str, QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Agent name goes here");
    request.setRawHeader("Access-Control-Allow-Origin", "*");
    if (auth) {
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Authorization", basicCredential);
    }
    if (input->var_layout == URL_ENCODED) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
    } else if (input->var_layout == MULTIPART) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("multipart/form-data; boundary=") + boundary.toLatin1());
    }
    // If nothing is transferred for this many milliseconds, Qt aborts the reply with
    // OperationCanceledError, which on_manager_finished reports as TimeoutError.
    request.setTransferTimeout(_transferTimeout);
    // Our own embedded server is on this machine: a proxy from the environment must not take
    // its requests elsewhere.
    manager->setProxy(isLoopback(url) ? QNetworkProxy(QNetworkProxy::NoProxy)
                                      : QNetworkProxy(QNetworkProxy::DefaultProxy));

    QNetworkReply *reply = nullptr;
    const QString &method = input->http_method;
    // Only POST gets bodyContent appended to the encoded variables. PUT sends the variables alone,
    // and GET, HEAD and DELETE send no body.
    if (method == QLatin1String("GET")) {
        reply = manager->get(request);
    } else if (method == QLatin1String("POST")) {
        request_content.append(bodyContent);
        reply = manager->post(request, request_content);
    } else if (method == QLatin1String("PUT")) {
        reply = manager->put(request, request_content);
    } else if (method == QLatin1String("HEAD")) {
        reply = manager->head(request);
    } else if (method == QLatin1String("DELETE")) {
        reply = manager->deleteResource(request);
    } else {
        // Any other verb goes out as a custom request, with the body uploaded from a buffer.
        auto *buffer = new QBuffer;
        buffer->setData(request_content);
        buffer->open(QIODevice::ReadOnly);
        reply = manager->sendCustomRequest(request, method.toLatin1(), buffer);
        // The upload device lives exactly as long as its reply.
        buffer->setParent(reply);
    }
    watchSize(reply);
}

void HttpRequestWorker::watchSize(QNetworkReply *reply)
{
    // Aborts once when the bytes received or the announced total pass 1048576. total is -1 when
    // unknown, so then only received counts. The property blocks repeated aborts and lets
    // on_manager_finished tell this abort apart from a time-out.
    auto check = [reply](qint64 received, qint64 total) {
        if ((received > maxResponseSize || total > maxResponseSize)
            && !reply->property(tooLargeProperty).toBool()) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    };
    // With the reply as the context object, these connections end when the reply is deleted.
    connect(reply, &QNetworkReply::downloadProgress, reply, check);
    // The Content-Length header arrives before the body, so a reply announced as too large is
    // aborted before any of its body is read.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(0, length.toLongLong());
    });
}

void HttpRequestWorker::on_manager_finished(QNetworkReply *reply)
{
    error_type = reply->error();
    // Checked first because this worker's own abort also ends the reply with
    // OperationCanceledError.
    if (reply->property(tooLargeProperty).toBool()) {
        error_type = QNetworkReply::UnknownContentError;
        error_str = QStringLiteral("The reply is larger than %1 bytes; it was not read.")
                        .arg(maxResponseSize);
    } else if (error_type == QNetworkReply::OperationCanceledError) {
        // Nothing else aborts a reply of this worker: the transfer time-out ended it.
        error_type = QNetworkReply::TimeoutError;
        // With the default of 30000 ms this reads "within 30 s". The query, which carries the
        // request's variables, is left out of the URL shown.
        error_str = QStringLiteral("No answer from %1 within %2 s.")
                        .arg(reply->url().toDisplayString(QUrl::RemoveQuery))
                        .arg(_transferTimeout / 1000.0);
    } else if (error_type != QNetworkReply::NoError) {
        error_str = reply->errorString();
    } else {
        // The body is read only on success; after any error response stays empty, as execute()
        // left it.
        response = reply->readAll();
    }
    // The reply is deleted only after control returns to the event loop, because the manager is
    // still delivering it. The signal is emitted only after all three result fields are set, so
    // its receivers can read them from the worker.
    reply->deleteLater();
    emit on_execution_finished(this);
}
