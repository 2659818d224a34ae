#include "hero/spriteitem.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records what a sprite asks of its surface.
struct RecordingSurface : SpriteSurface
{
    struct Shown
    {
        int id = 0;
        int frame = -1;
        QPointF topLeft;
        qreal rotation = 0;
        qreal opacity = 0;
    };

    int addFrame(int id, const QImage &frame) override
    {
        if (refuseAfter >= 0 && accepted >= refuseAfter)
            return 0;
        ++accepted;
        if (!id) {
            added.append(QList<QImage>());
            id = int(added.size());
        }
        added[id - 1] << frame;
        return id;
    }
    void removeFrames(int id) override { removed << id; }
    void show(int id, int frame, QPointF topLeft, qreal rotation, qreal opacity) override
    {
        visible = true;
        last = {id, frame, topLeft, rotation, opacity};
        ++shows;
    }
    void hide() override
    {
        visible = false;
        ++hides;
    }

    // Every frame handed over, by set.
    QList<QList<QImage>> added;
    // Frames taken so far, and how many it takes before refusing any (-1: no limit).
    int accepted = 0;
    int refuseAfter = -1;
    QList<int> removed;
    Shown last;
    bool visible = false;
    int shows = 0;
    int hides = 0;
};

RecordingSurface *made = nullptr;

} // namespace

class TestSpriteSurface : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *parent = nullptr;
    SpriteItem *sprite = nullptr;

    // Lets the event loop turn, so that the sprite decodes and tells its surface.
    static void settle() { QTest::qWait(30); }

