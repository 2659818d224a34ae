// The appcast as a server may send it: read for both platforms, its version compared with the
// running one, its download address turned into a file name as the updater does.
#include "appcast.h"
#include "downloadname.h"
#include "fuzzsupport.h"
#include "updater.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *platform : {"linux", "windows"}) {
        Appcast appcast;
        QString why;
        if (!appcast.read(bytes, QString::fromLatin1(platform), &why)) {
            FUZZ_REQUIRE(!why.isEmpty());
            continue;
        }
        const bool newer = Updater::compare(appcast.latestVersion, QStringLiteral("0.4"));
        FUZZ_REQUIRE(!(newer && Updater::compare(QStringLiteral("0.4"), appcast.latestVersion)));
        const QString name = DownloadName::safe(appcast.downloadUrl.split(u'/').last());
        FUZZ_REQUIRE(!name.isEmpty() && !name.contains(u'/'));
        (void)QUrl(appcast.downloadUrl).isValid();
    }
    return 0;
}
