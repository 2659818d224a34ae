#include "updateractions.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>

namespace UpdaterActions {

static QuitHandler &quitHandler()
{
    static QuitHandler handler;
    return handler;
}

void setQuitHandler(QuitHandler handler)
{
    quitHandler() = std::move(handler);
}

void quitApplication(int exitCode)
{
    if (quitHandler())
        quitHandler()(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openWebPage(const QUrl &url)
{
    if (!isWebAddress(url)) {
        qWarning() << "Updater: refusing to open" << url.toString() << "(not a web address)";
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qWarning() << "Updater: the desktop could not open" << url.toString();
        return false;
    }
    return true;
}

bool startInstaller(const QString &filePath, QString *error)
{
    const QFileInfo info(filePath);
    if (!info.isFile()) {
        *error = QCoreApplication::translate("Downloader", "The file does not exist.");
        return false;
    }
    if (info.suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) == 0) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
            return true;
        *error =
            QCoreApplication::translate("Downloader", "The desktop has no program to open it.");
        return false;
    }
    QFile file(info.absoluteFilePath());
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser)) {
        *error = file.errorString();
        return false;
    }
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setWorkingDirectory(info.absolutePath());
    if (!process.startDetached()) {
        *error = process.errorString();
        return false;
    }
    return true;
}

int runPlacedBox(QMessageBox &box, int dx, int dy)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        box.setGeometry(geometry.width() / 2 + dx, geometry.height() / 2 + dy, 300, 100);
    }
    box.raise();
    box.show();
    return box.exec();
}

} // namespace UpdaterActions
