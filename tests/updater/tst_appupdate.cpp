#include "app/appcontroller.h"
#include "content/contentconfig.h"
#include "downloader.h"
#include "updater.h"
#include "updateregistry.h"
#include "updatertestsupport.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
QStringList s_messages;
QtMessageHandler s_previous = nullptr;
void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_messages.append(message);
    s_previous(type, context, message);
}
} // namespace

// The application controller's update check: its settings, its address on the content server,
// the check against the embedded server, and its three slots.
class TestAppUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        s_previous = qInstallMessageHandler(record);
        // A settings store of this test's own, read before the first settings object exists.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void cleanupTestCase() { qInstallMessageHandler(s_previous); }

    void checksTheEmbeddedServerAtStart()
    {
        ContentConfig::setConfiguredBaseUrl(QString());
        DesktopRecorder desktop;
        BoxAnswerer boxes;
        QSignalSpy finished(UpdateRegistry::getInstance(), &UpdateRegistry::checkingFinished);
        AppController controller;
        const QString url = controller.updateAppcastUrl();
        QCOMPARE(url, controller.contentBaseUrl() + "/api/updates.json");
        QVERIFY(url.startsWith("http://127.0.0.1:"));

        UpdateRegistry *registry = UpdateRegistry::getInstance();
        Updater *updater = registry->getUpdater(url);
        QCOMPARE(registry->getModuleVersion(url), QStringLiteral("0.4"));
        QCOMPARE(registry->getModuleName(url), QStringLiteral("Zorbulon"));
        QCOMPARE(registry->getUserAgentString(url), QStringLiteral("Zorbulon/0.4 (Qt; Updater)"));
        QVERIFY(registry->getNotifyOnFinish(url));
        QVERIFY(registry->getNotifyOnUpdate(url));
        QVERIFY(!registry->usesCustomAppcast(url));
        QVERIFY(registry->getDownloaderEnabled(url));
        QVERIFY(updater->mandatoryUpdate());
        QVERIFY(!registry->usesCustomInstallProcedures(url));
        QCOMPARE(registry->getPlatformKey(url), QStringLiteral("linux"));
        QCOMPARE(updater->downloader()->downloadDir(),
                 QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));

        // The bundled releases offer no update: the box says so, and the changelog is logged.
        s_messages.clear();
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.at(0).at(0).toString(), url);
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("<h3>Congratulations! You are running the latest version of "
                                "Zorbulon</h3>"));
        QVERIFY(s_messages.contains(QStringLiteral("Updater: ")));
        QVERIFY(desktop.quitCodes.isEmpty());
    }

    // "Tell me when no update is available" off: the check still runs and logs its outcome, and
    // no box says it. The setting is read at start.
    void noBoxWhenTheUserSaidSo()
    {
        ContentConfig::setConfiguredBaseUrl(QString());
        QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"))
            .setValue(QStringLiteral("updates/tellNoUpdate"), false);
        DesktopRecorder desktop;
        BoxAnswerer boxes;
        QSignalSpy finished(UpdateRegistry::getInstance(), &UpdateRegistry::checkingFinished);
        s_messages.clear();
        AppController controller;
        QVERIFY(!controller.tellNoUpdate());
        QVERIFY(finished.wait(15000));
        QTRY_VERIFY(s_messages.contains("Updater: Zorbulon 0.4 is the latest version"));
        QTest::qWait(300);
        QCOMPARE(boxes.seen.size(), 0);

        // Switched on again, it is stored at once for the next start.
        controller.setTellNoUpdate(true);
        QCOMPARE(QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"))
                     .value(QStringLiteral("updates/tellNoUpdate"))
                     .toString(),
                 QStringLiteral("true"));
    }

    void slotsAnswerOnlyTheirAddress()
    {
        ContentConfig::setConfiguredBaseUrl("http://127.0.0.1:9");
        DesktopRecorder desktop;
        AppController controller;
        const QString url = controller.updateAppcastUrl();
        QCOMPARE(url, QStringLiteral("http://127.0.0.1:9/api/updates.json"));

        s_messages.clear();
        controller.updateChangelog("http://127.0.0.1:9/API/updates.json");
        controller.displayAppcast(url, "{}");
        QVERIFY(s_messages.isEmpty());
        controller.updateChangelog(url);
        QCOMPARE(s_messages, QStringList{"Updater: "});

        // The dialog starts the installer after its question; the slot only notes the file.
        controller.downloadFinished(url, "/tmp/zorbulon-0.5.deb");
        QVERIFY(desktop.quitCodes.isEmpty());
        QVERIFY(desktop.opened.isEmpty());
        ContentConfig::setConfiguredBaseUrl(QString());
    }

private:
    QTemporaryDir m_config;
};

UPDATER_TEST_MAIN(TestAppUpdate)

#include "tst_appupdate.moc"
