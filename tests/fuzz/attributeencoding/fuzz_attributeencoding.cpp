// The attribute encoding of a multipart upload's names: whatever the text, the header value it
// makes reads back as that very text (through the Content-Disposition reader the updater uses).
#include "content/httprequestworker.h"
#include "downloadname.h"
#include "fuzzsupport.h"

static HttpRequestWorker *worker = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    worker = new HttpRequestWorker(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString value = worker->http_attribute_encode(QStringLiteral("filename"), text);
    // One header line: nothing in it may end the line or the header.
    for (const QChar c : value)
        FUZZ_REQUIRE(c.unicode() >= 32 && c.unicode() < 127);
    FUZZ_REQUIRE(DownloadName::fromContentDisposition("form-data; " + value.toLatin1()) == text);
    return 0;
}
