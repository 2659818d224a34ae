/*
 * Tests the updater's version comparison, the registry's one updater per address with its
 * defaults, and full checks against a local HTTP server. The checks cover the offer box and what
 * each answer leads to, the latest-version box, escaping of text from the server, keyboard focus
 * and modality of the boxes, failed checks and redirects. check() applies the settings the
 * application uses, runs one check through the registry and waits for checkingFinished. freshUrl()
 * gives every check its own route, so no updater or setting carries over between tests.
 * DesktopRecorder and BoxAnswerer record quit requests, opened addresses and the boxes shown, and
 * answer those boxes.
 */
#include "downloader.h"
#include "updater.h"
#include "updateregistry.h"
#include "updatertestsupport.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Needed so that StandardButton can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

static QByteArray appcast(const QJsonObject &entry, const QString &platform = "linux")
{
    // Wraps one entry under a platform key as {"updates": {platform: entry}}; another key gives an
    // appcast with nothing for linux.
    return QJsonDocument(QJsonObject{{"updates", QJsonObject{{platform, entry}}}}).toJson();
}

class TestUpdater : public QObject
{
    Q_OBJECT

    LoopbackServer *server = nullptr;
    // Numbers the /cN prefixes that freshUrl hands out.
    int checks = 0;

    // A fresh address for every check: the registry keeps one updater per address for good.
    QString freshUrl(const QString &path, const Route &route)
    {
        // /c1/api/updates.json, /c2/api/updates.json and so on: the same path at a new address
        // each time.
        const QString unique = QStringLiteral("/c%1").arg(++checks) + path;
        server->route(unique, route);
        return server->url(unique);
    }

    // Configures an updater the way the application does and runs one check to its end.
    Updater *check(const QString &url, bool mandatory, QSignalSpy **finished = nullptr)
    {
        UpdateRegistry *registry = UpdateRegistry::getInstance();
        // The appcasts are compared with 0.4: 0.5 offers an update and 0.4 does not.
        registry->setModuleVersion(url, "0.4");
        registry->setNotifyOnFinish(url, true);
        registry->setNotifyOnUpdate(url, false);
        registry->setPlatformKey(url, "linux");
        registry->setMandatoryUpdate(url, mandatory);
        // A heap spy created before the check, so it can be handed to the caller for counting
        // afterwards; the caller deletes it.
        auto *spy = new QSignalSpy(registry, &UpdateRegistry::checkingFinished);
        registry->checkForUpdates(url);
        // A timeout only logs a warning, so the caller still runs its own comparisons and reports
        // the count.
        if (!spy->wait(10000))
            qWarning() << "the check did not finish";
        if (finished)
            *finished = spy;
        else
            delete spy;
        return registry->getUpdater(url);
    }

private slots:
    void initTestCase()
    {
        server = new LoopbackServer;
        // A zero port fails the test case before any check is made.
        QVERIFY(server->port() != 0);
    }
    void cleanupTestCase() { delete server; }

    void compare_data()
    {
        // Versions are compared part by part as numbers: 0.10 is newer than 0.4 because 10 > 4.
        // With equal leading parts the longer version is newer, so 0.4.0 beats 0.4. A part that is
        // not a number counts as 0, so x.9 reads as 0.9 and is newer, and an empty string is not
        // newer.
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("newer");
        QTest::newRow("0.5") << "0.5" << true;
        QTest::newRow("0.10 compares as numbers") << "0.10" << true;
        QTest::newRow("0.4.1") << "0.4.1" << true;
        QTest::newRow("0.4.0 has more parts") << "0.4.0" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("x.9: x counts as 0") << "x.9" << true;
        QTest::newRow("0.4 itself") << "0.4" << false;
        QTest::newRow("0.3.9") << "0.3.9" << false;
        QTest::newRow("empty") << "" << false;
    }
    void compare()
    {
        QFETCH(QString, latest);
        QFETCH(bool, newer);
        // The first argument is the server's version and the second the installed one.
        QCOMPARE(Updater::compare(latest, "0.4"), newer);
    }

