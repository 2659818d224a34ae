#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// The file a running download is written to. It is always a new file of its own, next to the
// name it will get ("setup.sh.part", or "setup (1).sh.part" when that exists): no file that was
// there before is ever opened, replaced or removed, and completing the download moves it to a
// name that nothing has yet ("setup.sh", else "setup (1).sh", ...).
class PartialFile
{
public:
    PartialFile() = default;
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    // Creates the partial file for `name` in `folder`; on failure `error` says why.
    bool create(const QDir &folder, const QString &name, QString *error);
    // The file is to be called `name` after all: its partial file takes that name's form.
    bool rename(const QString &name, QString *error);
    bool write(const QByteArray &data, QString *error);
    // Removes the partial file (a download that failed or was given up).
    void discard();
    // Moves the partial file to `name` or the first free numbered form of it; the final path,
    // or empty with `error` set.
    QString complete(const QString &name, QString *error);

    QString path() const { return m_file.fileName(); }
    bool exists() const { return !m_file.fileName().isEmpty(); }

private:
    bool openNew(const QString &name, QString *error);

    QDir m_folder;
    QFile m_file;
};
