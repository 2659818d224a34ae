// A release description as a publisher may get it wrong: whatever "linux.json" holds, the
// appcast made of it is one the program reads, and its download address stays in the folder.
#include "appcast.h"
#include "fuzzsupport.h"
#include "releasefolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

// Fuzzes building an appcast from a release folder. Initialisation makes one temporary folder
// holding a small installer script, and each input overwrites linux.json there before a
// ReleaseFolder for version 0.4 builds the appcast for a loopback base. The appcast, serialised to
// JSON, must read for both platforms; when it names a download, the address must lie under
// /downloads/ of that base, decode to a single name the folder serves, and come with a
// 64-character SHA-256.
static QTemporaryDir *folder = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    folder = new QTemporaryDir;
    QFile installer(folder->filePath(QStringLiteral("zorbulon-0.5.sh")));
    if (!installer.open(QIODevice::WriteOnly) || installer.write("#!/bin/sh\n") != 10)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile description(folder->filePath(QStringLiteral("linux.json")));
        if (!description.open(QIODevice::WriteOnly))
            std::abort();
        description.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ReleaseFolder releases(folder->path(), QStringLiteral("0.4"));
    const QString base = QStringLiteral("http://127.0.0.1:8080");
    const QByteArray appcast = QJsonDocument(releases.appcast(QUrl(base))).toJson();
    for (const char *platform : {"linux", "windows"}) {
        Appcast read;
        QString why;
        FUZZ_REQUIRE(read.read(appcast, QString::fromLatin1(platform), &why));
        if (read.downloadUrl.isEmpty())
            continue;
        const QString prefix = base + QStringLiteral("/downloads/");
        FUZZ_REQUIRE(read.downloadUrl.startsWith(prefix));
        const QString name =
            QUrl::fromPercentEncoding(read.downloadUrl.mid(prefix.size()).toUtf8());
        FUZZ_REQUIRE(!name.contains(u'/') && !releases.servedFile(name).isEmpty());
        FUZZ_REQUIRE(read.sha256.size() == 64);
    }
    return 0;
}