    void registryKeepsOneUpdaterPerExactAddress()
    {
        UpdateRegistry *registry = UpdateRegistry::getInstance();
        QCOMPARE(UpdateRegistry::getInstance(), registry);
        // The two addresses differ only in the case of the path.
        const QString lower = "http://127.0.0.1:1/api/updates.json";
        const QString upper = "http://127.0.0.1:1/API/updates.json";
        // A query creates the updater, with its defaults.
        QCOMPARE(registry->getPlatformKey(lower), QStringLiteral("windows"));
        QCOMPARE(registry->getUserAgentString(lower), QStringLiteral("Zorbulon/0.4 (Qt; Updater)"));
        QCOMPARE(registry->getModuleName(lower), QStringLiteral("Zorbulon"));
        QVERIFY(registry->getNotifyOnUpdate(lower));
        QVERIFY(!registry->getNotifyOnFinish(lower));
        QVERIFY(registry->getDownloaderEnabled(lower));
        QCOMPARE(registry->getUpdater(lower), registry->getUpdater(lower));
        // Addresses are compared exactly, so the path with different case gets its own updater.
        QVERIFY(registry->getUpdater(lower) != registry->getUpdater(upper));

        registry->setModuleVersion(lower, "0.7");
        registry->setUseCustomInstallProcedures(lower, true);
        registry->setUserAgentString(lower, "agent");
        registry->setDownloadDir(lower, "/tmp/zorbulon-elsewhere");
        QCOMPARE(registry->getModuleVersion(lower), QStringLiteral("0.7"));
        // Settings made for one address leave the other at its defaults.
        QCOMPARE(registry->getModuleVersion(upper), QStringLiteral("0.4"));
        QVERIFY(registry->usesCustomInstallProcedures(lower));
        QVERIFY(!registry->usesCustomInstallProcedures(upper));
        QCOMPARE(registry->getUserAgentString(lower), QStringLiteral("agent"));
        // The folder set through the registry reaches the updater's download dialog.
        QCOMPARE(registry->getUpdater(lower)->downloader()->downloadDir(),
                 QStringLiteral("/tmp/zorbulon-elsewhere"));
    }

    // The user's answers to an offered update, through the registry against a real server.
    void offeredUpdate_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<bool>("configuredMandatory");
        QTest::addColumn<bool>("downloaderEnabled");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("mentionsMandatory");
        QTest::addColumn<QList<int>>("quitCodes");
        QTest::addColumn<QStringList>("opened");

        // A newer entry with no mandatory-update key; the copies below add that key or change one
        // address.
        const QJsonObject newer{{"latest-version", "0.5"},
                                {"download-url", "http://127.0.0.1:9/setup.sh"},
                                {"changelog", "Faster punches"}};
        QJsonObject optional = newer;
        optional["mandatory-update"] = false;
        QJsonObject withPage = optional;
        withPage["open-url"] = "http://127.0.0.1:9/news.html";
        QJsonObject localPage = optional;
        // A file: address given as the page to open.
        localPage["open-url"] = "file:///bin/sh";
        QJsonObject customScheme = optional;
        // A download address with a scheme that is not a web scheme.
        customScheme["download-url"] = "steam://run/1";

