/*
 * Turns a folder of per-platform release descriptions into the appcast object, and decides which
 * of its files may be downloaded. appcast() asks entry() for each platform. entry() reads
 * "<platform>.json" afresh on every call, checks its version with versionProblem(), resolves its
 * "file" through servedFile() and asks the checksum cache for that file's SHA-256; any problem
 * gives the no-update entry. openServed() repeats the servedFile() checks, then opens the file
 * without following links, for the download route.
 */
#include "releasefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReleaseFolder::ReleaseFolder(const QString &folder, const QString &currentVersion)
    : _folder(folder), _currentVersion(currentVersion)
{}

QStringList ReleaseFolder::platforms()
{
    // The appcast keys and the description names "linux.json" and "windows.json" both come from
    // this list, in this order.
    return {QStringLiteral("linux"), QStringLiteral("windows")};
}

QJsonObject ReleaseFolder::appcast(const QUrl &base)
{
    QJsonObject updates;
    for (const QString &platform : platforms())
        updates.insert(platform, entry(platform, base));
    // The result is {"updates": {"linux": {...}, "windows": {...}}}, with an entry for every
    // platform, a no-update one when its release is unusable.
    return QJsonObject{{QStringLiteral("updates"), updates}};
}

QString ReleaseFolder::servedFile(const QString &name) const
{
    // Only plain names pass: no leading dot (so not ".", ".." or hidden files), no separator of
    // either kind and no NUL byte, so the joined path is a direct child of the folder.
    if (_folder.isEmpty() || name.isEmpty() || name.startsWith(QLatin1Char('.'))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(u'\0')))
        return QString();
    // The descriptions are the publisher's, not for download.
    for (const QString &platform : platforms())
        if (name == platform + QStringLiteral(".json"))
            return QString();
    const QFileInfo info(QDir(_folder).filePath(name));
    // A link is refused even when it points at a regular file; a missing or unreadable file gives
    // an empty result too.
    return !info.isSymLink() && info.isFile() && info.isReadable() ? info.absoluteFilePath()
                                                                   : QString();
}

std::shared_ptr<QFile> ReleaseFolder::openServed(const QString &name) const
{
    const QString path = servedFile(name);
    if (path.isEmpty())
        return nullptr;
    // Opened without following a link and checked again once open: a file swapped for a link
    // after the check above is not served either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0)
        return nullptr;
    // Once open() succeeds the QFile owns fd through AutoCloseHandle and closes it with itself.
    auto file = std::make_shared<QFile>(path);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file->open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

QString ReleaseFolder::versionProblem(const QString &version)
{
    // One or more runs of digits joined by single dots: "1" and "1.10.3" pass, "", "1.", "v1" and
    // "1..2" do not.
    static const QRegularExpression versionPattern(QStringLiteral("^\\d+(\\.\\d+)*$"));
    if (!versionPattern.match(version).hasMatch())
        return QStringLiteral("\"version\" must be dot-separated numbers");
    for (const QString &part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        // toLongLong fails past the qint64 range: "9223372036854775807" passes,
        // "9223372036854775808" is refused, quoting at most 40 characters of the part.
        part.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("\"version\" has a number too large to compare: %1")
                .arg(part.left(40));
    }
    return QString();
}

QJsonObject ReleaseFolder::entry(const QString &platform, const QUrl &base)
{
    // The running version with empty addresses, offered whenever the release cannot be.
    const QJsonObject noUpdate{{QStringLiteral("latest-version"), _currentVersion},
                               {QStringLiteral("download-url"), QString()},
                               {QStringLiteral("open-url"), QString()},
                               {QStringLiteral("changelog"), QString()}};
    if (_folder.isEmpty())
        return noUpdate;
    const QString releasePath = QDir(_folder).filePath(platform + QStringLiteral(".json"));
    QFile file(releasePath);
    // A missing description returns silently; each later problem is logged with its reason through
    // unusable().
    if (!file.exists())
        return noUpdate;
    auto unusable = [&](const QString &why) {
        qWarning().noquote() << "Releases:" << releasePath << "is not offered:" << why;
        return noUpdate;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unusable(file.errorString());
    // The read below also stops at the limit, so a file that grows after this check is not read
    // past 64 KiB.
    if (file.size() > maxDescriptionSize)
        return unusable(QStringLiteral("it is larger than %1 KiB").arg(maxDescriptionSize / 1024));
    QJsonParseError error;
    // A valid document whose top level is not an object yields an empty object, which then fails
    // the version check rather than this one.
    const QJsonObject release =
        QJsonDocument::fromJson(file.read(maxDescriptionSize), &error).object();
    if (error.error != QJsonParseError::NoError)
        return unusable(error.errorString());

    const QString version = release.value(QStringLiteral("version")).toString();
    const QString versionError = versionProblem(version);
    if (!versionError.isEmpty())
        return unusable(versionError);
    const QString openUrl = release.value(QStringLiteral("open-url")).toString();
    const QString fileName = release.value(QStringLiteral("file")).toString();
    const QString path = servedFile(fileName);
    // A release needs a served file or an "open-url"; with only the URL it is offered without a
    // download address or checksum.
    if (path.isEmpty() && openUrl.isEmpty())
        return unusable(QStringLiteral("\"file\" must name a regular file in the folder (not a "
                                       "link, not a release description)"));

    QJsonObject result{
        {QStringLiteral("latest-version"), version},
        {QStringLiteral("open-url"), openUrl},
        {QStringLiteral("changelog"), release.value(QStringLiteral("changelog")).toString()},
        {QStringLiteral("download-url"), QString()}};
    if (!path.isEmpty()) {
        const ChecksumCache::Result digest = _digests.digest(path);
        if (digest.status == ChecksumCache::Status::Failed)
            return unusable(digest.error);
        // While the hash is pending the platform offers no update; the notice is logged only when
        // digest.fresh is set.
        if (digest.status == ChecksumCache::Status::Pending) {
            if (digest.fresh)
                qInfo().noquote() << "Releases:" << releasePath << "is offered once the SHA-256 of"
                                  << path << "is ready";
            return noUpdate;
        }
        // Under the base's own path, so that a server published below a path prefix works.
        result.insert(QStringLiteral("download-url"),
                      base.toString(QUrl::StripTrailingSlash | QUrl::FullyEncoded)
                          + QStringLiteral("/downloads/")
                          + QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
        result.insert(QStringLiteral("sha256"), digest.hex);
    }
    // Only a JSON boolean sets "mandatory-update"; a string such as "true" leaves the key out.
    if (release.value(QStringLiteral("mandatory")).isBool())
        result.insert(QStringLiteral("mandatory-update"),
                      release.value(QStringLiteral("mandatory")).toBool());
    return result;
}
