// A Content-Disposition header as a download's server may send it: whatever name it asks for,
// the name used stays one plain file name inside the download folder.
#include "downloadname.h"
#include "fuzzsupport.h"

static void requireSafe(const QString &name)
{
    FUZZ_REQUIRE(!name.isEmpty());
    FUZZ_REQUIRE(name != QLatin1String(".") && name != QLatin1String(".."));
    FUZZ_REQUIRE(!name.contains(u'/') && !name.contains(u'\\'));
    FUZZ_REQUIRE(name.toUtf8().size() <= DownloadName::MaxBytes);
    for (const QChar c : name)
        FUZZ_REQUIRE(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format);
    FUZZ_REQUIRE(DownloadName::safe(name) == name);
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray header(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = DownloadName::safe(DownloadName::fromContentDisposition(header));
    requireSafe(name);
    const QString numbered = DownloadName::numbered(name, 12);
    FUZZ_REQUIRE(numbered != name && !numbered.contains(u'/'));
    return 0;
}
