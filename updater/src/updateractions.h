#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QMessageBox;
class QWidget;

// What the update classes do to the world outside their windows: end the application, open a
// web page, start the downloaded installer. Ending the application goes through one replaceable
// handler so that tests can watch a mandatory update end the program without ending themselves.
namespace UpdaterActions {

using QuitHandler = std::function<void(int exitCode)>;

// Replaces how the application ends; an empty handler restores QCoreApplication::exit.
void setQuitHandler(QuitHandler handler);
void quitApplication(int exitCode = 0);

// Addresses that arrive over the network are opened or downloaded only when they are plain web
// addresses: a file: or custom-scheme address could start a local program.
bool isWebAddress(const QUrl &url);
// Opens a web page in the desktop's browser; refuses (and logs) anything but http and https.
bool openWebPage(const QUrl &url);

// Starts a downloaded installer once: a Debian package goes to the desktop's opener, any other
// file is made executable and started on its own. On failure `error` says why.
bool startInstaller(const QString &filePath, QString *error);

// The one title of every update window: "<application name> update".
QString windowTitle();
// Gives a window of the update classes that title and a window role naming what it is for
// ("update-offer", "update-download", ...), by which the desktop can tell them apart.
void prepareWindow(QWidget &window, const QString &role);

// Places an update box at (primary screen width / 2 + dx, height / 2 + dy), 300 x 100, keeps it
// above other windows, raises and shows it, and runs it modally; returns the button pressed.
// With `activate` false it is shown without taking the keyboard from the application in use.
int runPlacedBox(QMessageBox &box, int dx, int dy, bool activate = true);
// The same place and stacking for a box that only informs: shown without blocking any other
// window of the application, and deleted once closed.
void showPlacedBox(QMessageBox *box, int dx, int dy, bool activate = true);
} // namespace UpdaterActions
