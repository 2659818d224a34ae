// Runs a real HeroController on the desktop input layer and reports what reaches it.
//   hookwatch keys      prints "ready" once listening, then one line per key signal:
//                       "keyInputDetected <n>", "pointerOnOff", "stopGame", "permissionsError"
//   hookwatch buttons   prints "<x> <y> <left> <right>" from the desktop cursor source and exits
#include "hero/herocontroller.h"
#include "platform/x11input.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;

    if (std::strcmp(argv[1], "buttons") == 0) {
        auto source = std::make_unique<X11Input>();
        source->start(nullptr);
        const QPointF pos = source->position();
        std::printf("%d %d %d %d\n", int(pos.x()), int(pos.y()), int(source->leftButtonDown()),
                    int(source->rightButtonDown()));
        return 0;
    }
    if (std::strcmp(argv[1], "keys") != 0)
        return 2;

    // Connected only after construction, as the scene is: a signal raised while the controller
    // is being built would never show up here.
    HeroController hero;
    QObject::connect(&hero, &HeroController::keyInputDetected, [](int key) {
        std::printf("keyInputDetected %d\n", key);
        std::fflush(stdout);
    });
    QObject::connect(&hero, &HeroController::pointerOnOff, [] { say("pointerOnOff"); });
    QObject::connect(&hero, &HeroController::stopGame, [] { say("stopGame"); });
    QObject::connect(&hero, &HeroController::permissionsError, [] { say("permissionsError"); });
    QTimer::singleShot(0, [] { say("ready"); });
    return app.exec();
}
