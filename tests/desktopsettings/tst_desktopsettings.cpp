/*
 * Tests the desktop settings of the application controller: the autostart entry written under the
 * XDG config folder and the stored full-screen setting. init points XDG_CONFIG_HOME at one
 * temporary folder that lives as long as the test object, so the entry path and anything a slot
 * leaves there are shared across slots. Data-driven cases cover how a program path is quoted for
 * the entry's Exec line and how the command line is searched for the autostart marker; the other
 * slots drive the controller's setters and check the file, the change signals and the stored
 * value.
 */
#include "app/appcontroller.h"
#include "app/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The two desktop settings of the settings window: starting with the desktop (an XDG autostart
// entry) and stepping aside for full-screen windows (stored).
class TestDesktopSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The temporary folder can fail to be created, and every later path depends on it.
        QVERIFY(m_config.isValid());
        // Must be set before Autostart or the controller resolves the entry path.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void execArgument_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "/usr/bin/zorbulon"
                               << "/usr/bin/zorbulon";
        QTest::newRow("space") << "/opt/my apps/zorbulon"
                               << "\"/opt/my apps/zorbulon\"";
        // Inside the quotes, a quote, dollar or backquote gets two backslashes before it, as the
        // escaped literal shows.
        QTest::newRow("quote, dollar and backquote") << "/a\"b$c`d"
                                                     << "\"/a\\\\\"b\\\\$c\\\\`d\"";
        // A single backslash becomes four inside quotes.
        QTest::newRow("backslash") << "/a\\b"
                                   << "\"/a\\\\\\\\b\"";
        // A percent is doubled, and the path needs no quotes.
        QTest::newRow("percent") << "/100%/zorbulon"
                                 << "/100%%/zorbulon";
    }

    void execArgument()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QCOMPARE(Autostart::execArgument(program), argument);
    }

    void startWithDesktopWritesAndRemovesTheEntry()
    {
        const QString entry = m_config.filePath(QStringLiteral("autostart/zorbulon.desktop"));
        // The entry path follows the XDG_CONFIG_HOME set in init.
        QCOMPARE(Autostart::entryPath(), entry);
        AppController controller;
        QSignalSpy changed(&controller, &AppController::startWithDesktopChanged);
        QVERIFY(!controller.startWithDesktop());

        controller.setStartWithDesktop(true);
        QVERIFY(QFile::exists(entry));
        QVERIFY(controller.startWithDesktop());
        QCOMPARE(changed.count(), 1);
        QSettings desktopFile(entry, QSettings::IniFormat);
        // The marker tells the program that the session started it.
        QCOMPARE(desktopFile.value(QStringLiteral("Desktop Entry/Exec")).toString(),
                 QCoreApplication::applicationFilePath() + " --autostart");
        QCOMPARE(desktopFile.value(QStringLiteral("Desktop Entry/Type")).toString(),
                 QStringLiteral("Application"));
        // Needs desktop-file-validate on the PATH; it must finish within 30 seconds, exit with 0
        // and print nothing on standard output.
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(),
                 validate.readAllStandardOutput().constData());

        // Setting the value it already has emits no signal.
        controller.setStartWithDesktop(true);
        QCOMPARE(changed.count(), 1);
        controller.setStartWithDesktop(false);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!controller.startWithDesktop());
        QCOMPARE(changed.count(), 2);

        // The box shows the file, also one the user made or removed elsewhere.
        QVERIFY(Autostart::setEnabled(true, QStringLiteral("/usr/bin/zorbulon")));
        // setEnabled writes the entry without the controller, yet the getter reports it.
        QVERIFY(controller.startWithDesktop());
    }

    void startedByTheSession_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("bySession");
        QTest::newRow("by hand") << QStringList{"zorbulon"} << false;
        QTest::newRow("by the autostart entry") << QStringList{"zorbulon", "--autostart"} << true;
        QTest::newRow("among other arguments")
            << QStringList{"zorbulon", "-display", ":1", "--autostart"} << true;
        // The first argument is the program name, so a lone marker there does not count.
        QTest::newRow("a program of that name") << QStringList{"--autostart"} << false;
    }
    void startedByTheSession()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, bySession);
        QCOMPARE(Autostart::startedBy(arguments), bySession);
    }

    void unwritableFolderLeavesTheBoxOff()
    {
        // A file where the autostart folder should be.
        QDir(m_config.filePath(QStringLiteral("autostart"))).removeRecursively();
        QFile blocker(m_config.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppController controller;
        QSignalSpy changed(&controller, &AppController::startWithDesktopChanged);
        // The failure must log a warning matching "autostart"; the test also fails if it never
        // appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("autostart"));
        controller.setStartWithDesktop(true);
        QVERIFY(!controller.startWithDesktop());
        // One change signal is emitted even though the value stays off.
        QCOMPARE(changed.count(), 1);
        // Removing the blocker lets later slots create the folder again.
        QVERIFY(blocker.remove());
    }

    void hideOverFullScreenIsOnByDefaultAndStored()
    {
        {
            AppController controller;
            QVERIFY(controller.hideOverFullScreen());
            QSignalSpy changed(&controller, &AppController::hideOverFullScreenChanged);
            // The second identical call emits nothing.
            controller.setHideOverFullScreen(false);
            controller.setHideOverFullScreen(false);
            QCOMPARE(changed.count(), 1);
            QVERIFY(!controller.steppedAside());
        }
        // Reads the controller's stored settings directly, where the value is kept as the string
        // "false".
        QSettings store(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"));
        QCOMPARE(store.value(QStringLiteral("desktop/hideOverFullScreen")).toString(),
                 QStringLiteral("false"));
        // A new controller picks up the stored value instead of the default.
        AppController again;
        QVERIFY(!again.hideOverFullScreen());
    }

private:
    // Created once with the test object and shared by every slot.
    QTemporaryDir m_config;
};

QTEST_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
