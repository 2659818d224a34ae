#pragma once

#include <QUrl>

// Process start-up shared by the program and by the tests that start the real shell with
// another main scene.
namespace Startup {
int run(int argc, char **argv, const QUrl &mainScene);
}