private slots:
    void init()
    {
        made = nullptr;
        SpriteItem::setSurfaceFactory([] { return made = new RecordingSurface; });
        window = std::make_unique<QQuickWindow>();
        window->setGeometry(100, 50, 400, 300);
        parent = new QQuickItem(window->contentItem());
        parent->setPosition(QPointF(20, 10));
        sprite = new SpriteItem(parent);
        sprite->setPosition(QPointF(30, 40));
        sprite->setSize(QSizeF(80, 40));
        sprite->setSource(QUrl::fromLocalFile(QStringLiteral(TEST_IMAGES "/idle.gif")));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
        QVERIFY(made);
    }

    void cleanup()
    {
        window.reset();
        SpriteItem::setSurfaceFactory({});
    }

    void handsOverItsFramesAndLeavesTheScene()
    {
        // Decoded once at the item's size and handed over; the item keeps no pixels.
        QCOMPARE(made->added.size(), 1);
        QCOMPARE(made->added.first().size(), 2);
        QCOMPARE(made->added.first().first().size(), QSize(80, 40));
        QCOMPARE(sprite->frameCount(), 2);
        QCOMPARE(sprite->frameSize(), QSize(80, 40));
        QVERIFY(!sprite->flags().testFlag(QQuickItem::ItemHasContents));
        // Out of the scene, so that its moves make the window draw nothing.
        QCOMPARE(sprite->parentItem(), nullptr);
        QCOMPARE(sprite->parent(), parent);
        QVERIFY(sprite->outOfScene());

        QVERIFY(made->visible);
        QCOMPARE(made->last.id, 1);
        // The window's place, the parent's and its own.
        QCOMPARE(made->last.topLeft, QPointF(100 + 20 + 30, 50 + 10 + 40));
        QCOMPARE(made->last.rotation, 0.0);
        QCOMPARE(made->last.opacity, 1.0);
    }

    void tellsTheSurfaceWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QPointF>("topLeft");
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<qreal>("opacity");
        const QPointF at(150, 100);
        QTest::newRow("moved") << "move" << true << QPointF(155.5, 93) << 0.0 << 1.0;
        QTest::newRow("turned") << "turn" << true << at << 20.0 << 1.0;
        QTest::newRow("faded with its parent") << "fade" << true << at << 0.0 << 0.25;
        QTest::newRow("parent fully transparent") << "clear" << false << at << 0.0 << 1.0;
        QTest::newRow("parent hidden") << "hideParent" << false << at << 0.0 << 1.0;
        QTest::newRow("window hidden") << "hideWindow" << false << at << 0.0 << 1.0;
        QTest::newRow("window moved") << "moveWindow" << true << QPointF(170, 130) << 0.0 << 1.0;
    }

    void tellsTheSurfaceWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, visible);
        QFETCH(QPointF, topLeft);
        QFETCH(qreal, rotation);
        QFETCH(qreal, opacity);
        if (change == QLatin1String("move"))
            sprite->setPosition(QPointF(35.5, 33));
        else if (change == QLatin1String("turn"))
            sprite->setRotation(20);
        else if (change == QLatin1String("fade")) {
            sprite->setOpacity(0.5);
            parent->setOpacity(0.5);
        } else if (change == QLatin1String("clear"))
            parent->setOpacity(0);
        else if (change == QLatin1String("hideParent"))
            parent->setVisible(false);
        else if (change == QLatin1String("hideWindow"))
            window->hide();
        else if (change == QLatin1String("moveWindow"))
            window->setPosition(120, 80);
        settle();
        QCOMPARE(made->visible, visible);
        QCOMPARE(sprite->showing(), visible);
        if (!visible) {
            // Nothing kept while it cannot be seen.
            QCOMPARE(made->removed, QList<int>{1});
            return;
        }
        QCOMPARE(made->last.topLeft, topLeft);
        QCOMPARE(made->last.rotation, rotation);
        QCOMPARE(made->last.opacity, opacity);
    }

    // Another animation (the hero starting to run): the last frame stays until the new one is
    // decoded, never a moment without the hero.
    void staysShownWhileTheNextAnimationDecodes()
    {
        const int hides = made->hides;
        sprite->setSource(QUrl::fromLocalFile(QStringLiteral(TEST_IMAGES "/runleft.png")));
        settle();
        sprite->setSource(QUrl::fromLocalFile(QStringLiteral(TEST_IMAGES "/idle.gif")));
        settle();
        QCOMPARE(made->hides, hides);
        QVERIFY(made->visible);
        QCOMPARE(made->last.id, 1);
        QCOMPARE(made->added.size(), 2); // both decoded once; the idle frames came from the cache
    }

    // Several changes in one turn of the event loop reach the surface as one.
    void tellsOncePerTurn()
    {
        const int before = made->shows;
        sprite->setX(31);
        sprite->setY(41);
        sprite->setRotation(5);
        settle();
        QCOMPARE(made->shows, before + 1);
        QCOMPARE(made->last.topLeft, QPointF(151, 101));
    }

    void showsEachFrameInTurn()
    {
        const int first = made->last.frame;
        QSignalSpy frames(sprite, &SpriteItem::currentFrameChanged);
        QVERIFY(frames.wait(1000));
        settle();
        QCOMPARE(made->last.frame, sprite->currentFrame());
        QVERIFY(made->last.frame != first);
    }

    // While it moves every 20 ms (as it does after the cursor), a new frame goes with the next
    // move: one change per move, and every frame still shown.
    void newFramesRideOnMoves()
    {
        QSignalSpy frames(sprite, &SpriteItem::currentFrameChanged);
        QList<int> shownFrames;
        const int before = made->shows;
        const int moves = 40;
        for (int i = 1; i <= moves; ++i) {
            sprite->setX(30 + i);
            QTest::qWait(20);
            shownFrames << made->last.frame;
        }
        settle();
        QVERIFY2(frames.count() >= 4, qPrintable(QString::number(frames.count())));
        QVERIFY2(made->shows - before <= moves + 1,
                 qPrintable(QStringLiteral("%1 shows for %2 moves and %3 frames")
                                .arg(made->shows - before)
                                .arg(moves)
                                .arg(frames.count())));
        QVERIFY(shownFrames.contains(0) && shownFrames.contains(1));
        // Once the moves stop, the frame on show follows within a turn or two of the loop,
        // however slow the machine (a sanitizer build is).
        QTRY_COMPARE(made->last.frame, sprite->currentFrame());
    }

    // A surface that cannot keep all of an animation's frames gives back those it took; the
    // item keeps them itself.
    void keepsTheFramesWhenTheSurfaceRefusesThem()
    {
        made->refuseAfter = made->accepted + 1;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("surface cannot keep the frames"));
        sprite->setSource(QUrl::fromLocalFile(QStringLiteral(TEST_IMAGES "/delays.gif")));
        settle();
        QCOMPARE(made->added.size(), 2);
        QCOMPARE(made->added.last().size(), 1);
        QCOMPARE(made->removed, QList<int>{2});
        QCOMPARE(sprite->frameCount(), 3);
        QCOMPARE(sprite->frameSize(), QSize(80, 40));
    }

    // The overlay sizes its window by it.
    void saysWhenItLeavesTheScene()
    {
        auto *other = new SpriteItem;
        other->setParent(parent);
        QSignalSpy left(other, &SpriteItem::outOfSceneChanged);
        other->setSize(QSizeF(80, 40));
        other->setSource(QUrl::fromLocalFile(QStringLiteral(TEST_IMAGES "/idle.gif")));
        other->setParentItem(parent);
        QVERIFY(!other->outOfScene());
        settle();
        QCOMPARE(left.count(), 1);
        QVERIFY(other->outOfScene());
    }

    // Where the desktop offers no surface, the item draws in its scene as before.
    void drawsInTheSceneWithoutASurface()
    {
        SpriteItem::setSurfaceFactory([] { return nullptr; });
        auto *other = new SpriteItem(parent);
        other->setSize(QSizeF(80, 40));
        other->setSource(QUrl::fromLocalFile(QStringLiteral(TEST_IMAGES "/idle.gif")));
        settle();
        QVERIFY(other->showing());
        QCOMPARE(other->parentItem(), parent);
        QVERIFY(!other->outOfScene());
        QVERIFY(other->flags().testFlag(QQuickItem::ItemHasContents));
        QCOMPARE(other->frameCount(), 2);
    }
};

QTEST_MAIN(TestSpriteSurface)
#include "tst_spritesurface.moc"
