// The real program with a scene that holds only the default hero, for comparison with the roster.
#include "app/startup.h"

int main(int argc, char **argv)
{
    return Startup::run(argc, argv, QUrl(QStringLiteral("qrc:/bench/onehero.qml")));
}
