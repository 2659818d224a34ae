#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// The published releases: one small JSON per platform ("linux.json", "windows.json") naming the
// version, the installer file beside it, the changelog and the flags. Read at every request, so
// publishing is copying two files into the folder. A platform without a usable release offers
// `currentVersion`, that is no update.
class ReleaseFolder
{
public:
    ReleaseFolder(const QString &folder, const QString &currentVersion);

    static QStringList platforms();

    // The appcast, with download addresses under `base` + "/downloads/".
    QJsonObject appcast(const QUrl &base);
    // The path of a file the folder serves, or empty: only plain names of regular files.
    QString servedFile(const QString &name) const;

private:
    QJsonObject entry(const QString &platform, const QUrl &base);
    QString sha256(const QString &path);

    QString _folder;
    QString _currentVersion;
    struct Digest
    {
        qint64 size = -1;
        QDateTime modified;
        QString hex;
    };
    QHash<QString, Digest> _digests; // hashed once per file version, not per request
};
