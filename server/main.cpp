// zorbulon-content: the content server as a program of its own, for hosting the daily content
// for many users (behind a cache or CDN) instead of the copy each application embeds.
#include "common/quitsignals.h"
#include "contentserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorbulon-content"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.4"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves Zorbulon's quote and joke of the day (/api/quotes.php, /api/jokes.php)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption addressOption(
        {QStringLiteral("a"), QStringLiteral("address")},
        QStringLiteral("Address to listen on (default 127.0.0.1; 0.0.0.0 for every IPv4 one)."),
        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption({QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("Port to listen on (default 8080)."),
                                        QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption dataOption(
        {QStringLiteral("d"), QStringLiteral("data")},
        QStringLiteral("Folder whose jokes.json and quotes.json replace the bundled lists."),
        QStringLiteral("folder"));
    parser.addOptions({addressOption, portOption, dataOption});
    parser.process(app);

    auto fail = [](const QString &message) {
        std::fprintf(stderr, "zorbulon-content: %s\n", qPrintable(message));
        return 2;
    };
    ContentServer::Options options;
    if (!options.address.setAddress(parser.value(addressOption)))
        return fail(QStringLiteral("not an IP address: %1").arg(parser.value(addressOption)));
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("not a port number: %1").arg(parser.value(portOption)));
    options.port = quint16(port);
    if (parser.isSet(dataOption)) {
        const QFileInfo data(parser.value(dataOption));
        if (!data.isDir())
            return fail(QStringLiteral("not a folder: %1").arg(parser.value(dataOption)));
        options.dataDir = data.absoluteFilePath();
    }

    ContentServer server(options);
    if (!server.start())
        return fail(server.errorString());

    QObject::connect(
        &server, &ContentServer::requestServed,
        [](const QString &peer, const QString &method, const QString &path, int status,
           qint64 bytes) {
            std::printf("%s %s %s %s %d %lld\n",
                        qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)),
                        qPrintable(peer), qPrintable(method), qPrintable(path), status,
                        static_cast<long long>(bytes));
            std::fflush(stdout);
        });
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [](int signalNumber) {
        std::printf("zorbulon-content: ending on signal %d\n", signalNumber);
        QCoreApplication::quit();
    });

    std::printf("zorbulon-content: serving %d jokes and %d quotes on %s\n", server.jokeCount(),
                server.quoteCount(), qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
