#include "games/gamecontroller.h"
#include "hero/herocontroller.h"
#include "scenetestsetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTemporaryDir>
#include <QtQuickTest>

// The messages the scene writes, for the tests that check log lines (`testLog`).
class TestLog : public QObject
{
    Q_OBJECT

public:
    static TestLog *instance;

    TestLog() { instance = this; }
    ~TestLog() override
    {
        if (instance == this)
            instance = nullptr;
    }

    // Starts recording afresh. The recorder goes in front of the test library's own handler
    // (installed once the tests run) and passes every message on to it.
    Q_INVOKABLE void clear();
    // How many messages equal `line`.
    Q_INVOKABLE int count(const QString &line) const { return int(_lines.count(line)); }
    Q_INVOKABLE QStringList lines() const { return _lines; }

    void append(const QString &line) { _lines.append(line); }

private:
    QStringList _lines;
};

TestLog *TestLog::instance = nullptr;

namespace {
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (TestLog::instance)
        TestLog::instance->append(message);
    previousHandler(type, context, message);
}
} // namespace

void TestLog::clear()
{
    _lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    if (previous != recordMessage)
        previousHandler = previous;
}

// Gives every test file a real game controller on a settings store of its own, a hero controller
// that does not sample the desktop, and the screen size of the application controller.
class Setup : public QObject, public SceneTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *heroController = new HeroController(HeroController::Sampling::Manual, engine);
        auto *gameController = new GameController(engine);
        auto *appController =
            appControllerStandIn(engine, {{QStringLiteral("jodText"), QString()},
                                          {QStringLiteral("mainScreenWidth"), 1920},
                                          {QStringLiteral("mainScreenHeight"), 1080}});
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("heroController"), heroController);
        context->setContextProperty(QStringLiteral("gameController"), gameController);
        context->setContextProperty(QStringLiteral("appController"), appController);
        auto *log = new TestLog;
        log->setParent(engine);
        context->setContextProperty(QStringLiteral("testLog"), log);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(games, Setup)

#include "tst_games.moc"
