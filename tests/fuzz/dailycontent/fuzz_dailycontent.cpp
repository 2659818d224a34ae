// The content server's reply to the joke and quote requests, as the clients read it: any body
// gives a joke broken into bubble lines (or none), never a crash or a lost character.
#include "content/dailycontent.h"
#include "content/httprequestworker.h"
#include "content/jodapi.h"
#include "fuzzsupport.h"

#include <QJsonObject>

static HttpRequestWorker *worker = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    worker = new HttpRequestWorker(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    worker->error_type = QNetworkReply::NoError;
    worker->response = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonObject reply;
    QString error;
    FUZZ_REQUIRE(DailyContent::readReply(worker, &reply, &error));
    const QString joke = reply.value(QLatin1String("joke")).toString();
    const QString lines = JODApi::breakLines(joke);
    // Line breaks are added before spaces; nothing else changes.
    FUZZ_REQUIRE(QString(lines).remove(u'\n') == QString(joke).remove(u'\n'));
    (void)reply.value(QLatin1String("author")).toString();
    (void)reply.value(QLatin1String("quote")).toString();
    return 0;
}
