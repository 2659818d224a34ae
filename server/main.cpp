// zorbulon-content: the content server as a program of its own, for hosting the daily content
// for many users (behind a cache or CDN) instead of the copy each application embeds.
#include "common/logtext.h"
#include "common/quitsignals.h"
#include "contentserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Whatever Qt or the server has to say goes to standard error as one line under the program's
// name, escaped: a message may hold text a client sent.
void printMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Indexed by QtMsgType, whose values run from QtDebugMsg (0) to QtInfoMsg (4) in this order;
    // any other value prints as "message".
    static const char *const kinds[] = {"debug", "warning", "critical", "fatal", "info"};
    const char *kind = type >= 0 && type <= QtInfoMsg ? kinds[type] : "message";
    std::fprintf(stderr, "zorbulon-content: %s: %s\n", kind,
                 qPrintable(LogText::escaped(message, 2000)));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    // Installed before the application object exists, so that messages from its construction come
    // out in the same form.
    qInstallMessageHandler(printMessage);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorbulon-content"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.4"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves Zorbulon's quote and joke of the day (/api/quotes.php, /api/jokes.php)."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The default keeps the program on loopback, as Options does, so serving other machines takes
    // an explicit address.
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
    const QCommandLineOption publicOption(
        {QStringLiteral("u"), QStringLiteral("public-url")},
        QStringLiteral("Address clients reach the server at, for the download addresses in the "
                       "appcast (for example https://content.example.org behind a proxy; "
                       "default: the address it listens on)."),
        QStringLiteral("url"));
    parser.addOptions({addressOption, portOption, dataOption, publicOption});
    parser.process(app);

    // Every refusal of the command line or of start() ends the program with exit status 2.
    auto fail = [](const QString &message) {
        std::fprintf(stderr, "zorbulon-content: %s\n", qPrintable(message));
        return 2;
    };
    ContentServer::Options options;
    // setAddress takes only a literal IPv4 or IPv6 address, so a host name such as "localhost" is
    // refused here.
    if (!options.address.setAddress(parser.value(addressOption)))
        return fail(QStringLiteral("not an IP address: %1").arg(parser.value(addressOption)));
    bool portOk = false;
    // toUInt refuses signs, letters and an empty value; 0 passes, and Options takes it as a
    // request for a port of the system's choosing.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("not a port number: %1").arg(parser.value(portOption)));
    options.port = quint16(port);
    if (parser.isSet(dataOption)) {
        const QFileInfo data(parser.value(dataOption));
        if (!data.isDir())
            return fail(QStringLiteral("not a folder: %1").arg(parser.value(dataOption)));
        // Kept absolute, so the lists are read from the same folder whatever the working directory
        // later is.
        options.dataDir = data.absoluteFilePath();
    }

    if (parser.isSet(publicOption)) {
        const QUrl url(parser.value(publicOption), QUrl::StrictMode);
        if (!url.isValid()
            || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
            return fail(
                QStringLiteral("not an http or https address: %1").arg(parser.value(publicOption)));
        options.publicUrl = url;
    }
    // Each client is a file descriptor: room for the server's full count of them.
    rlimit files{};
    // Only the soft limit is raised, up to the hard one; if either call fails, the server runs
    // with the limit it was given.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    ContentServer server(options);
    if (!server.start())
        return fail(server.errorString());

    // Connecting after start() loses no request: connections are only taken once app.exec() runs
    // the event loop.
    QObject::connect(
        &server, &ContentServer::requestServed,
        [](const QString &peer, const QString &method, const QString &path, int status,
           qint64 bytes, const QString &note) {
            // Method and path come escaped and cut to length: one line per request, whatever
            // the client sent.
            std::printf("%s %s %s %s %d %lld%s%s\n",
                        qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)),
                        qPrintable(peer), qPrintable(method), qPrintable(path), status,
                        static_cast<long long>(bytes), note.isEmpty() ? "" : " ",
                        qPrintable(LogText::escaped(note)));
            std::fflush(stdout);
        });
    QuitSignals quitSignals;
    // The quit request ends app.exec(), and main returns its result.
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [](int signalNumber) {
        std::printf("zorbulon-content: ending on signal %d\n", signalNumber);
        QCoreApplication::quit();
    });

    // Shown only when set, since otherwise the public address is baseUrl(), which the next line
    // prints.
    if (parser.isSet(publicOption))
        std::printf("zorbulon-content: the appcast names %s\n",
                    qPrintable(server.publicUrl().toString()));
    // The counts are those of the lists start() loaded, bundled or from the data folder.
    std::printf("zorbulon-content: serving %d jokes and %d quotes on %s\n", server.jokeCount(),
                server.quoteCount(), qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
