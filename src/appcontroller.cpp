#include "appcontroller.h"

#include "gamecontroller.h"
#include "herocontroller.h"
#include "platform/x11desktop.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>

AppController::AppController(QObject *parent) : QObject(parent)
{
    _appSettings = new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this);
    _heroController = new HeroController(this);
    _gameController = new GameController(this);
    // The stop-game chord stops a running game.
    connect(_heroController, &HeroController::stopGame, _gameController,
            &GameController::stopGameActivated);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        setMainScreenWidth(screen->geometry().width());
        setMainScreenHeight(screen->geometry().height());
    }

    QCoreApplication::setOrganizationName(QStringLiteral("Quenwick"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quenwick.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorbulon"));
    setAppVer(QStringLiteral("0.4"));

    _desktop = new X11Desktop(this);
    connect(_desktop, &X11Desktop::compositorRunningChanged, this,
            &AppController::compositorRunningChanged);
}

AppController::~AppController() = default;

void AppController::initializeQmlContext(QQmlApplicationEngine *engine)
{
    if (!engine)
        return;
    _engine = engine;
    // The overlay is the scene's root window: keep it above windows raised after it.
    connect(engine, &QQmlApplicationEngine::objectCreated, this, [this](QObject *object) {
        if (auto *window = qobject_cast<QQuickWindow *>(object))
            _desktop->keepAbove(window->winId());
    });
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("appController"), this);
    context->setContextProperty(QStringLiteral("heroController"), _heroController);
    context->setContextProperty(QStringLiteral("gameController"), _gameController);
}

bool AppController::compositorRunning() const
{
    return _desktop->compositorRunning();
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
