#pragma once

#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QString>

class QQmlApplicationEngine;
class HeroController;
class GameController;
class ContentServer;
class QODApi;
class JODApi;
class QSettings;
class UpdateRegistry;
class WindowPlaces;
class X11Desktop;
class OverlayShape;
class CompositorInput;

class AppController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int mainScreenWidth READ mainScreenWidth WRITE setMainScreenWidth NOTIFY
                   mainScreenWidthChanged)
    Q_PROPERTY(int mainScreenHeight READ mainScreenHeight WRITE setMainScreenHeight NOTIFY
                   mainScreenHeightChanged)
    Q_PROPERTY(QString appVer READ appVer WRITE setAppVer NOTIFY appVerChanged)
    Q_PROPERTY(QString qodAuthor READ qodAuthor WRITE setQodAuthor NOTIFY qodAuthorChanged)
    Q_PROPERTY(QString qodText READ qodText WRITE setQodText NOTIFY qodTextChanged)
    Q_PROPERTY(QString jodText READ jodText WRITE setJodText NOTIFY jodTextChanged)
    Q_PROPERTY(bool compositorRunning READ compositorRunning NOTIFY compositorRunningChanged)
    // Without a compositing manager a transparent window would be painted black: the hero's and
    // the overlay's windows are then shaped to their opaque pixels (shown fully opaque), and
    // games, which draw all over the desktop, do not start.
    Q_PROPERTY(bool shapedMode READ shapedMode NOTIFY shapedModeChanged)
    // Why the day's quote or joke is missing (the request failed, or the server sent none);
    // empty while nothing went wrong.
    Q_PROPERTY(QString contentError READ contentError NOTIFY contentErrorChanged)
    // The tray host may stop (a panel restarting or crashing) and return: the scene then moves
    // the menu into a window of its own and back.
    Q_PROPERTY(bool trayHostRunning READ trayHostRunning NOTIFY trayHostRunningChanged)
    // Whether the session starts Zorbulon at login (the XDG autostart entry is there).
    Q_PROPERTY(bool startWithDesktop READ startWithDesktop WRITE setStartWithDesktop NOTIFY
                   startWithDesktopChanged)
    // Step aside (hide, rest the sampling, start no game) while the active window is full
    // screen. Stored; on by default.
    Q_PROPERTY(bool hideOverFullScreen READ hideOverFullScreen WRITE setHideOverFullScreen NOTIFY
                   hideOverFullScreenChanged)
    // Whether the update check says so in a box when no newer version is published. Stored; on
    // by default. An offered update always shows.
    Q_PROPERTY(bool tellNoUpdate READ tellNoUpdate WRITE setTellNoUpdate NOTIFY tellNoUpdateChanged)
    // True while a full-screen window (when hideOverFullScreen) or the screen saver or lock
    // covers the desktop.
    Q_PROPERTY(bool steppedAside READ steppedAside NOTIFY steppedAsideChanged)
    // What the user has to know about the desktop session and do for Zorbulon (the GNOME Shell
    // extension to enable, for example): the scene shows each new text in a dialog.
    Q_PROPERTY(QString sessionNotice READ sessionNotice NOTIFY sessionNoticeChanged)
    // "x11", or in a Wayland session "plasma", "gnome" or "wayland" (another compositor): where
    // the pointer and the chords come from, and so what the windows tell about them.
    Q_PROPERTY(QString desktopKind READ desktopKind CONSTANT)

