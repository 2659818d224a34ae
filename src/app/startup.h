#pragma once

#include <QSGRendererInterface>
#include <QUrl>

// Process start-up shared by the program and by the tests and benchmarks that start the real
// shell with another main scene or scene graph.
namespace Startup {
int run(int argc, char **argv, const QUrl &mainScene,
        QSGRendererInterface::GraphicsApi graphicsApi = QSGRendererInterface::Software);
}
