/*
 * Answers digest requests from a map of file versions guarded by one mutex. An unknown or changed
 * version is reset and hashed, either at once under the lock or by the single pool thread. The
 * worker stores its result only if that version is still current, and until then callers get
 * Pending.
 */
#include "checksumcache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ChecksumCache::ChecksumCache()
{
    // One file at a time: hashing is bound by the disk, and the server keeps the other core.
    _pool.setMaxThreadCount(1);
}

ChecksumCache::~ChecksumCache()
{
    _stopping = true;
    // Set before waiting, so a running hash sees it at its next read and ends early.
    _pool.waitForDone();
}

ChecksumCache::Entry ChecksumCache::hash(const QString &path, const std::atomic<bool> &stop)
{
    Entry entry;
    entry.status = Status::Failed;
    // A link is never followed: what is hashed is what would be served.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    QFile file;
    // QFile owns the descriptor only once its open succeeds, so a failed open closes the raw
    // descriptor here.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        entry.error = QStringLiteral("cannot open %1").arg(path);
        return entry;
    }
    QCryptographicHash sha(QCryptographicHash::Sha256);
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        // A stop leaves the entry Failed, with no error text.
        if (stop)
            return entry;
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0) {
            entry.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return entry;
        }
        if (n == 0)
            break;
        sha.addData(QByteArrayView(piece.constData(), n));
    }
    entry.status = Status::Ready;
    entry.hex = QString::fromLatin1(sha.result().toHex());
    return entry;
}

ChecksumCache::Result ChecksumCache::digest(const QString &path)
{
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();

    QMutexLocker locker(&_mutex);
    Entry &entry = _entries[path];
    // A size or time mismatch, including the -1 of a new entry, resets the entry and starts one
    // new hash for this version.
    if (entry.size != size || entry.modified != modified) {
        entry = Entry();
        entry.size = size;
        entry.modified = modified;
        if (size <= inlineLimit) {
            Entry done = hash(path, _stopping);
            done.size = size;
            done.modified = modified;
            entry = done;
        } else {
            _pool.start([this, path, size, modified] {
                Entry done = hash(path, _stopping);
                QMutexLocker locker(&_mutex);
                auto it = _entries.find(path);
                // Only for the version it was started for; a newer one has its own run.
                if (it != _entries.end() && it->size == size && it->modified == modified) {
                    done.size = size;
                    done.modified = modified;
                    *it = done;
                }
            });
        }
    }
    // fresh is taken before told is set, so only the first Pending answer is fresh. A worker's
    // stored result starts with told false, so the first Failed answer after it is fresh again.
    Result result{entry.status, entry.hex, entry.error, !entry.told};
    if (entry.status != Status::Ready)
        entry.told = true;
    return result;
}
