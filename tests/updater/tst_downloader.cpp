/*
 * Runs the update download dialog against a local HTTP server: the size and time texts it formats,
 * the file name it takes from a Content-Disposition header, its widgets, and whole runs that
 * download, fail, get cancelled or install. Each run goes through offer(), which publishes a file
 * and an appcast under a new path prefix, points the registry at a download folder and starts a
 * check. The offer box answered during that check opens the dialog and starts the download. The
 * server lives for the whole test case and the download folder for one test function.
 * DesktopRecorder and BoxAnswerer record quit codes, opened addresses and the boxes shown, and
 * answer those boxes.
 */
#include "downloader.h"
#include "updater.h"
#include "updateregistry.h"
#include "updatertestsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Answers = QList<QMessageBox::StandardButton>;

// Bytes of the given length that can be predicted, cycling through lowercase letters in steps of 7
// (i=0 gives 'a', i=1 'h', i=4 gives 28 mod 26 = 2, so 'c'), so that a saved file can be compared
// byte for byte and its hash is known in advance.
static QByteArray payload(int size)
{
    QByteArray data;
    data.reserve(size);
    for (int i = 0; i < size; ++i)
        data.append(char('a' + (i * 7) % 26));
    return data;
}

// Lowercase hex SHA-256, the form the appcast's "sha256" field takes here; hashing other bytes
// gives the mismatch case in failedDownload.
static QString sha256Of(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

class TestDownloader : public QObject
{
    Q_OBJECT

    LoopbackServer *server = nullptr;
    // Recreated by init() and deleted by cleanup(), so each test function starts with an empty
    // folder and deleting it removes whatever a run left behind.
    QTemporaryDir *downloads = nullptr;
    // Each offer() call takes the next number as its path prefix, so routes and appcast addresses
    // are not reused between offers.
    int offers = 0;

    // What offer() returns: the appcast address the registry keys the updater by, that updater,
    // and the updater's download dialog.
    struct Offer
    {
        QString appcastUrl;
        Updater *updater;
        Downloader *dialog;
    };

    // Publishes `file` under `fileName`, offers it as version 0.5 and accepts the offer; the
    // download is running (or has failed) when this returns.
    Offer offer(const Route &file, const QString &fileName, QJsonObject entry = {},
                bool mandatory = false, QString dir = {})
    {
        // Prefixes /o1, /o2 and so on keep each offer's file and appcast apart, and give the
        // registry a new address and therefore a new updater with new settings.
        const QString prefix = QStringLiteral("/o%1").arg(++offers);
        // Without a Content-Disposition name, the saved name comes from the last segment of the
        // address first requested (redirectAndUnknownLength expects get.bin, not real.bin).
        server->route(prefix + "/downloads/" + fileName, file);
        // 0.5 is newer than the 0.4 the program reports, so the check offers an update.
        entry["latest-version"] = "0.5";
        // A caller's own download-url, such as a redirecting address or a file: address, is kept;
        // otherwise the file published above is offered.
        if (!entry.contains("download-url"))
            entry["download-url"] = server->url(prefix + "/downloads/" + fileName);
        // The key is written in every case, so the appcast and not a configured flag decides
        // whether declining ends the program.
        entry["mandatory-update"] = mandatory;
        // Appcast shape {"updates": {"linux": entry}}, which matches the platform key set below.
        const QByteArray appcast =
            QJsonDocument(QJsonObject{{"updates", QJsonObject{{"linux", entry}}}}).toJson();
        server->route(prefix + "/api/updates.json", Route(200, appcast));
        const QString url = server->url(prefix + "/api/updates.json");

        UpdateRegistry *registry = UpdateRegistry::getInstance();
        registry->setPlatformKey(url, "linux");
        registry->setNotifyOnFinish(url, true);
        // An empty dir means the test's temporary folder; failedDownload passes a path below a
        // plain file so that creating the folder fails.
        registry->setDownloadDir(url, dir.isEmpty() ? downloads->path() : dir);
        // The spy exists before the check starts, so a checkingFinished signal emitted quickly is
        // not missed.
        QSignalSpy checked(registry, &UpdateRegistry::checkingFinished);
        registry->checkForUpdates(url);
        // The result of the wait is ignored; a check that never ends shows up in the callers' own
        // comparisons on the dialog and the spies.
        checked.wait(10000);
        return {url, registry->getUpdater(url), registry->getUpdater(url)->downloader()};
    }

    static void waitForEnd(Downloader *dialog)
    {
        // Every outcome is awaited the same way: the tests expect downloading() to turn false
        // after success, failure and cancel alike.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->downloading(), 15000);
        // Gives the steps that follow the end of a download, such as the rename, the finished
        // signal and the install question, time to run before the checks.
        QTest::qWait(50);
    }

    template <typename T> static T *part(Downloader *dialog, const char *name)
    {
        // Looks widgets up by object name among all of the dialog's descendants, so the tests
        // depend on names such as "downloadLabel" and "stopButton" and not on the layout.
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }

    QStringList filesInDownloads() const
    {
        // Hidden files are listed too, so a dot file such as ".bashrc" left in the folder would
        // show up in the comparisons.
        return QDir(downloads->path()).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    // One server serves every test; offers keep their routes apart by prefix, and the redirect
    // routes are registered directly.
    void initTestCase() { server = new LoopbackServer; }
    void cleanupTestCase() { delete server; }
    void init()
    {
        downloads = new QTemporaryDir;
        QVERIFY(downloads->isValid());
    }
    void cleanup() { delete downloads; }

    // Boundaries of the size text: below 1024 it is in bytes, then in KB, then in MB from 1048576.
    // Values are truncated: 1048575 is 1023.999 KB and shows as 1023 KB, and 3145727 is 2.99999 MB
    // and shows as 2 MB.
    void sizeLabel_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << "1023 bytes";
        QTest::newRow("1024") << qint64(1024) << "1 KB";
        QTest::newRow("1048575") << qint64(1048575) << "1023 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1 MB";
        QTest::newRow("3145727") << qint64(3145727) << "2 MB";
    }
    void sizeLabel()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        Downloader dialog;
        // Received equals total, so the same text appears twice in "(X of X)".
        dialog.calculateSizes(bytes, bytes);
        QCOMPARE(part<QLabel>(&dialog, "downloadLabel")->text(),
                 QStringLiteral("Downloading updates (%1 of %1)").arg(text));
    }

    void timeRemaining_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<uint>("elapsed");
        QTest::addColumn<QString>("text");
        // 10 s in, 100000 bytes: 10000 bytes a second.
        QTest::newRow("100 s") << qint64(100000) << qint64(1100000) << 10u << "2 minutes";
        // 300000 bytes left at 10000 a second is 30 s, shown in seconds.
        QTest::newRow("30 s") << qint64(100000) << qint64(400000) << 10u << "30 seconds";
        // 10000 bytes left is 1 s; in the next row nothing is left, and that is also shown as 1
        // second rather than 0.
        QTest::newRow("1 s") << qint64(100000) << qint64(110000) << 10u << "1 second";
        QTest::newRow("0 s") << qint64(100000) << qint64(100000) << 10u << "1 second";
        // 900000 left is 90 s, or 1.5 minutes, which rounds up to 2; the first row's 100 s (1.67
        // minutes) also gives 2.
        QTest::newRow("90 s") << qint64(100000) << qint64(1000000) << 10u << "2 minutes";
        // 610000 left is 61 s, which rounds down to 1 minute and is written in the singular.
        QTest::newRow("61 s") << qint64(100000) << qint64(710000) << 10u << "1 minute";
        // 108000000 left is 10800 s, exactly 3 hours, which switches to the "about N hours"
        // wording.
        QTest::newRow("3 h") << qint64(100000) << qint64(108100000) << 10u << "about 3 hours";
        // With 0 s elapsed there is no rate yet, and the text is empty.
        QTest::newRow("no second yet") << qint64(100000) << qint64(200000) << 0u << "";
        // 5 bytes over 10 s is a rate the row names 0, and the text is empty instead of giving a
        // time.
        QTest::newRow("rate 0") << qint64(5) << qint64(200000) << 10u << "";
    }
    void timeRemaining()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(uint, elapsed);
        QFETCH(QString, text);
        QCOMPARE(Downloader::timeRemainingText(received, total, elapsed), text);
    }

    // The expected names show that percent escapes are decoded before path parts are stripped
    // (%2E%2E%2F becomes ../ and is removed), control characters such as %0A and %01 are dropped,
    // and empty, dot-only or trailing-slash names fall back to Update.bin.
    void fileNameFromTheServer_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("name");
        QTest::newRow("quoted name")
            << QByteArray("attachment; filename=\"setup 1.2.exe\"") << "setup 1.2.exe";
        QTest::newRow("no filename part") << QByteArray("attachment") << "Update.bin";
        QTest::newRow("empty header") << QByteArray() << "Update.bin";
        QTest::newRow("empty name") << QByteArray("attachment; filename=\"\"") << "Update.bin";
        QTest::newRow("parent folders") << QByteArray("attachment; filename=\"../../x\"") << "x";
        QTest::newRow("absolute path") << QByteArray("attachment; filename=\"/abs/x\"") << "x";
        QTest::newRow("sub folder") << QByteArray("attachment; filename=\"a/b\"") << "b";
        QTest::newRow("encoded parent")
            << QByteArray("attachment; filename=\"%2E%2E%2F.bashrc\"") << ".bashrc";
        QTest::newRow("only dots") << QByteArray("attachment; filename=\"..\"") << "Update.bin";
        QTest::newRow("trailing slash")
            << QByteArray("attachment; filename=\"a/\"") << "Update.bin";
        QTest::newRow("control characters")
            << QByteArray("attachment; filename=\"se%0Atup%01.sh\"") << "setup.sh";
    }
    void fileNameFromTheServer()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, name);
        Downloader dialog;
        // The parsed name goes through setFileName, so the test covers the name the dialog
        // actually stores, whichever of the two applies the fallback.
        dialog.setFileName(Downloader::contentDispositionName(header));
        QCOMPARE(dialog.fileName(), name);
    }

    void dialogLayout()
    {
        Downloader dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("Downloader"));
        // The title and icon of every update window: the program's.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zorbulon update"));
        QVERIFY(!dialog.windowIcon().isNull());
        QCOMPARE(dialog.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        // Under CustomizeWindowHint, leaving out WindowCloseButtonHint leaves the title bar
        // without a close button.
        QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        // The dialog is sized to its minimum size hint rather than to a fixed size.
        QCOMPARE(dialog.size(), dialog.minimumSizeHint());
        QCOMPARE(part<QPushButton>(&dialog, "stopButton")->text(), QStringLiteral("Stop"));
        // Open stays disabled and hidden until a download has finished (see
        // downloadsAndReportsTheFile).
        QVERIFY(!part<QPushButton>(&dialog, "openButton")->isEnabled());
        QVERIFY(part<QPushButton>(&dialog, "openButton")->isHidden());
        QVERIFY(part<QLabel>(&dialog, "downloadLabel")->font().bold());
        QCOMPARE(part<QLabel>(&dialog, "timeLabel")->text(),
                 QStringLiteral("Time remaining: 0 minutes"));
        QCOMPARE(part<QLabel>(&dialog, "updater_icon")->pixmap().size(), QSize(96, 96));
        QVERIFY(part<QProgressBar>(&dialog, "progressBar")->minimumWidth() >= 320);
        // The default folder before any registry setting; offer() sets its own folder for each
        // updater.
        QCOMPARE(dialog.downloadDir(), QDir::homePath() + "/Downloads");
    }

    // A newer version is downloaded with its size shown, verified, named by the server, kept
    // under its partial name until complete and reported once.
    void downloadsAndReportsTheFile()
    {
        DesktopRecorder desktop;
        // Yes accepts the offer; Cancel declines the install question that follows the finished
        // download.
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Cancel});
        const QByteArray body = payload(300 * 1024);
        Route file(200, body);
        // The server's name takes precedence over the "setup.sh" at the end of the download
        // address.
        file.headers = {{"Content-Disposition", "attachment; filename=\"zorbulon 0.5.sh\""}};
        // 300 KB in 32 KB chunks sent 30 ms apart is about ten chunks over roughly 300 ms, long
        // enough to see the partial file and the size label partway through.
        file.chunkSize = 32 * 1024;
        file.chunkIntervalMs = 30;
        // Cleared so that the last recorded request is the download itself, which comes after the
        // appcast request.
        server->requests.clear();

        QSignalSpy finished(UpdateRegistry::getInstance(), &UpdateRegistry::downloadFinished);
        Offer o = offer(file, "setup.sh", {{"sha256", sha256Of(body)}});
        QVERIFY(o.dialog->isVisible());
        // While the download runs, the bytes go to "<name>.part"; the final name appears only once
        // the download is complete and verified.
        QTRY_VERIFY(filesInDownloads().contains("zorbulon 0.5.sh.part"));
        // Once the length is known the label reads "(N KB of 300 KB)", since 300*1024 bytes is
        // exactly 300 KB.
        QTRY_VERIFY(part<QLabel>(o.dialog, "downloadLabel")->text().endsWith("KB of 300 KB)"));
        QVERIFY(!filesInDownloads().contains("zorbulon 0.5.sh"));
        waitForEnd(o.dialog);

        const QString path = downloads->filePath("zorbulon 0.5.sh");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), o.appcastUrl);
        // The signal carries the appcast address and the absolute final path.
        QCOMPARE(finished.at(0).at(1).toString(), path);
        QCOMPARE(filesInDownloads(), QStringList{"zorbulon 0.5.sh"});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
        // The download request carries the same user agent as the check.
        QVERIFY(server->requests.last().contains("User-Agent: Zorbulon/0.4 (Qt; Updater)"));

        // Declining the install question of an optional update leaves "Open" for later.
        QCOMPARE(boxes.seen.size(), 2);
        // The second box is the install question; the first was the offer.
        QCOMPARE(boxes.seen[1].text,
                 QStringLiteral("<h3>In order to install the update, you may need to quit the "
                                "application.</h3>"));
        QCOMPARE(boxes.seen[1].informativeText,
                 QStringLiteral("Click \"OK\" to begin installing the update"));
        QVERIFY(part<QPushButton>(o.dialog, "openButton")->isEnabled());
        QVERIFY(!part<QPushButton>(o.dialog, "openButton")->isHidden());
        QCOMPARE(part<QLabel>(o.dialog, "timeLabel")->text(),
                 QStringLiteral("Click the \"Open\" button to apply the update"));
        // The dialog is hidden even though Open stays enabled on it.
        QVERIFY(!o.dialog->isVisible());
        QVERIFY(desktop.quitCodes.isEmpty());
        QVERIFY(desktop.opened.isEmpty());
    }

    void redirectAndUnknownLength()
    {
        DesktopRecorder desktop;
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Cancel});
        const QByteArray body = payload(64 * 1024);
        Route file(200, body);
        // Without a Content-Length the dialog cannot work out a size or a time and shows its
        // unknown-size texts.
        file.sendLength = false;
        file.chunkSize = 4 * 1024;
        file.chunkIntervalMs = 20;
        server->route("/moved/real.bin", file);
        // The offered address redirects here, yet the file is saved as get.bin, the name from the
        // address first requested.
        server->redirect("/old/get.bin", server->url("/moved/real.bin"));

        QSignalSpy finished(UpdateRegistry::getInstance(), &UpdateRegistry::downloadFinished);
        // The 404 route behind the offer prefix goes unused, because download-url points at the
        // redirecting address.
        Offer o = offer(Route(404), "unused", {{"download-url", server->url("/old/get.bin")}});
        // No length announced: a busy bar, and the bytes still reach the partial file.
        QTRY_COMPARE(part<QLabel>(o.dialog, "downloadLabel")->text(),
                     QStringLiteral("Downloading Updates..."));
        QCOMPARE(part<QLabel>(o.dialog, "timeLabel")->text(),
                 QStringLiteral("Time Remaining: Unknown"));
        // A maximum of 0 makes QProgressBar show a busy indicator instead of a percentage.
        QCOMPARE(part<QProgressBar>(o.dialog, "progressBar")->maximum(), 0);
        QTRY_VERIFY(QFileInfo(downloads->filePath("get.bin.part")).size() > 0);
        waitForEnd(o.dialog);

        QCOMPARE(finished.count(), 1);
        QFile saved(downloads->filePath("get.bin"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
    }

    // Nothing that failed is reported as finished: no rename, no signal, no install question,
    // no partial file; the dialog says what failed and the program goes on.
    void failedDownload_data()
    {
        // kind selects the failure: 0 a 404 status, 1 a connection cut after 50 KB, 2 a wrong
        // checksum, 3 a download address that is not a web address, 4 a download folder that
        // cannot be created. message is a fragment of the expected time label.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("HTTP 404") << 0 << "The server refused the download (HTTP 404).";
        QTest::newRow("connection dropped") << 1 << "The download failed:";
        QTest::newRow("wrong sha256") << 2 << "checksum does not match";
        QTest::newRow("not a web address") << 3 << "is not a web address";
        QTest::newRow("no download folder") << 4 << "Cannot create the download folder";
    }
    void failedDownload()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        DesktopRecorder desktop;
        // Yes accepts the offer; only one box is expected, so Ok is left over when the run goes as
        // planned.
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok});
        // QTest fails the function if this expected warning never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("download failed"));
        // A download address that is not a web address also logs a refusal.
        if (kind == 3)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing to download"));

        const QByteArray body = payload(200 * 1024);
        // Kind 0 serves the body with status 404.
        Route file(kind == 0 ? 404 : 200, body);
        file.chunkSize = 16 * 1024;
        file.chunkIntervalMs = 10;
        // The connection is cut after 50 KB of the 200 KB.
        if (kind == 1)
            file.dropAfter = 50 * 1024;
        QJsonObject entry;
        // The checksum of different bytes, so the complete download fails verification.
        if (kind == 2)
            entry["sha256"] = sha256Of("something else");
        // A file: address, which is not a web address.
        if (kind == 3)
            entry["download-url"] = "file:///etc/passwd";
        QString dir = downloads->path();
        if (kind == 4) {
            // The folder would have to be made inside a file (root may write anywhere else).
            QFile blocker(downloads->filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // Creating blocker/updates fails because blocker is a regular file.
            dir = downloads->filePath("blocker/updates");
        }

        QSignalSpy finished(UpdateRegistry::getInstance(), &UpdateRegistry::downloadFinished);
        // A mandatory update: a failure is still no reason to end the program.
        Offer o = offer(file, "setup.sh", entry, true, dir);
        waitForEnd(o.dialog);

        QCOMPARE(part<QLabel>(o.dialog, "downloadLabel")->text(),
                 QStringLiteral("Download failed"));
        QVERIFY2(part<QLabel>(o.dialog, "timeLabel")->text().contains(message),
                 qPrintable(part<QLabel>(o.dialog, "timeLabel")->text()));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(boxes.seen.size(), 1); // the offer; no install question
        // The partial file is gone after a failure; only kind 4's blocker file remains.
        QCOMPARE(filesInDownloads(), kind == 4 ? QStringList{"blocker"} : QStringList{});
        QVERIFY(o.dialog->isVisible());
        QPushButton *close = part<QPushButton>(o.dialog, "stopButton");
        // After a failure the Stop button reads Close, and clicking it hides the dialog.
        QCOMPARE(close->text(), QStringLiteral("Close"));
        close->click();
        QVERIFY(!o.dialog->isVisible());
        QVERIFY(desktop.quitCodes.isEmpty());
    }

    // "Stop" and the window's own close ask first; No lets the download run on, Yes ends it
    // with nothing left behind, and for a mandatory update ends the program.
    void cancelling_data()
    {
        // quitCodes lists the exit codes the program is expected to be asked to quit with; only a
        // cancelled mandatory update ends it, with code 0.
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<bool>("byClosingTheWindow");
        QTest::addColumn<QList<int>>("quitCodes");
        QTest::newRow("optional, Stop") << false << false << QList<int>{};
        QTest::newRow("optional, window closed") << false << true << QList<int>{};
        QTest::newRow("mandatory, Stop") << true << false << QList<int>{0};
    }
    void cancelling()
    {
        QFETCH(bool, mandatory);
        QFETCH(bool, byClosingTheWindow);
        QFETCH(QList<int>, quitCodes);
        DesktopRecorder desktop;
        // Yes accepts the offer, No stops the first cancel request from taking effect, and the
        // final Yes confirms the second.
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes});
        // 400 KB in 2 KB chunks every 20 ms takes about 4 s, so the download is still running
        // during both cancel requests.
        Route file(200, payload(400 * 1024));
        file.chunkSize = 2 * 1024;
        file.chunkIntervalMs = 20;
        QSignalSpy finished(UpdateRegistry::getInstance(), &UpdateRegistry::downloadFinished);
        Offer o = offer(file, "setup.sh", {}, mandatory);
        QTRY_VERIFY(QFileInfo(downloads->filePath("setup.sh.part")).size() > 0);

        // Two ways to ask for a cancel, closing the window or clicking Stop; both are expected to
        // ask the same question.
        auto stop = [&] {
            if (byClosingTheWindow)
                o.dialog->close();
            else
                part<QPushButton>(o.dialog, "stopButton")->click();
        };
        stop(); // answered No
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].title, QStringLiteral("Zorbulon update"));
        QCOMPARE(boxes.seen[1].text,
                 mandatory ? QStringLiteral("Are you sure you want to cancel the download? This "
                                            "is a mandatory update, exiting now will close the "
                                            "application")
                           : QStringLiteral("Are you sure you want to cancel the download?"));
        // Answering No leaves the download running and the dialog shown.
        QVERIFY(o.dialog->downloading());
        QVERIFY(o.dialog->isVisible());
        QVERIFY(desktop.quitCodes.isEmpty());

        stop(); // answered Yes
        // Answering Yes hides the dialog at once, before the download has wound down.
        QVERIFY(!o.dialog->isVisible());
        waitForEnd(o.dialog);
        QCOMPARE(finished.count(), 0);
        // The partial file is deleted when the download is cancelled.
        QCOMPARE(filesInDownloads(), QStringList{});
        QCOMPARE(desktop.quitCodes, quitCodes);
        QCOMPARE(boxes.seen.size(), 3);
    }

    // Accepting the install question starts the downloaded file once and ends the program; a
    // file that cannot start is named in an error and the program goes on.
    void installing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("opensWithTheDesktop");
        // The script writes "<path>.ran" next to itself through $0, which shows that it actually
        // ran.
        QTest::newRow("script") << "setup.sh"
                                << QByteArray("#!/bin/sh\necho installed > \"$0.ran\"\n") << true
                                << false;
        // A .deb is expected to be handed to the desktop's file handler, which is recorded in
        // desktop.opened, and it counts as started.
        QTest::newRow("Debian package")
            << "zorbulon_0.5_amd64.deb" << QByteArray("!<arch>\n") << true << true;
        // A text file neither runs nor opens, and an error box follows.
        QTest::newRow("not a program")
            << "notes.txt" << QByteArray("just words\n") << false << false;
        // The desktop has no program for packages: the error says where the file is and how to
        // install it.
        QTest::newRow("Debian package, nothing opens it")
            << "zorbulon_0.6_amd64.deb" << QByteArray("!<arch>\n") << false << false;
    }
    void installing()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, body);
        QFETCH(bool, starts);
        QFETCH(bool, opensWithTheDesktop);
        DesktopRecorder desktop;
        const bool debianWithoutOpener = !starts && fileName.endsWith(".deb");
        // With the handler for file: addresses unset, nothing on the desktop can open the package.
        if (debianWithoutOpener)
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Yes accepts the offer, Ok accepts the install question, and Close dismisses the error
        // box when one appears.
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Close});
        if (!starts)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot start"));
        // A matching sha256 is sent, so only the starting step can fail.
        Offer o = offer(Route(200, body), fileName, {{"sha256", sha256Of(body)}});
        waitForEnd(o.dialog);

        const QString path = downloads->filePath(fileName);
        if (starts) {
            // Starting the file ends the program with code 0 after two boxes: the offer and the
            // install question.
            QCOMPARE(desktop.quitCodes, QList<int>{0});
            QCOMPARE(boxes.seen.size(), 2);
        } else {
            QVERIFY(desktop.quitCodes.isEmpty());
            // The third box is the start error, which gives the file's full path.
            QCOMPARE(boxes.seen.size(), 3);
            QCOMPARE(boxes.seen[2].title, QStringLiteral("Zorbulon update"));
            QVERIFY2(boxes.seen[2].text.contains(path), qPrintable(boxes.seen[2].text));
            // For a .deb the error also gives the apt-get command with that path.
            if (debianWithoutOpener)
                QVERIFY2(boxes.seen[2].text.contains("sudo apt-get install " + path),
                         qPrintable(boxes.seen[2].text));
        }
        if (opensWithTheDesktop)
            QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        else
            QVERIFY(desktop.opened.isEmpty());
        if (fileName.endsWith(".sh")) {
            // The script runs on its own, so the test polls for its marker file.
            QTRY_VERIFY(QFile::exists(path + ".ran"));
            // "Open" again after a start does not start it twice.
            QFile::remove(path + ".ran");
            // Calls openDownload by name through the meta-object system, as the Open button would.
            QMetaObject::invokeMethod(o.dialog, "openDownload");
            QTest::qWait(300);
            QVERIFY(!QFile::exists(path + ".ran"));
            // Still a single quit request: the second Open neither starts the file nor asks to
            // quit again.
            QCOMPARE(desktop.quitCodes, QList<int>{0});
        }
    }
};

UPDATER_TEST_MAIN(TestDownloader)

#include "tst_downloader.moc"
