// The real start-up with a main scene address that holds no document.
#include "app/startup.h"

int main(int argc, char **argv)
{
    return Startup::run(argc, argv, QUrl(QStringLiteral("qrc:/qml/no-such-scene")));
}
