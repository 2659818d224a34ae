/*
 * Holds the actions shared by the update check: ending the application through a replaceable
 * handler, opening web addresses, starting a downloaded installer, and titling, placing and
 * showing message boxes. placeBox positions a box relative to the primary screen's centre.
 * runPlacedBox then waits for the answer, while showPlacedBox returns at once and leaves the box
 * to delete itself.
 */
#include "updateractions.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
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
    // Without a handler, the running event loop is told to exit with the code.
    if (quitHandler())
        quitHandler()(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Example: a file: address fails on its empty host and scheme, while an upper-case HTTPS
    // address passes because the scheme is compared in lower case.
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

// `text` as one word of a shell command line.
static QString shellWord(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=@%,-]+$"));
    // Example: it's becomes 'it'\''s': the quote closes, an escaped quote follows, and quoting
    // reopens. A plain path such as /tmp/a.deb stays as it is.
    if (plain.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
           + QLatin1Char('\'');
}

bool startInstaller(const QString &filePath, QString *error)
{
    const QFileInfo info(filePath);
    if (!info.isFile()) {
        *error = QCoreApplication::translate("Downloader", "The file does not exist.");
        return false;
    }
    // A .deb goes to the desktop's handler for it; if none opens it, the message gives the apt-get
    // line with the path quoted for a shell.
    if (info.suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) == 0) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
            return true;
        *error = QCoreApplication::translate(
                     "Downloader",
                     "No program on this desktop opens Debian packages. To install the update, "
                     "run in a terminal:\n\nsudo apt-get install %1")
                     .arg(shellWord(info.absoluteFilePath()));
        return false;
    }
    QFile file(info.absoluteFilePath());
    // Any other file is made executable for its owner and started detached in its own folder, so
    // it outlives this process.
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

QString windowTitle()
{
    return QCoreApplication::translate("Updater", "%1 update")
        .arg(QCoreApplication::applicationName());
}

void prepareWindow(QWidget &window, const QString &role)
{
    window.setWindowTitle(windowTitle());
    window.setWindowRole(role);
}

static void placeBox(QMessageBox &box, int dx, int dy, bool activate)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // On X11 the window manager then leaves the keyboard where it is; a click still activates it.
    box.setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        // Example: on a 1920 by 1080 screen with dx -200 and dy -300, the box starts at (760,
        // 240), 300 by 100.
        box.setGeometry(geometry.width() / 2 + dx, geometry.height() / 2 + dy, 300, 100);
    }
    box.raise();
}

int runPlacedBox(QMessageBox &box, int dx, int dy, bool activate)
{
    placeBox(box, dx, dy, activate);
    if (activate) {
        box.show();
        return box.exec();
    }
    // A modal window is given the keyboard whatever it asks: this one waits for its answer
    // without being modal.
    box.setWindowModality(Qt::NonModal);
    // The local loop keeps events flowing and ends when the box closes by any button; result()
    // then holds that button.
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec(QEventLoop::DialogExec);
    return box.result();
}

void showPlacedBox(QMessageBox *box, int dx, int dy, bool activate)
{
    box->setWindowModality(Qt::NonModal);
    // Deletion follows closing, so a caller that keeps the box needs a QPointer, as Updater does.
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    placeBox(*box, dx, dy, activate);
    box->show();
}

} // namespace UpdaterActions
