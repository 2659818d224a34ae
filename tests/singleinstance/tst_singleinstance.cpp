/*
 * Tests how SingleInstance turns an X display name into a key, and how that key guards a lock file
 * in a runtime directory. A second instance for the same display is refused the lock and may ask
 * the holder, over a local socket, to show its settings. The holder emits showSettingsRequested
 * only after listen() and only for an exact "show-settings" line.
 */
#include "app/singleinstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void displayKey_data();
    void displayKey();
    void secondHolderIsRefusedAndAsksTheFirst();
    void unknownRequestsAreIgnored();
};

void TestSingleInstance::displayKey_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("key");
    QTest::newRow("local") << ":0"
                           << "0";
    QTest::newRow("screen ignored") << ":0.1"
                                    << "0";
    QTest::newRow("unix host is local") << "unix:3"
                                        << "3";
    // A remote host is kept and its colon becomes a dash, while the screen part ".0" is dropped.
    QTest::newRow("remote host") << "localhost:10.0"
                                 << "localhost-10";
    QTest::newRow("wayland") << "wayland-0"
                             << "wayland-0";
    // The slash becomes an underscore, so the key cannot reach outside the runtime directory.
    QTest::newRow("no slash into the path") << "../x:1"
                                            << ".._x-1";
    QTest::newRow("none") << ""
                          << "default";
}

void TestSingleInstance::displayKey()
{
    QFETCH(QString, display);
    QFETCH(QString, key);
    QCOMPARE(SingleInstance::displayKey(display), key);
}

void TestSingleInstance::secondHolderIsRefusedAndAsksTheFirst()
{
    QTemporaryDir runtime;
    SingleInstance first(QStringLiteral(":5"), runtime.path());
    QVERIFY(first.acquire());
    // The lock file name carries the key "5" taken from ":5".
    QCOMPARE(first.lockPath(), runtime.filePath(QStringLiteral("zorbulon-5.lock")));

    // ":5.0" drops its screen and gives the same key "5", so it meets the first lock.
    SingleInstance second(QStringLiteral(":5.0"), runtime.path());
    QVERIFY(!second.acquire());
    // Not listening yet: the ask gives up after its time.
    QVERIFY(!second.askToShowSettings(300));

    QSignalSpy shown(&first, &SingleInstance::showSettingsRequested);
    QVERIFY(first.listen());
    QVERIFY(second.askToShowSettings(3000));
    QVERIFY(shown.wait(3000));
    QCOMPARE(shown.count(), 1);

    // A different display gives a different key and so a lock of its own.
    SingleInstance otherDisplay(QStringLiteral(":6"), runtime.path());
    QVERIFY(otherDisplay.acquire());
}

void TestSingleInstance::unknownRequestsAreIgnored()
{
    QTemporaryDir runtime;
    SingleInstance first(QStringLiteral(":7"), runtime.path());
    QVERIFY(first.acquire());
    QVERIFY(first.listen());
    QSignalSpy shown(&first, &SingleInstance::showSettingsRequested);

    QLocalSocket socket;
    socket.connectToServer(first.socketPath());
    QVERIFY(socket.waitForConnected(3000));
    // Neither line is exactly "show-settings", so neither may emit.
    socket.write("quit\nshow-settings-now\n");
    QVERIFY(socket.waitForBytesWritten(3000));
    // No signal is expected here, so only a fixed wait can show that none came.
    QTest::qWait(300);
    QCOMPARE(shown.count(), 0);
    socket.write("show-settings\n");
    QVERIFY(shown.wait(3000));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
