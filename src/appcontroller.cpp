/*
 * Builds the application's long-lived services and hands them to QML. The constructor creates the
 * settings store, the hero controller and the desktop watcher, records the primary screen's size,
 * forwards the watcher's compositor and tray signals, and starts one update check.
 * initializeQmlContext must run before the scene is loaded: it publishes this object and the hero
 * controller to the scene and keeps each root window it creates above others. The property setters
 * emit their changed signal only when the value really changes.
 */
#include "appcontroller.h"

#include "herocontroller.h"
#include "platform/x11desktop.h"
#include "updateregistry.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

AppController::AppController(QObject *parent) : QObject(parent)
{
    // The organisation and application names are passed explicitly, so this store does not depend
    // on the application names set further down. Parenting it to this object deletes it along with
    // the controller.
    _appSettings = new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this);
    _heroController = new HeroController(this);

    // With no primary screen the width and height keep their initial values and no changed signal
    // is sent.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        setMainScreenWidth(screen->geometry().width());
        setMainScreenHeight(screen->geometry().height());
    }

    QCoreApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quenwick.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorbulon"));
    setAppVer(QStringLiteral("0.4"));

    _desktop = new X11Desktop(this);
    // Forwarded so that QML bindings on compositorRunning and trayHostRunning re-read them; both
    // getters ask _desktop directly and keep no copy.
    connect(_desktop, &X11Desktop::compositorRunningChanged, this,
            &AppController::compositorRunningChanged);
    connect(_desktop, &X11Desktop::trayHostRunningChanged, this,
            &AppController::trayHostRunningChanged);

    startUpdateCheck();
}

// One check per start, answered later through the event loop; its boxes are modal.
void AppController::startUpdateCheck()
{
    _updateAppcastUrl = QString() + QStringLiteral("/api/updates.json");
    const QString &url = _updateAppcastUrl;
    // The updater is a shared registry instance, not owned here. Its signals are connected before
    // checkForUpdates is called, and every setting below is keyed by the same url, so each handler
    // compares the url to ignore results for other modules.
    m_updater = UpdateRegistry::getInstance();
    connect(m_updater, &UpdateRegistry::checkingFinished, this, &AppController::updateChangelog);
    connect(m_updater, &UpdateRegistry::appcastDownloaded, this, &AppController::displayAppcast);
    connect(m_updater, &UpdateRegistry::downloadFinished, this, &AppController::downloadFinished);
    m_updater->setModuleVersion(url, QStringLiteral("0.4"));
    m_updater->setNotifyOnFinish(url, true);
    m_updater->setNotifyOnUpdate(url, false);
    m_updater->setUseCustomAppcast(url, false);
    m_updater->setDownloaderEnabled(url, true);
    m_updater->setMandatoryUpdate(url, true);
    m_updater->setUseCustomInstallProcedures(url, false);
    m_updater->setPlatformKey(url, QStringLiteral("linux"));
    // The program's own folder is not writable once installed: the user's download folder is.
    m_updater->setDownloadDir(url,
                              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    m_updater->checkForUpdates(url);
}

void AppController::updateChangelog(const QString &url)
{
    if (url == _updateAppcastUrl)
        qDebug().noquote() << "Updater: " + m_updater->getChangelog(url);
}

void AppController::displayAppcast(const QString &url, const QByteArray &reply)
{
    // Raw appcasts are switched off: the updater reads the appcast itself.
    Q_UNUSED(url)
    Q_UNUSED(reply)
}

void AppController::downloadFinished(const QString &url, const QString &filepath)
{
    // The download dialog asks before it starts the installer, starts it once, and ends the
    // program only when the start succeeded.
    if (url == _updateAppcastUrl)
        qInfo().noquote() << "Updater: the update is ready at" << filepath;
}

AppController::~AppController() = default;

void AppController::initializeQmlContext(QQmlApplicationEngine *engine)
{
    // A null engine changes nothing; _engine keeps whatever it held before.
    if (!engine)
        return;
    _engine = engine;
    // The overlay is the scene's root window: keep it above windows raised after it.
    connect(engine, &QQmlApplicationEngine::objectCreated, this, [this](QObject *object) {
        // Only created objects that are QQuickWindows are raised; other roots, and the null object
        // reported when loading fails, cast to null and are skipped.
        if (auto *window = qobject_cast<QQuickWindow *>(object))
            _desktop->keepAbove(window->winId());
    });
    // These names are what the scene's bindings look up, so they have to exist before the engine
    // loads the main scene; Startup::run calls this before load().
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("appController"), this);
    context->setContextProperty(QStringLiteral("heroController"), _heroController);
}

bool AppController::compositorRunning() const
{
    return _desktop->compositorRunning();
}

bool AppController::trayHostRunning() const
{
    return _desktop->trayHostRunning();
}

void AppController::setMainScreenWidth(int value)
{
    // Returning early on an equal value means the signal fires only on real changes, so bindings
    // are not re-evaluated for nothing.
    if (m_mainScreenWidth == value)
        return;
    m_mainScreenWidth = value;
    emit mainScreenWidthChanged();
}

void AppController::setMainScreenHeight(int value)
{
    if (m_mainScreenHeight == value)
        return;
    m_mainScreenHeight = value;
    emit mainScreenHeightChanged();
}

void AppController::setAppVer(const QString &value)
{
    if (m_appVer == value)
        return;
    m_appVer = value;
    emit appVerChanged();
}

void AppController::setQodAuthor(const QString &value)
{
    if (m_qodAuthor == value)
        return;
    m_qodAuthor = value;
    emit qodAuthorChanged();
}

void AppController::setQodText(const QString &value)
{
    if (m_qodText == value)
        return;
    m_qodText = value;
    emit qodTextChanged();
}

void AppController::setJodText(const QString &value)
{
    if (m_jodText == value)
        return;
    m_jodText = value;
    emit jodTextChanged();
}
