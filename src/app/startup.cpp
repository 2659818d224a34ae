#include "app/startup.h"

#include "app/appcontroller.h"
#include "app/autostart.h"
#include "app/singleinstance.h"
#include "common/logmodule.h"
#include "common/quitsignals.h"
#include "hero/spriteitem.h"
#include "platform/compositorinput.h"
#include "platform/x11display.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>

namespace Startup {

int run(int argc, char **argv, const QUrl &mainScene, QSGRendererInterface::GraphicsApi graphicsApi)
{
    // A session ending while Zorbulon starts up still ends it in order.
    QuitSignals::install();

    // Before the log: a second start (a double click on the launcher) leaves no log file behind.
    SingleInstance instance(SingleInstance::displayFromArguments(argc, argv));
    if (!instance.acquire()) {
        // A session that starts Zorbulon while it already runs (started by hand during the
        // login) opens no window; a double click on the launcher does.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (!Autostart::startedBy(arguments))
            instance.askToShowSettings();
        std::fprintf(stderr, "Zorbulon is already running\n");
        return 0;
    }

    LogModule::initialize(LogModule::defaultModuleName());

    // The overlay, the hero's window and its input shape, and the dialogs all need an X server
    // (override-redirect and shaped 32-bit windows, kept above native ones); in a Wayland
    // session XWayland serves, on purpose.
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (CompositorInput::waylandSession() && !platformChosen) {
        if (!qEnvironmentVariableIsSet("DISPLAY")) {
            std::fprintf(stderr, "Zorbulon draws through XWayland, which this Wayland session "
                                 "does not offer (DISPLAY is not set). Start the session with "
                                 "XWayland, or install it (Debian: xwayland).\n");
            return 1;
        }
        qInfo("Wayland session: drawing through XWayland (Qt platform xcb on DISPLAY %s); the "
              "pointer and the chords come from the compositor where it tells them",
              qgetenv("DISPLAY").constData());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsSet("DISPLAY") && !platformChosen) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "Zorbulon needs a graphical desktop: neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set.\n");
        return 1;
    }
    // Qt would abort with its reason in the log alone.
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty() && qgetenv("QT_QPA_PLATFORM").startsWith("xcb")
        && !X11Display::answers(display)) {
        std::fprintf(stderr, "Zorbulon cannot open the X display %s\n", display.constData());
        return 1;
    }

    // The default is measured (bench/scenegraph): the software scene graph repaints only the
    // sprite's dirty rectangle and costs a fraction of OpenGL on llvmpipe for this overlay.
    QQuickWindow::setGraphicsApi(graphicsApi);

    QApplication app(argc, argv);
    // The overlay lives on when its dialogs or the fallback menu window are closed.
    QApplication::setQuitOnLastWindowClosed(false);
    qml_register_types_Zorbulon();
    auto *engine = new QQmlApplicationEngine;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));
    QApplication::setApplicationVersion(QStringLiteral("0.4"));
    QApplication::setApplicationName(QStringLiteral("Zorbulon"));

    // Lives until the process ends, like the controllers it owns.
    auto *appController = new AppController(nullptr);
    appController->initializeQmlContext(engine);
    instance.listen();
    QObject::connect(&instance, &SingleInstance::showSettingsRequested, appController,
                     &AppController::showSettingsRequested);

    QObject::connect(
        engine, &QQmlApplicationEngine::objectCreated, &app,
        [mainScene](QObject *object, const QUrl &url) {
            if (!object && url == mainScene)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    engine->load(mainScene);

    // Watched from here on, so that a signal caught during start-up is read by the event loop
    // itself (quit() outside it would be lost).
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [](int signalNumber) {
        qInfo() << "Ending on signal" << signalNumber;
        QCoreApplication::quit();
    });

    const int code = app.exec();
    delete engine;
    return code;
}

} // namespace Startup
