#include "app/appcontroller.h"

#include "app/autostart.h"
#include "app/overlayshape.h"
#include "app/windowplaces.h"
#include "content/contentconfig.h"
#include "content/jodapi.h"
#include "content/qodapi.h"
#include "contentserver.h"
#include "games/gamecontroller.h"
#include "hero/herocontroller.h"
#include "hero/spriteitem.h"
#include "platform/compositorinput.h"
#include "platform/x11desktop.h"
#include "platform/x11spritesurface.h"
#include "updateregistry.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

AppController::AppController(QObject *parent) : QObject(parent)
{
    _appSettings = new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this);
    _heroController = new HeroController(this);
    _gameController = new GameController(this);
    // The stop-game chord stops a running game.
    connect(_heroController, &HeroController::stopGame, _gameController,
            &GameController::stopGameActivated);
    startCompositorInput();
    startContentServer();
    _qodApi = new QODApi(m_contentBaseUrl, this);
    _jodApi = new JODApi(m_contentBaseUrl, this);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        setMainScreenWidth(screen->geometry().width());
        setMainScreenHeight(screen->geometry().height());
    }

    QCoreApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quenwick.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorbulon"));
    setAppVer(QStringLiteral("0.4"));

    connect(_qodApi, &QODApi::newQOD, this, &AppController::newQOD);
    connect(_qodApi, &QODApi::failed, this, [this](const QString &reason) {
        setContentError(tr("The quote of the day could not be fetched: %1").arg(reason));
    });
    _qodApi->start();
    connect(_jodApi, &JODApi::newJOD, this, &AppController::newJOD);
    connect(_jodApi, &JODApi::failed, this, [this](const QString &reason) {
        setContentError(tr("The joke of the day could not be fetched: %1").arg(reason));
    });
    _jodApi->start();

    _desktop = new X11Desktop(this);
    connect(_desktop, &X11Desktop::compositorRunningChanged, this,
            &AppController::compositorRunningChanged);
    _overlayShape = new OverlayShape(this);
    connect(_desktop, &X11Desktop::compositorRunningChanged, this,
            &AppController::updateShapedMode);
    updateShapedMode();
    connect(_desktop, &X11Desktop::trayHostRunningChanged, this,
            &AppController::trayHostRunningChanged);

    m_hideOverFullScreen =
        _appSettings->value(QStringLiteral("desktop/hideOverFullScreen"), true).toBool();
    connect(_desktop, &X11Desktop::fullScreenActiveChanged, this,
            &AppController::updateSteppedAside);
    connect(_desktop, &X11Desktop::screenSaverActiveChanged, this,
            &AppController::updateSteppedAside);
    updateSteppedAside();

    _windowPlaces = new WindowPlaces(_appSettings);
    m_tellNoUpdate = _appSettings->value(QStringLiteral("updates/tellNoUpdate"), true).toBool();
    startUpdateCheck();
}

