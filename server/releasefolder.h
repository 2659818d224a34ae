#pragma once

#include "checksumcache.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <memory>

class QFile;

// The published releases: one small JSON per platform ("linux.json", "windows.json") naming the
// version, the installer file beside it, the changelog and the flags. Read at every request, so
// publishing is copying two files into the folder. A platform without a usable release offers
// `currentVersion`, that is no update.
class ReleaseFolder
{
public:
    // A release description larger than this is refused.
    static constexpr qint64 maxDescriptionSize = 64 * 1024;

    ReleaseFolder(const QString &folder, const QString &currentVersion);

    static QStringList platforms();

    // The appcast, with download addresses under `base` + "/downloads/". A release whose file is
    // still being hashed is left out until its digest is ready.
    QJsonObject appcast(const QUrl &base);
    // The path of a file the folder serves, or empty: only plain names of regular files that are
    // not links and not the release descriptions.
    QString servedFile(const QString &name) const;
    // That file opened for reading without following a link; null when it is not served.
    std::shared_ptr<QFile> openServed(const QString &name) const;

    // Why a version cannot be offered (empty when it can): the program compares dot-separated
    // numbers, each of which must fit its 64-bit integers.
    static QString versionProblem(const QString &version);

private:
    QJsonObject entry(const QString &platform, const QUrl &base);

    QString _folder;
    QString _currentVersion;
    ChecksumCache _digests;
};
