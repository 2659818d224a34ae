#include "hero/herocontroller.h"
#include "platform/x11input.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Qt runs offscreen here, while the input layer's own X connection finds no display: the layer
// must ask for the permissions dialog, and only once someone can hear it.
class TestInputHookNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void permissionsErrorOnceTheLoopRuns_data();
    void permissionsErrorOnceTheLoopRuns();
    void cursorSourceWithoutDisplay();
    void cleanup() { qunsetenv("DISPLAY"); }
};

namespace {

// A display number with no X server behind it.
QByteArray deadDisplay()
{
    for (int n = 973; n < 1100; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return ":" + QByteArray::number(n);
    }
    qFatal("no free display number");
}

} // namespace

void TestInputHookNoDisplay::permissionsErrorOnceTheLoopRuns_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("DISPLAY unset") << QByteArray();
    QTest::newRow("nothing listening on DISPLAY") << deadDisplay();
}

void TestInputHookNoDisplay::permissionsErrorOnceTheLoopRuns()
{
    QFETCH(QByteArray, display);
    if (display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no global key events"));
    HeroController hero;
    // Connected after construction, as the scene is.
    QSignalSpy permissions(&hero, &HeroController::permissionsError);
    QCOMPARE(permissions.count(), 0);
    QTRY_COMPARE(permissions.count(), 1);
    QTest::qWait(100);
    QCOMPARE(permissions.count(), 1);
}

void TestInputHookNoDisplay::cursorSourceWithoutDisplay()
{
    qputenv("DISPLAY", deadDisplay());
    X11Input source;
    QCOMPARE(source.start(nullptr), X11Input::StartResult::NoDisplay);
    QCOMPARE(source.position(), QPointF());
    QVERIFY(!source.leftButtonDown());
    QVERIFY(!source.rightButtonDown());
}

QTEST_MAIN(TestInputHookNoDisplay)
#include "tst_inputhook_nodisplay.moc"
