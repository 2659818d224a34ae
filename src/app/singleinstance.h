#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One Zorbulon per user and display. The first start holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later start finds the lock taken, asks the
// running instance over the socket to show its settings window and ends. A lock left behind by a
// process that died is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `folder` is the runtime folder (empty: the user's, from XDG_RUNTIME_DIR); `display` names
    // the display this instance serves (see displayFromArguments).
    explicit SingleInstance(const QString &display, const QString &folder = QString(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one instance (or when no lock can be made at all: better a
    // second hero than none). Needs no application object.
    bool acquire();
    // A later start: asks the holder of the lock to show its settings window. False when it did
    // not answer within `timeoutMs` (it may still be starting).
    bool askToShowSettings(int timeoutMs = 3000);
    // The first start, once the application object exists: answers later starts.
    bool listen();

    QString lockPath() const { return _lockPath; }
    QString socketPath() const { return _socketPath; }

    // The display named by a "-display" argument, else DISPLAY, else WAYLAND_DISPLAY.
    static QString displayFromArguments(int argc, char **argv);
    // A file-name-safe key for a display name: ":0" and ":0.0" give "0", "host:1" "host-1".
    static QString displayKey(const QString &display);

signals:
    void showSettingsRequested();

private:
    QString _lockPath;
    QString _socketPath;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer *_server = nullptr;
};