// In a Wayland session the pointer and the chords come from the compositor where it tells them:
// XWayland sees the pointer only over X11 windows.
void AppController::startCompositorInput()
{
    if (!CompositorInput::waylandSession())
        return;
    _compositorInput = new CompositorInput(this);
    // XWayland gives the pointer to an X window's whole surface, whatever its input shape.
    _heroController->setKeepOffCursor(true);
    QRect desktop;
    for (QScreen *screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    _compositorInput->start(_heroController, _heroController->desktopCursorSource(), desktop,
                            QCursor::pos());
    // The compositor's source while it reports the pointer, the X11 one until then.
    const auto source = [this] {
        CursorSource *source = _compositorInput->cursorSource();
        _heroController->setCursorSource(source ? source : _heroController->desktopCursorSource());
    };
    source();
    connect(_compositorInput, &CompositorInput::cursorSourceChanged, this, source);
    // Said once per text, in a dialog and the log: what this desktop lacks and how to give it.
    connect(_compositorInput, &CompositorInput::notice, this, [this](const QString &text) {
        m_sessionNotice = text;
        emit sessionNoticeChanged();
    });
    auto chords = [this] {
        _compositorInput->setChords(_heroController->pointerOnOffChord(),
                                    _heroController->stopGameChord());
    };
    chords();
    connect(_heroController, &HeroController::chordsChanged, this, chords);
    connect(_gameController, &GameController::snakeRunningChanged, _compositorInput,
            &CompositorInput::setArrowKeys);
    qInfo().noquote() << "Desktop:" << _compositorInput->summary();
}

QString AppController::desktopKind() const
{
    if (!_compositorInput)
        return QStringLiteral("x11");
    switch (_compositorInput->desktop()) {
    case CompositorInput::Desktop::Plasma:
        return QStringLiteral("plasma");
    case CompositorInput::Desktop::Gnome:
        return QStringLiteral("gnome");
    default:
        return QStringLiteral("wayland");
    }
}

// One check per start, answered later through the event loop; its boxes are modal.
void AppController::startUpdateCheck()
{
    // Fetched over plain HTTP from the embedded server on loopback, or the configured one.
    _updateAppcastUrl = m_contentBaseUrl + QStringLiteral("/api/updates.json");
    const QString &url = _updateAppcastUrl;
    m_updater = UpdateRegistry::getInstance();
    connect(m_updater, &UpdateRegistry::checkingFinished, this, &AppController::updateChangelog);
    connect(m_updater, &UpdateRegistry::appcastDownloaded, this, &AppController::displayAppcast);
    connect(m_updater, &UpdateRegistry::downloadFinished, this, &AppController::downloadFinished);
    m_updater->setModuleVersion(url, QStringLiteral("0.4"));
    // An offer always shows; "you run the latest" only as the user wants it.
    m_updater->setNotifyOnFinish(url, m_tellNoUpdate);
    m_updater->setNotifyOnUpdate(url, true);
    // Started with the session, Zorbulon must not take the keyboard from what the user types
    // into by then.
    m_updater->setBoxesTakeFocus(url, !Autostart::startedBy(QCoreApplication::arguments()));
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

AppController::~AppController()
{
    SpriteItem::setSurfaceFactory({});
    delete _windowPlaces;
}

// With no configured address the application serves its own content on loopback, so the bubble
// speaks on a machine without network.
void AppController::startContentServer()
{
    m_contentBaseUrl = ContentConfig::configuredBaseUrl();
    if (!m_contentBaseUrl.isEmpty())
        return;
    ContentServer::Options options;
    // Only this machine's programs reach it; a few hundred clients leave the desktop program
    // its own file descriptors.
    options.maxConnections = 200;
    _contentServer = new ContentServer(options, this);
    if (_contentServer->start()) {
        m_contentBaseUrl = _contentServer->baseUrl();
        qInfo().noquote() << "Content server embedded at" << m_contentBaseUrl;
    } else {
        qWarning().noquote() << "The embedded content server did not start:"
                             << _contentServer->errorString();
        setContentError(
            tr("The content server did not start: %1").arg(_contentServer->errorString()));
    }
}

void AppController::newQOD(QString a, QString q)
{
    setQodAuthor(a);
    setQodText(q);
    if (q.isEmpty())
        setContentError(tr("The content server sent no quote of the day."));
}

void AppController::newJOD(QString j)
{
    qInfo().noquote() << "Joke of the day:" << QString(j).replace(QLatin1Char('\n'), QString());
    setJodText(j);
    if (j.isEmpty())
        setContentError(tr("The content server sent no joke of the day."));
}

// The first failure is the one worth telling: a server that did not start also fails both
// requests.
void AppController::setContentError(const QString &value)
{
    if (!m_contentError.isEmpty() || value.isEmpty())
        return;
    m_contentError = value;
    emit contentErrorChanged();
}

void AppController::initializeQmlContext(QQmlApplicationEngine *engine)
{
    if (!engine)
        return;
    _engine = engine;
    // On X11 the sprites show in small windows of their own, kept just under the overlay, so
    // that a moving hero repaints nothing in this process.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && _desktop->connected()) {
        SpriteItem::setSurfaceFactory([this]() -> SpriteSurface * {
            X11SpriteSurface *surface = X11SpriteSurface::create();
            // A switch between shaped and composited mode makes a new window.
            if (surface)
                surface->setWindowMade(
                    [this](quintptr window) { _desktop->keepUnderOverlay(window); });
            return surface;
        });
    }
    // The overlay is the scene's root window: keep it above windows raised after it.
    connect(engine, &QQmlApplicationEngine::objectCreated, this, [this](QObject *object) {
        if (auto *window = qobject_cast<QQuickWindow *>(object)) {
            _desktop->keepAbove(window->winId());
            _overlayShape->setWindow(window);
        }
    });
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("appController"), this);
    context->setContextProperty(QStringLiteral("heroController"), _heroController);
    context->setContextProperty(QStringLiteral("gameController"), _gameController);
}