        // Without the key the configured flag holds, so the box mentions a mandatory update and No
        // ends the program with code 0.
        QTest::newRow("no mandatory key keeps the configured flag: declining quits")
            << newer << true << true << QMessageBox::No << true << QList<int>{0} << QStringList{};
        // An explicit false overrides the configured true.
        QTest::newRow("mandatory false: declining goes on")
            << optional << true << true << QMessageBox::No << false << QList<int>{}
            << QStringList{};
        // Yes opens the open-url page on the desktop instead of starting a download.
        QTest::newRow("open-url wins over download-url")
            << withPage << false << true << QMessageBox::Yes << false << QList<int>{}
            << QStringList{"http://127.0.0.1:9/news.html"};
        // With the downloader off, Yes opens the download address on the desktop.
        QTest::newRow("downloader off opens the download address")
            << optional << false << false << QMessageBox::Yes << false << QList<int>{}
            << QStringList{"http://127.0.0.1:9/setup.sh"};
        // Only web addresses are opened, so the file: page is not.
        QTest::newRow("a file: page is not opened")
            << localPage << false << true << QMessageBox::Yes << false << QList<int>{}
            << QStringList{};
        // The same holds for a non-web scheme, even with the downloader off, where the download
        // address would otherwise be opened.
        QTest::newRow("a custom scheme is not opened")
            << customScheme << false << false << QMessageBox::Yes << false << QList<int>{}
            << QStringList{};
    }
    void offeredUpdate()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(bool, configuredMandatory);
        QFETCH(bool, downloaderEnabled);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, mentionsMandatory);
        QFETCH(QList<int>, quitCodes);
        QFETCH(QStringList, opened);

        DesktopRecorder desktop;
        BoxAnswerer boxes({answer});
        const QString url = freshUrl("/api/updates.json", Route{200, appcast(entry)});
        // Set before the check starts, so the check uses it.
        UpdateRegistry::getInstance()->setDownloaderEnabled(url, downloaderEnabled);
        QSignalSpy *finished = nullptr;
        Updater *updater = check(url, configuredMandatory, &finished);

        QCOMPARE(finished->count(), 1);
        QCOMPARE(finished->at(0).at(0).toString(), url);
        delete finished;
        QVERIFY(updater->updateAvailable());
        QCOMPARE(updater->changelog(), QStringLiteral("Faster punches"));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Zorbulon update"));
        QCOMPARE(boxes.seen[0].role, QStringLiteral("update-offer"));
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("<h3>Version 0.5 of Zorbulon has been released!</h3>"));
        // The mandatory wording appears in exactly the row where declining ends the program.
        QCOMPARE(boxes.seen[0].informativeText.contains("mandatory update"), mentionsMandatory);
        // What is new comes first in the box.
        QVERIFY2(boxes.seen[0].informativeText.contains("Faster punches"),
                 qPrintable(boxes.seen[0].informativeText));
        QVERIFY(boxes.seen[0].onTop);
        QVERIFY(boxes.seen[0].modal);
        // The box's top-left corner is expected 200 left of and 300 above the centre of the
        // primary screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(boxes.seen[0].geometry.topLeft(),
                 QPoint(screen.width() / 2 - 200, screen.height() / 2 - 300));
        // The program's icon, not the generic one.
        QCOMPARE(boxes.seen[0].iconPixmap.size(), QSize(64, 64));
        QCOMPARE(desktop.quitCodes, quitCodes);
        QStringList openedTexts;
        for (const QUrl &u : desktop.opened)
            openedTexts << u.toString();
        QCOMPARE(openedTexts, opened);
        // Nothing was downloaded in any of these cases.
        QVERIFY(!updater->downloader()->isVisible());
    }

    void latestVersionSaysSo()
    {
        DesktopRecorder desktop;
        BoxAnswerer boxes;
        // The same version as the installed one, with an empty download address.
        const QJsonObject entry{{"latest-version", "0.4"}, {"download-url", ""}};
        // The configured mandatory flag makes no difference when nothing newer is offered.
        Updater *updater = check(freshUrl("/api/updates.json", Route{200, appcast(entry)}), true);
        QVERIFY(!updater->updateAvailable());
        // Polled, because the box may come after the checking signal.
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Zorbulon update"));
        QCOMPARE(boxes.seen[0].role, QStringLiteral("update-latest"));
        QCOMPARE(boxes.seen[0].iconPixmap.size(), QSize(64, 64));
        // Only news: it holds no other window of the program (the tray menu stays usable).
        QVERIFY(!boxes.seen[0].modal);
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("<h3>Congratulations! You are running the latest version of "
                                "Zorbulon</h3>"));
        QCOMPARE(boxes.seen[0].informativeText,
                 QStringLiteral("No updates are available for the moment"));
        QVERIFY(desktop.quitCodes.isEmpty());
    }

    // A version or changelog from the server is shown as text, not as markup.
    void versionFromTheServerIsText()
    {
        DesktopRecorder desktop;
        BoxAnswerer boxes({QMessageBox::No});
        // Markup in the version and the changelog; the test expects it escaped with &lt; and &gt;,
        // and the newline turned into <br>.
        const QJsonObject entry{{"latest-version", "1.0<img src=x>"},
                                {"changelog", "Bolder <b>punches</b>\nand a cat"},
                                {"mandatory-update", false}};
        // An optional update answered No, so nothing happens after the box.
        check(freshUrl("/api/updates.json", Route{200, appcast(entry)}), false);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen[0].text.contains("Version 1.0&lt;img src=x&gt; of"));
        QVERIFY2(boxes.seen[0].informativeText.contains("Bolder &lt;b&gt;punches&lt;/b&gt;<br>and "
                                                        "a cat"),
                 qPrintable(boxes.seen[0].informativeText));
    }

    // Either box of the check can show without taking the keyboard from the application the
    // user types into (when the session started the program).
    void boxesCanLeaveTheKeyboard_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("takeFocus");
        // A modal window gets the keyboard whatever it asks for: the offer waits for its answer
        // without being modal when it must leave the keyboard alone.
        QTest::addColumn<bool>("modal");
        QTest::newRow("offer, takes the keyboard") << "0.5" << true << true;
        QTest::newRow("offer, leaves the keyboard") << "0.5" << false << false;
        // The latest-version box is not modal, whether or not it takes the keyboard.
        QTest::newRow("latest version, takes the keyboard") << "0.4" << true << false;
        QTest::newRow("latest version, leaves the keyboard") << "0.4" << false << false;
    }
    void boxesCanLeaveTheKeyboard()
    {
        QFETCH(QString, latest);
        QFETCH(bool, takeFocus);
        QFETCH(bool, modal);
        DesktopRecorder desktop;
        BoxAnswerer boxes({QMessageBox::No});
        // The appcast makes the update mandatory, so No to the offer ends the program.
        const QString url =
            freshUrl("/api/updates.json",
                     Route{200, appcast({{"latest-version", latest}, {"mandatory-update", true}})});
        // Set for this address before the check starts.
        UpdateRegistry::getInstance()->setBoxesTakeFocus(url, takeFocus);
        check(url, false);
        QTRY_COMPARE(boxes.seen.size(), 1);
        // The box's recorded activation must follow the setting.
        QCOMPARE(boxes.seen[0].activates, takeFocus);
        QCOMPARE(boxes.seen[0].modal, modal);
        // The answer counts either way: No to a mandatory update ends the program.
        QCOMPARE(desktop.quitCodes, latest == "0.5" ? QList<int>{0} : QList<int>{});
    }

    // A check that could not decide tells the log, not the user.
    void failedCheck_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("why");
        // Its address is taken here and used after this function returns, when nothing listens
        // there any more.
        LoopbackServer closed; // its port is closed once this goes
        const QString closedUrl = closed.url("/api/updates.json");
        QTest::newRow("server not reachable") << closedUrl << "Connection refused";
        // An empty reason matches any text after "failed:".
        QTest::newRow("HTTP 404") << freshUrl("/nothing", Route{404, "gone"}) << "";
        QTest::newRow("not JSON") << freshUrl("/x.json", Route{200, "<html>"}) << "not JSON";
        // Valid JSON whose top level is an array, not an object with "updates".
        QTest::newRow("JSON but not an appcast")
            << freshUrl("/jokes.json", Route{200, R"([{"joke": "a joke"}])"}) << "no \"updates\"";
        // There is only a windows entry, while check() asks for linux.
        QTest::newRow("no entry for this platform")
            << freshUrl("/other.json", Route{200, appcast({{"latest-version", "9"}}, "windows")})
            << "for \"linux\"";
        // Just over 1 MiB with a Content-Length, rejected on its size.
        QTest::newRow("larger than 1 MiB")
            << freshUrl("/big.json", Route{200, QByteArray(1024 * 1024 + 10, ' ')})
            << "larger than 1 MiB";
        // Two redirects pointing at each other; Qt gives up after its redirect limit and the
        // reason names the redirect.
        server->redirect("/loop/a.json", server->url("/loop/b.json"));
        server->redirect("/loop/b.json", server->url("/loop/a.json"));
        QTest::newRow("servers redirecting to each other")
            << server->url("/loop/a.json") << "redirect";
        // The same size sent in 64 KB chunks without a length, so the limit has to be applied
        // while reading, about 17 chunks in.
        Route endless{200, QByteArray(1024 * 1024 + 10, ' ')};
        endless.sendLength = false;
        endless.chunkSize = 64 * 1024;
        endless.chunkIntervalMs = 1;
        QTest::newRow("larger than 1 MiB without a length")
            << freshUrl("/endless.json", endless) << "larger than 1 MiB";
    }
    void failedCheck()
    {
        QFETCH(QString, url);
        QFETCH(QString, why);
        DesktopRecorder desktop;
        BoxAnswerer boxes;
        // Each failure logs this warning with its reason; if the warning is missing, the test
        // fails.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Updater: the update check of .* failed:.*" + why));
        QSignalSpy *finished = nullptr;
        Updater *updater = check(url, true, &finished);
        QCOMPARE(finished->count(), 1);
        delete finished;
        QVERIFY(!updater->updateAvailable());
        // A short wait, so that a box arriving late would still be counted.
        QTest::qWait(100);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(desktop.quitCodes.isEmpty());
    }

    // Qt follows a plain redirect itself; the request carries the user agent.
    void followsARedirectWithTheUserAgent()
    {
        DesktopRecorder desktop;
        BoxAnswerer boxes({QMessageBox::No});
        const QJsonObject entry{{"latest-version", "0.6"}, {"mandatory-update", false}};
        server->route("/moved/updates.json", Route{200, appcast(entry)});
        server->redirect("/old/updates.json", server->url("/moved/updates.json"));
        // Only this check's two requests remain: the redirecting one and the one to the moved
        // address.
        server->requests.clear();
        Updater *updater = check(server->url("/old/updates.json"), false);
        QCOMPARE(updater->latestVersion(), QStringLiteral("0.6"));
        QCOMPARE(boxes.seen.size(), 1);
        // Both the redirected request and the request to the target are recorded, each with the
        // header.
        QCOMPARE(server->requests.size(), 2);
        for (const QByteArray &request : server->requests)
            QVERIFY(request.contains("\r\nUser-Agent: Zorbulon/0.4 (Qt; Updater)\r\n"));
    }
};

UPDATER_TEST_MAIN(TestUpdater)

#include "tst_updater.moc"
