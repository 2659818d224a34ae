#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <atomic>

// SHA-256 of the published files, computed on a worker thread and kept per file version (size
// and modification time), so that hashing a large release never holds up a request and a
// file is hashed again only when it changes.
class ChecksumCache
{
public:
    // Files up to this size are hashed on the spot: a few milliseconds at most.
    static constexpr qint64 inlineLimit = 1024 * 1024;

    ChecksumCache();
    ~ChecksumCache(); // stops a hash in progress

    enum class Status { Ready, Pending, Failed };
    struct Result
    {
        Status status = Status::Pending;
        QString hex;        // Ready: the digest in lower-case hex
        QString error;      // Failed: why
        bool fresh = false; // Pending or Failed: the first answer of this kind for this version
    };
    // The digest of `path` as it is now; starts hashing it when unknown.
    Result digest(const QString &path);

private:
    struct Entry
    {
        qint64 size = -1;
        QDateTime modified;
        Status status = Status::Pending;
        QString hex;
        QString error;
        bool told = false;
    };
    static Entry hash(const QString &path, const std::atomic<bool> &stop);

    QMutex _mutex;
    QHash<QString, Entry> _entries;
    QThreadPool _pool;
    std::atomic<bool> _stopping{false};
};