public:
    explicit AppController(QObject *parent = nullptr);
    ~AppController() override;

    void initializeQmlContext(QQmlApplicationEngine *engine);

    // The usable part of the screen (monitor) holding the desktop point (x, y), or of the
    // primary screen when none does.
    Q_INVOKABLE QRectF screenAt(qreal x, qreal y) const;

    int mainScreenWidth() const { return m_mainScreenWidth; }
    int mainScreenHeight() const { return m_mainScreenHeight; }
    QString appVer() const { return m_appVer; }
    QString qodAuthor() const { return m_qodAuthor; }
    QString qodText() const { return m_qodText; }
    QString jodText() const { return m_jodText; }
    bool compositorRunning() const;
    bool shapedMode() const { return m_shapedMode; }
    QString contentError() const { return m_contentError; }
    // The content server's address without a trailing slash: the configured one, or the embedded
    // server's http://127.0.0.1:<port>. Set before the content requests leave.
    QString contentBaseUrl() const { return m_contentBaseUrl; }
    bool trayHostRunning() const;
    bool startWithDesktop() const;
    bool hideOverFullScreen() const { return m_hideOverFullScreen; }
    bool steppedAside() const { return m_steppedAside; }
    QString sessionNotice() const { return m_sessionNotice; }
    QString desktopKind() const;
    bool tellNoUpdate() const { return m_tellNoUpdate; }
    void setTellNoUpdate(bool value);
    // Where the scene opens its window `name` ("Windows/SettingsWindow") of the given size, the
    // `order`-th made in this run; and where the user left it.
    Q_INVOKABLE QPoint windowPlace(const QString &name, int width, int height, int order) const;
    Q_INVOKABLE void storeWindowPlace(const QString &name, int x, int y);
    void setStartWithDesktop(bool value);
    void setHideOverFullScreen(bool value);
    // The update appcast's address: the content server's base address + "/api/updates.json".
    QString updateAppcastUrl() const { return _updateAppcastUrl; }

    void setMainScreenWidth(int value);
    void setMainScreenHeight(int value);
    void setAppVer(const QString &value);
    void setQodAuthor(const QString &value);
    void setQodText(const QString &value);
    void setJodText(const QString &value);

public slots:
    void updateChangelog(const QString &url);
    void displayAppcast(const QString &url, const QByteArray &reply);
    void downloadFinished(const QString &url, const QString &filepath);

signals:
    void mainScreenWidthChanged();
    void mainScreenHeightChanged();
    void appVerChanged();
    void qodAuthorChanged();
    void qodTextChanged();
    void jodTextChanged();
    void compositorRunningChanged();
    void shapedModeChanged();
    void trayHostRunningChanged();
    void startWithDesktopChanged();
    void hideOverFullScreenChanged();
    void steppedAsideChanged();
    void tellNoUpdateChanged();
    // Another start of Zorbulon asked this one to show its settings window.
    void showSettingsRequested();
    void contentErrorChanged();
    void sessionNoticeChanged();

private slots:
    void newQOD(QString a, QString q);
    void newJOD(QString j);

private:
    void updateSteppedAside();
    void updateShapedMode();
    void startCompositorInput();
    void startUpdateCheck();

    UpdateRegistry *m_updater = nullptr;
    QString _updateAppcastUrl;
    QQmlApplicationEngine *_engine = nullptr;
    QSettings *_appSettings = nullptr;
    HeroController *_heroController = nullptr;
    GameController *_gameController = nullptr;
    int m_mainScreenWidth = 0;
    int m_mainScreenHeight = 0;
    QString m_qodAuthor;
    QString m_qodText;
    QString m_jodText;
    QString m_appVer;
    X11Desktop *_desktop = nullptr;
    CompositorInput *_compositorInput = nullptr;
    ContentServer *_contentServer = nullptr;
    QODApi *_qodApi = nullptr;
    JODApi *_jodApi = nullptr;
    QString m_contentBaseUrl;
    QString m_contentError;

    void startContentServer();
    void setContentError(const QString &value);
    bool m_hideOverFullScreen = true;
    bool m_tellNoUpdate = true;
    WindowPlaces *_windowPlaces = nullptr;
    bool m_steppedAside = false;
    QString m_sessionNotice;
    bool m_shapedMode = false;
    // Follows the cursor while a full-screen window covers one monitor of several.
    QMetaObject::Connection _cursorWatch;
    OverlayShape *_overlayShape = nullptr;
};
