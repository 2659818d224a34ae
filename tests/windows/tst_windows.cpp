#include "games/gamecontroller.h"
#include "hero/herocontroller.h"
#include "hero/keysink.h"
#include "scenetestsetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qtestsupport_gui.h>
#include <QtQuickTest>

// Types into the settings windows, which are windows of their own: Quick Test's key functions
// only reach the test case's window.
class Keyboard : public QObject
{
    Q_OBJECT

public:
    // Gives `item` the keyboard focus in its activated window.
    Q_INVOKABLE bool focus(QQuickItem *item)
    {
        if (!item || !item->window())
            return false;
        QQuickWindow *window = item->window();
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        item->forceActiveFocus();
        return QTest::qWaitFor([item] { return item->hasActiveFocus(); });
    }

    // Types `text` into the window holding `item`, one key at a time.
    Q_INVOKABLE void type(QQuickItem *item, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(item->window(), c.toLatin1());
    }

    // Clears the focused text: select all, then delete.
    Q_INVOKABLE void clear(QQuickItem *item)
    {
        QTest::keyClick(item->window(), Qt::Key_A, Qt::ControlModifier);
        erase(item);
    }

    Q_INVOKABLE void erase(QQuickItem *item) { QTest::keyClick(item->window(), Qt::Key_Backspace); }

    // One key (Qt.Key_Tab, ...) pressed and released in the window holding `item`.
    Q_INVOKABLE void key(QQuickItem *item, int key)
    {
        QTest::keyClick(item->window(), Qt::Key(key));
    }

    // A key pressed anywhere on the desktop, as the input layer reports it to the controller.
    Q_INVOKABLE void desktopKey(QObject *controller, int key, bool rightHand, bool pressed)
    {
        if (auto *sink = dynamic_cast<KeySink *>(controller))
            sink->keyEvent(key, rightHand, pressed);
    }
};

// The store as another program would read it.
class Store : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QVariant value(const QString &key) const
    {
        QSettings settings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"));
        return settings.value(key);
    }
    Q_INVOKABLE bool contains(const QString &key) const
    {
        QSettings settings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"));
        return settings.contains(key);
    }
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value)
    {
        QSettings settings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"));
        settings.setValue(key, value);
    }
};

// Gives every test file the real hero and game controllers on a private settings store, emptied
// before each file's controllers load it; the application controller's day's content and desktop
// switches as plain values; and the helpers above.
class Setup : public QObject, public SceneTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon")).clear();
        auto *heroController = new HeroController(HeroController::Sampling::Manual, engine);
        auto *appController =
            appControllerStandIn(engine, {{QStringLiteral("jodText"), QString()},
                                          {QStringLiteral("qodText"), QString()},
                                          {QStringLiteral("qodAuthor"), QString()},
                                          {QStringLiteral("contentError"), QString()},
                                          {QStringLiteral("mainScreenWidth"), 1280},
                                          {QStringLiteral("mainScreenHeight"), 1000},
                                          {QStringLiteral("startWithDesktop"), false},
                                          {QStringLiteral("hideOverFullScreen"), true},
                                          {QStringLiteral("shapedMode"), false},
                                          {QStringLiteral("tellNoUpdate"), true}});
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("heroController"), heroController);
        context->setContextProperty(QStringLiteral("gameController"), new GameController(engine));
        context->setContextProperty(QStringLiteral("appController"), appController);
        context->setContextProperty(QStringLiteral("keyboard"), new Keyboard);
        context->setContextProperty(QStringLiteral("store"), new Store);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(windows, Setup)

#include "tst_windows.moc"
