#include "app/windowplaces.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QPoint>)

// Where a settings window opens: its stored place while that is on a screen, else a cascade
// that keeps every window's title in sight.
class TestWindowPlaces : public QObject
{
    Q_OBJECT

private slots:
    void choose_data()
    {
        QTest::addColumn<std::optional<QPoint>>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("order");
        QTest::addColumn<QPoint>("place");

        // 1280x800 with a 32 px panel at the top; a second screen to its right.
        const QRect laptop(0, 32, 1280, 768);
        const QRect monitor(1280, 0, 1920, 1080);
        const QSize settings(440, 400);
        // The cascade starts 250 px left of and above the middle of the first screen (640, 416).
        QTest::newRow("first window")
            << std::optional<QPoint>() << settings << QList<QRect>{laptop} << 0 << QPoint(390, 166);
        QTest::newRow("third window, two steps on")
            << std::optional<QPoint>() << QSize(350, 300) << QList<QRect>{laptop} << 2
            << QPoint(454, 230);
        QTest::newRow("far in the cascade, kept on the screen")
            << std::optional<QPoint>() << settings << QList<QRect>{laptop} << 9 << QPoint(678, 400);
        QTest::newRow("stored place") << std::optional<QPoint>(QPoint(60, 380)) << settings
                                      << QList<QRect>{laptop} << 3 << QPoint(60, 380);
        QTest::newRow("stored on the second screen")
            << std::optional<QPoint>(QPoint(2000, 500)) << settings << QList<QRect>{laptop, monitor}
            << 0 << QPoint(2000, 500);
        QTest::newRow("second screen gone: the cascade")
            << std::optional<QPoint>(QPoint(2000, 500)) << settings << QList<QRect>{laptop} << 1
            << QPoint(422, 198);
        QTest::newRow("hanging over the right edge: moved in")
            << std::optional<QPoint>(QPoint(1100, 300)) << settings << QList<QRect>{laptop} << 0
            << QPoint(840, 300);
        QTest::newRow("title under the top panel: moved down")
            << std::optional<QPoint>(QPoint(200, 30)) << settings << QList<QRect>{laptop} << 0
            << QPoint(200, 32);
        QTest::newRow("no screen known")
            << std::optional<QPoint>() << settings << QList<QRect>{} << 2 << QPoint(64, 64);
    }

    void choose()
    {
        QFETCH(std::optional<QPoint>, stored);
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, screens);
        QFETCH(int, order);
        QFETCH(QPoint, place);
        QCOMPARE(WindowPlaces::choose(stored, size, screens, order), place);
    }

    // A stored place outlives the program in the settings file; anything else under the key
    // counts as none.
    void storedInTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Zorbulon.conf");
        {
            QSettings settings(path, QSettings::IniFormat);
            WindowPlaces(&settings).store("Windows/OffsetsWindow", QPoint(61, 421));
        }
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value("windowPlaces/OffsetsWindow").toPoint(), QPoint(61, 421));
        WindowPlaces places(&settings);
        // Small enough to fit the test's screen where it was left.
        const QSize size(200, 100);
        QCOMPARE(places.place("Windows/OffsetsWindow", size, 0), QPoint(61, 421));
        settings.setValue("windowPlaces/OffsetsWindow", "somewhere");
        QVERIFY(places.place("Windows/OffsetsWindow", size, 0) != QPoint(61, 421));
    }
};

QTEST_MAIN(TestWindowPlaces)
#include "tst_windowplaces.moc"
