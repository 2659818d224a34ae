#include "releasefolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

ReleaseFolder::ReleaseFolder(const QString &folder, const QString &currentVersion)
    : _folder(folder), _currentVersion(currentVersion)
{}

QStringList ReleaseFolder::platforms()
{
    return {QStringLiteral("linux"), QStringLiteral("windows")};
}

QJsonObject ReleaseFolder::appcast(const QUrl &base)
{
    QJsonObject updates;
    for (const QString &platform : platforms())
        updates.insert(platform, entry(platform, base));
    return QJsonObject{{QStringLiteral("updates"), updates}};
}

QString ReleaseFolder::servedFile(const QString &name) const
{
    if (_folder.isEmpty() || name.isEmpty() || name.startsWith(QLatin1Char('.'))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    const QFileInfo info(QDir(_folder).filePath(name));
    return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
}

QJsonObject ReleaseFolder::entry(const QString &platform, const QUrl &base)
{
    const QJsonObject noUpdate{{QStringLiteral("latest-version"), _currentVersion},
                               {QStringLiteral("download-url"), QString()},
                               {QStringLiteral("open-url"), QString()},
                               {QStringLiteral("changelog"), QString()}};
    if (_folder.isEmpty())
        return noUpdate;
    const QString releasePath = QDir(_folder).filePath(platform + QStringLiteral(".json"));
    QFile file(releasePath);
    if (!file.exists())
        return noUpdate;
    auto unusable = [&](const QString &why) {
        qWarning().noquote() << "Releases:" << releasePath << "is not offered:" << why;
        return noUpdate;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unusable(file.errorString());
    QJsonParseError error;
    const QJsonObject release = QJsonDocument::fromJson(file.read(64 * 1024), &error).object();
    if (error.error != QJsonParseError::NoError)
        return unusable(error.errorString());

    static const QRegularExpression versionPattern(QStringLiteral("^\\d+(\\.\\d+)*$"));
    const QString version = release.value(QStringLiteral("version")).toString();
    if (!versionPattern.match(version).hasMatch())
        return unusable(QStringLiteral("\"version\" must be dot-separated numbers"));
    const QString openUrl = release.value(QStringLiteral("open-url")).toString();
    const QString fileName = release.value(QStringLiteral("file")).toString();
    const QString path = servedFile(fileName);
    if (path.isEmpty() && openUrl.isEmpty())
        return unusable(QStringLiteral("\"file\" must name a file in the folder"));

    QJsonObject result{
        {QStringLiteral("latest-version"), version},
        {QStringLiteral("open-url"), openUrl},
        {QStringLiteral("changelog"), release.value(QStringLiteral("changelog")).toString()},
        {QStringLiteral("download-url"), QString()}};
    if (!path.isEmpty()) {
        const QString hex = sha256(path);
        if (hex.isEmpty())
            return unusable(QStringLiteral("cannot read ") + path);
        result.insert(QStringLiteral("download-url"),
                      base.resolved(QUrl(QStringLiteral("/downloads/")
                                         + QString::fromLatin1(QUrl::toPercentEncoding(fileName))))
                          .toString(QUrl::FullyEncoded));
        result.insert(QStringLiteral("sha256"), hex);
    }
    if (release.value(QStringLiteral("mandatory")).isBool())
        result.insert(QStringLiteral("mandatory-update"),
                      release.value(QStringLiteral("mandatory")).toBool());
    return result;
}

QString ReleaseFolder::sha256(const QString &path)
{
    const QFileInfo info(path);
    Digest &digest = _digests[path];
    if (digest.size == info.size() && digest.modified == info.lastModified())
        return digest.hex;
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        _digests.remove(path);
        return QString();
    }
    digest = {info.size(), info.lastModified(), QString::fromLatin1(hash.result().toHex())};
    return digest.hex;
}
