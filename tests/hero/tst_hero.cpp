#include "hero/cursorsource.h"
#include "hero/herocontroller.h"
#include "scenetestsetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTemporaryDir>
#include <QtQuickTest>

// Feeds the controller recorded cursor samples, one call per sample.
class Sampler : public QObject, public CursorSource
{
    Q_OBJECT

public:
    explicit Sampler(HeroController *controller, QObject *parent)
        : QObject(parent), _controller(controller)
    {
        controller->setCursorSource(this);
    }

    Q_INVOKABLE void sample(qreal x, qreal y, bool left, bool right)
    {
        _pos = QPointF(x, y);
        _left = left;
        _right = right;
        _controller->updateMousePos();
    }
    // False: every sample raises its signals, still ones too.
    Q_INVOKABLE void setQuiet(bool quiet) { _controller->setQuietWhenStill(quiet); }

    QPointF position() override { return _pos; }
    bool leftButtonDown() override { return _left; }
    bool rightButtonDown() override { return _right; }

private:
    HeroController *_controller;
    QPointF _pos;
    bool _left = false;
    bool _right = false;
};

// Gives every test file a real hero controller that does not sample the desktop (the tests raise
// its signals and set its properties themselves) and the two values of the application controller
// that the hero reads.
class Setup : public QObject, public SceneTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *heroController = new HeroController(HeroController::Sampling::Manual, engine);
        auto *appController =
            appControllerStandIn(engine, {{QStringLiteral("jodText"), QString()},
                                          {QStringLiteral("mainScreenHeight"), 1000}});
        engine->rootContext()->setContextProperty(QStringLiteral("heroController"), heroController);
        engine->rootContext()->setContextProperty(QStringLiteral("appController"), appController);
        engine->rootContext()->setContextProperty(QStringLiteral("sampler"),
                                                  new Sampler(heroController, engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(hero, Setup)

#include "tst_hero.moc"
