// The real program on the OpenGL scene graph, for comparison with the software default.
#include "app/startup.h"

int main(int argc, char **argv)
{
    return Startup::run(argc, argv, QUrl(QStringLiteral("qrc:/qml/main")),
                        QSGRendererInterface::OpenGL);
}
