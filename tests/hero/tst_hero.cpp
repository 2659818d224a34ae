#include "herocontroller.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTemporaryDir>
#include <QtQuickTest>

// Gives every test file a real hero controller that does not sample the desktop (the tests raise
// its signals and set its properties themselves) and the two values of the application controller
// that the hero reads.
class Setup : public QObject
{
    Q_OBJECT

public:
    Setup()
    {
        // Hero settings are persisted as they change: keep them away from other tests' stores.
        qputenv("XDG_CONFIG_HOME", _config.path().toLocal8Bit());
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *heroController = new HeroController(HeroController::Sampling::Manual, engine);
        auto *appController = new QQmlPropertyMap(engine);
        appController->insert(QStringLiteral("jodText"), QString());
        appController->insert(QStringLiteral("mainScreenHeight"), 1000);
        engine->rootContext()->setContextProperty(QStringLiteral("heroController"), heroController);
        engine->rootContext()->setContextProperty(QStringLiteral("appController"), appController);
    }

private:
    QTemporaryDir _config;
};

QUICK_TEST_MAIN_WITH_SETUP(hero, Setup)

#include "tst_hero.moc"
