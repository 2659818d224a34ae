#include "app/startup.h"
#include "content/contentconfig.h"

int main(int argc, char **argv)
{
    ContentConfig::setConfiguredBaseUrl(qEnvironmentVariable("ZORBULON_E2E_CONTENT_URL"));
    return Startup::run(argc, argv, QUrl(QStringLiteral("qrc:/qml/main")));
}
