// The hero's own share of a moving cursor: the real hero controller samples a cursor that goes
// round a circle 50 times a second, and the real hero scene reacts (glide, turns, pictures,
// timers), with its sprite on a surface that draws nothing. Prints the process's CPU share and
// the CPU time per sample, so that changes to the scene's per-sample work can be compared
// without the noise of an X server and a compositor.
#include "hero/cursorsource.h"
#include "hero/herocontroller.h"
#include "hero/spriteitem.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

struct CircleSource : CursorSource
{
    int step = 0;
    bool moving = true;
    QPointF position() override
    {
        if (moving)
            ++step;
        const double angle = 2 * M_PI * step / 150;
        return QPointF(std::round(640 + 300 * std::cos(angle)),
                       std::round(400 + 250 * std::sin(angle)));
    }
    bool leftButtonDown() override { return false; }
    bool rightButtonDown() override { return false; }
};

struct NoSurface : SpriteSurface
{
    int addFrame(int id, const QImage &) override { return id ? id : ++frames; }
    void removeFrames(int) override {}
    void show(int, int, QPointF, qreal, qreal) override {}
    void hide() override {}
    int frames = 0;
};

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double systemSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

const char *scene = R"(
import QtQuick
import QtQuick.Window
import "qrc:/qml/Components"
Window {
    width: 1280; height: 800; visible: true; color: "transparent"
    Hero {
        greet: false
        quoteImg: "qrc:/res/zorbulon/quote.gif"
        boredImg: "qrc:/res/zorbulon/bored.gif"
        leftMouseImg: "qrc:/res/zorbulon/leftmousedown.gif"
        rightMouseImg: "qrc:/res/zorbulon/rightmousedown.gif"
        leftMouseDrag: "qrc:/res/zorbulon/leftmousedrag.gif"
        movingLeftImg: "qrc:/res/zorbulon/moving-left.gif"
        movingRightImg: "qrc:/res/zorbulon/moving-right.gif"
        leftWithLeg: "qrc:/res/zorbulon/left-leg.gif"
        rightWithLeg: "qrc:/res/zorbulon/right-leg.gif"
        goingUpImg: "qrc:/res/zorbulon/up.gif"
        goingDownImg: "qrc:/res/zorbulon/down.gif"
        upLeftArmImg: "qrc:/res/zorbulon/up-left-arm.gif"
        upRightArmImg: "qrc:/res/zorbulon/up-right-arm.gif"
        gameStartImg: "qrc:/res/zorbulon/gamestart.png"
        gameOverImg: "qrc:/res/zorbulon/gameover.png"
    }
}
)";

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? atoi(argv[1]) : 10;
    qml_register_types_Zorbulon();
    SpriteItem::setSurfaceFactory([] { return new NoSurface; });

    CircleSource source;
    HeroController controller(HeroController::Sampling::Timed);
    controller.setCursorSource(&source);
    QQmlApplicationEngine engine;
    auto *appController = new QQmlPropertyMap(&engine);
    appController->insert(QStringLiteral("jodText"), QString());
    appController->insert(QStringLiteral("mainScreenHeight"), 800);
    engine.rootContext()->setContextProperty(QStringLiteral("heroController"), &controller);
    engine.rootContext()->setContextProperty(QStringLiteral("appController"), appController);
    engine.loadData(scene);
    if (engine.rootObjects().isEmpty())
        return 1;

    // A first round decodes every picture the circle shows; then the measured rounds.
    QEventLoop loop;
    QTimer::singleShot(4000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuSeconds();
    const double system = systemSeconds();
    const int firstStep = source.step;
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = cpuSeconds() - cpu;
    const double inKernel = systemSeconds() - system;
    const int samples = source.step - firstStep;
    std::printf("moving cursor, %d samples in %.1f s: %.2f %% of a core, %.0f us per sample "
                "(%.0f in the kernel)\n",
                samples, wall.elapsed() / 1000.0, 100 * used / (wall.elapsed() / 1000.0),
                1e6 * used / samples, 1e6 * inKernel / samples);
    return 0;
}
