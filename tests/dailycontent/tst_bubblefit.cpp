/*
 * Prepares the QML engine for the bubble-fit quick test. Before any test file loads, the setup
 * slot puts three objects into the root context: a hero controller with manual sampling, an
 * application controller object whose joke and error texts are empty and whose screen height is
 * 800, and the list of bundled jokes. Each joke comes from the "joke" member of the bundled jokes
 * resource and goes through the same line breaking the joke client applies, so the test fits the
 * text as it would be shown.
 */
#include "content/jodapi.h"
#include "contentserver.h"
#include "hero/herocontroller.h"
#include "scenetestsetup.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTemporaryDir>
#include <QtQuickTest>

// Gives the bubble test the real hero with its controller (not sampling the desktop), a stand-in
// for the application controller and every bundled joke as the joke client breaks it.
class Setup : public QObject, public SceneTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Parented to the engine, so it lives as long as the QML tests.
        auto *heroController = new HeroController(HeroController::Sampling::Manual, engine);
        auto *appController =
            appControllerStandIn(engine, {{QStringLiteral("jodText"), QString()},
                                          {QStringLiteral("contentError"), QString()},
                                          {QStringLiteral("mainScreenHeight"), 800}});
        QString error;
        QStringList jokes;
        const QJsonArray list = ContentServer::readList(QStringLiteral(":/content/jokes.json"),
                                                        {QStringLiteral("joke")}, &error);
        for (const QJsonValue &entry : list)
            jokes.append(
                JODApi::breakLines(entry.toObject().value(QLatin1String("joke")).toString()));
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("heroController"), heroController);
        context->setContextProperty(QStringLiteral("appController"), appController);
        context->setContextProperty(QStringLiteral("bundledJokes"), jokes);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(bubblefit, Setup)

#include "tst_bubblefit.moc"
