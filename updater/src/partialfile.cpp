#include "partialfile.h"

#include "downloadname.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static const QString PARTIAL_DOWN = QStringLiteral(".part");
// Enough numbered names for any download folder; beyond it something else is wrong.
static constexpr int MaxNumbered = 1000;

static bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Moves `from` to `to` only when `to` does not exist, in one step: a file that appears there
// meanwhile is not replaced. Returns 0 or the errno.
static int moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that flag: a hard link refuses an existing target just as well.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

bool PartialFile::create(const QDir &folder, const QString &name, QString *error)
{
    discard();
    m_folder = folder;
    return openNew(name, error);
}

bool PartialFile::openNew(const QString &name, QString *error)
{
    for (int n = 0; n < MaxNumbered; ++n) {
        m_file.setFileName(m_folder.filePath(DownloadName::numbered(name, n) + PARTIAL_DOWN));
        // NewOnly: created here and now, never an existing file or a link's target.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!taken(m_file.fileName()))
            break;
    }
    *error = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
    m_file.setFileName(QString());
    return false;
}

bool PartialFile::rename(const QString &name, QString *error)
{
    // The headers that rename a download come before its body. Should bytes be here already,
    // the file keeps its name: the final name is chosen only at the end.
    if (!exists() || m_file.size() > 0)
        return true;
    const QString old = m_file.fileName();
    m_file.close();
    const bool opened = openNew(name, error);
    QFile::remove(old);
    return opened;
}

bool PartialFile::write(const QByteArray &data, QString *error)
{
    if (m_file.write(data) == data.size() && m_file.flush())
        return true;
    *error = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
    return false;
}

void PartialFile::discard()
{
    if (!exists())
        return;
    m_file.close();
    QFile::remove(m_file.fileName());
    m_file.setFileName(QString());
}

QString PartialFile::complete(const QString &name, QString *error)
{
    m_file.close();
    for (int n = 0; n < MaxNumbered; ++n) {
        const QString target = m_folder.filePath(DownloadName::numbered(name, n));
        const int failure = moveWithoutReplacing(m_file.fileName(), target);
        if (failure == 0) {
            m_file.setFileName(QString());
            return target;
        }
        if (failure != EEXIST) {
            *error = QStringLiteral("%1: %2").arg(target,
                                                  QString::fromLocal8Bit(std::strerror(failure)));
            return QString();
        }
    }
    *error = QStringLiteral("%1: too many files of that name").arg(name);
    return QString();
}
