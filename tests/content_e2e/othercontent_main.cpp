// The real program with the content server address a test gives it (ZORBULON_TEST_CONTENT_URL),
// as a build configured with that address would have it.
#include "app/startup.h"
#include "content/contentconfig.h"

int main(int argc, char **argv)
{
    ContentConfig::setConfiguredBaseUrl(qEnvironmentVariable("ZORBULON_TEST_CONTENT_URL"));
    return Startup::run(argc, argv, QUrl(QStringLiteral("qrc:/qml/main")));
}
