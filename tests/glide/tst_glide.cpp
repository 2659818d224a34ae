#include "hero/glide.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

class TestGlide : public QObject
{
    Q_OBJECT

private slots:
    void jumpsWithoutADelay()
    {
        QQuickItem item;
        Glide glide;
        glide.setTarget(&item);
        glide.moveTo(12.25, -3.5);
        glide.turnTo(80);
        QCOMPARE(item.position(), QPointF(12.25, -3.5));
        QCOMPARE(item.rotation(), 80.0);
        QVERIFY(!glide.running());
    }

    // Sent on every 20 ms, to the same place or a new one: where it stands along the way and
    // when it arrives (exactly, so that a hero asleep there is not woken by a rounding error).
    // Sent on to where it is going already, it keeps its pace instead of starting the delay
    // again at every sample and never quite arriving.
    void glidesOverItsDelay_data()
    {
        QTest::addColumn<bool>("turn");
        QTest::addColumn<bool>("sameEnd");
        QTest::addColumn<qreal>("end");
        QTest::newRow("move, sent on to the same place") << false << true << 100.3;
        QTest::newRow("turn, sent on to the same angle") << true << true << -20.7;
        QTest::newRow("move, each time a little further") << false << false << 100.3;
    }

    void glidesOverItsDelay()
    {
        QFETCH(bool, turn);
        QFETCH(bool, sameEnd);
        QFETCH(qreal, end);
        QQuickItem item;
        item.setPosition(QPointF(0.1, 0));
        Glide glide;
        glide.setTarget(&item);
        glide.setFollowDelay(200);
        glide.setTurnDuration(200);
        QSignalSpy runningChanged(&glide, &Glide::runningChanged);
        const auto where = [&] { return turn ? item.rotation() : item.x(); };
        const auto send = [&](qreal to) {
            if (turn)
                glide.turnTo(to);
            else
                glide.moveTo(to, 7);
        };

        QElapsedTimer clock;
        clock.start();
        send(end);
        QVERIFY(glide.running());
        QCOMPARE(runningChanged.count(), 1);
        // Readings taken on the way; a slow machine may leave out some of them.
        bool partwaySeen = false, partwayRight = true;
        QString partway;
        bool lateSeen = false, arrivedInTime = true;
        qreal to = end;
        const int sendUntil = sameEnd ? 450 : 250;
        while (clock.elapsed() < 650) {
            QTest::qWait(20);
            const qint64 t = clock.elapsed();
            if (t >= 60 && t < 150) {
                // Partway after a fraction of the delay, not at either end.
                partwaySeen = true;
                partwayRight = partwayRight && std::abs(where()) > 0.5 && where() != to;
                partway += QStringLiteral(" %1 ms: %2").arg(t).arg(where());
            }
            if (t >= 300 && t < sendUntil) {
                lateSeen = true;
                arrivedInTime = arrivedInTime && where() == to;
            }
            if (t < sendUntil) {
                to = sameEnd ? end : to + 0.01;
                send(to);
            }
        }
        if (partwaySeen)
            QVERIFY2(partwayRight, qPrintable(partway));
        if (sameEnd && lateSeen)
            QVERIFY(arrivedInTime);
        QVERIFY2(where() == to, qPrintable(QString::number(where() - to)));
        QVERIFY(!glide.running());
        QCOMPARE(runningChanged.count(), 2);
        if (!turn)
            QCOMPARE(item.y(), 7.0);
    }

    void stopsWhereItStands()
    {
        QQuickItem item;
        Glide glide;
        glide.setTarget(&item);
        glide.setFollowDelay(60000);
        glide.moveTo(500, 500);
        QTRY_VERIFY(item.x() > 0);
        glide.stop();
        const QPointF stopped = item.position();
        QVERIFY(stopped.x() < 500);
        QTest::qWait(100);
        QCOMPARE(item.position(), stopped);
        QVERIFY(!glide.running());
    }
};

QTEST_MAIN(TestGlide)
#include "tst_glide.moc"
