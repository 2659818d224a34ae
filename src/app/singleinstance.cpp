/*
 * Lets one instance run per display. A lock file and a local socket are named from the runtime
 * folder and the display key. acquire takes the lock without waiting. The holder then calls
 * listen, which replaces any stale socket and emits showSettingsRequested for each "show-settings"
 * line it receives. A later start that fails acquire calls askToShowSettings, which connects to
 * that socket and sends the line. listen must follow a successful acquire, because it removes
 * whatever socket file is there.
 */
#include "app/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <cstring>

namespace {

// What a later start sends: one line, so the protocol can grow.
constexpr char ShowSettingsLine[] = "show-settings\n";

} // namespace

SingleInstance::SingleInstance(const QString &display, const QString &folder, QObject *parent)
    : QObject(parent)
{
    // The folder falls back from the given one to the runtime location and then to the temporary
    // folder.
    QString runtime = folder;
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QString base = runtime + QStringLiteral("/zorbulon-") + displayKey(display);
    _lockPath = base + QStringLiteral(".lock");
    _socketPath = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance()
{
    if (_server)
        _server->close();
}

bool SingleInstance::acquire()
{
    _lock = std::make_unique<QLockFile>(_lockPath);
    // A running instance's lock never goes stale by age; only one whose process is gone does.
    _lock->setStaleLockTime(0);
    if (_lock->tryLock(0))
        return true;
    // LockFailedError means another live process holds the lock. Any other failure, such as an
    // unwritable folder, lets this start run.
    if (_lock->error() == QLockFile::LockFailedError)
        return false;
    std::fprintf(stderr, "Zorbulon cannot make its lock file %s; starting anyway.\n",
                 qPrintable(QDir::toNativeSeparators(_lockPath)));
    return true;
}

bool SingleInstance::askToShowSettings(int timeoutMs)
{
    // The running instance may hold the lock but not yet listen: it is still starting.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(_socketPath);
        // Each wait is at least 1 ms, so a deadline that has just run out still gets one short
        // try.
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(ShowSettingsLine);
            const bool sent =
                socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
            socket.disconnectFromServer();
            return sent;
        }
        if (deadline.hasExpired())
            return false;
        // Connection is retried every 100 ms until the deadline passes.
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    if (_server)
        return _server->isListening();
    _server = new QLocalServer(this);
    // UserAccessOption keeps other users off the socket.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // This process holds the lock, so a socket file left here belongs to a dead instance.
    QLocalServer::removeServer(_socketPath);
    if (!_server->listen(_socketPath)) {
        qWarning().noquote() << "A later start cannot reach this one: listening on" << _socketPath
                             << "failed:" << _server->errorString();
        return false;
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(64);
                    // Only an exact match of the whole line, end included, counts. Longer lines
                    // are cut by readLine and fail to match.
                    if (line == ShowSettingsLine) {
                        qInfo() << "Another start asked for the settings window";
                        emit showSettingsRequested();
                    } else {
                        qWarning() << "Unknown request from another start:" << line.left(40);
                    }
                }
                // A peer that sends no line end is not kept waiting on forever.
                if (socket->bytesAvailable() > 64)
                    socket->abort();
            });
        }
    });
    return true;
}

QString SingleInstance::displayFromArguments(int argc, char **argv)
{
    // i + 1 < argc makes sure the option has a value. Without one, DISPLAY is used, then
    // WAYLAND_DISPLAY.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "-display") || !std::strcmp(argv[i], "--display"))
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    if (qEnvironmentVariableIsSet("DISPLAY"))
        return qEnvironmentVariable("DISPLAY");
    return qEnvironmentVariable("WAYLAND_DISPLAY");
}

// Examples: "localhost:10.0" gives "localhost-10", ":0" and "unix:0" give "0", and "wayland-0" has
// no colon and stays as is.
QString SingleInstance::displayKey(const QString &display)
{
    QString host;
    QString number = display.trimmed();
    const qsizetype colon = number.lastIndexOf(u':');
    if (colon >= 0) {
        host = number.left(colon);
        number = number.mid(colon + 1);
        // The screen does not matter: the overlay covers the whole display.
        const qsizetype dot = number.indexOf(u'.');
        if (dot >= 0)
            number.truncate(dot);
        if (host == QLatin1String("unix"))
            host.clear();
    }
    QString key = host.isEmpty() ? number : host + u'-' + number;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    // Replacing every character outside [A-Za-z0-9_.-] keeps the key usable in a file name.
    key.replace(unsafe, QStringLiteral("_"));
    // An empty display gives "default".
    return key.isEmpty() ? QStringLiteral("default") : key;
}