QRectF AppController::screenAt(qreal x, qreal y) const
{
    QScreen *screen = QGuiApplication::screenAt(QPointF(x, y).toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->availableGeometry()) : QRectF();
}

bool AppController::compositorRunning() const
{
    return _desktop->compositorRunning();
}

bool AppController::trayHostRunning() const
{
    return _desktop->trayHostRunning();
}

bool AppController::startWithDesktop() const
{
    return Autostart::isEnabled();
}

void AppController::setStartWithDesktop(bool value)
{
    if (value == Autostart::isEnabled())
        return;
    Autostart::setEnabled(value, QCoreApplication::applicationFilePath());
    // Also after a failure: the box then shows the entry's real state again.
    emit startWithDesktopChanged();
}

void AppController::setHideOverFullScreen(bool value)
{
    if (value == m_hideOverFullScreen)
        return;
    m_hideOverFullScreen = value;
    emit hideOverFullScreenChanged();
    _appSettings->setValue(QStringLiteral("desktop/hideOverFullScreen"), value);
    updateSteppedAside();
}

// Follows the compositor as it comes and goes, without a restart.
void AppController::updateShapedMode()
{
    const bool shaped = QGuiApplication::platformName() == QLatin1String("xcb")
                        && _desktop->connected() && !_desktop->compositorRunning();
    _overlayShape->setEnabled(shaped);
    X11SpriteSurface::setShaped(shaped);
    if (shaped == m_shapedMode)
        return;
    m_shapedMode = shaped;
    if (shaped)
        qInfo() << "Shaped mode: no compositing manager runs; windows show only their opaque "
                   "pixels, fully opaque, and games do not start";
    else
        qInfo() << "Composited mode: a compositing manager runs";
    emit shapedModeChanged();
}

void AppController::setTellNoUpdate(bool value)
{
    if (value == m_tellNoUpdate)
        return;
    m_tellNoUpdate = value;
    emit tellNoUpdateChanged();
    _appSettings->setValue(QStringLiteral("updates/tellNoUpdate"), value);
}

QPoint AppController::windowPlace(const QString &name, int width, int height, int order) const
{
    return _windowPlaces->place(name, QSize(width, height), order);
}

void AppController::storeWindowPlace(const QString &name, int x, int y)
{
    _windowPlaces->store(name, QPoint(x, y));
}

void AppController::updateSteppedAside()
{
    // Under a lock or a running screen saver nobody sees the hero, whatever the user chose for
    // full-screen windows.
    const bool saver = _desktop->screenSaverActive();
    bool fullScreen = m_hideOverFullScreen && _desktop->fullScreenActive();
    // A full-screen window on one monitor of several covers only that one: the hero steps aside
    // while the cursor is there, and the cursor is followed to see it leave.
    bool oneMonitor = false;
    if (fullScreen) {
        const QRect covered = _desktop->fullScreenGeometry();
        QScreen *primary = QGuiApplication::primaryScreen();
        const QRect desktop = primary ? primary->virtualGeometry() : QRect();
        if (covered.isValid() && desktop.isValid() && !covered.contains(desktop)) {
            oneMonitor = true;
            fullScreen = covered.contains(
                QPointF(_heroController->mouseX(), _heroController->mouseY()).toPoint());
        }
    }
    if (oneMonitor != bool(_cursorWatch)) {
        if (oneMonitor)
            _cursorWatch = connect(_heroController, &HeroController::mouseMoved, this,
                                   &AppController::updateSteppedAside);
        else
            disconnect(std::exchange(_cursorWatch, {}));
    }
    const bool aside = saver || fullScreen;
    _heroController->setSamplingEnabled(!aside || (oneMonitor && !saver));
    if (aside == m_steppedAside)
        return;
    m_steppedAside = aside;
    if (aside)
        qInfo() << "Stepping aside:"
                << (saver ? "the screen saver or lock is on" : "a full-screen window is active");
    else
        qInfo() << "Back on the desktop";
    emit steppedAsideChanged();
}

void AppController::setMainScreenWidth(int value)
{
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
