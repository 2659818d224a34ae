#pragma once

#include "hero/keysink.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class ChordBindings;
class CursorSampler;
class CursorSource;
class HeroSettingsStore;
class X11Input;

// The native side of the hero, as the scene sees it: turns each cursor sample into movement,
// click and drag signals, relays the global keys of the input layer and holds every hero
// setting. Its parts: CursorSampler (when to sample), ChordBindings (the keys and the two
// chords) and HeroSettingsStore (stored values, defaults and their ranges); the motion rules
// are its own.
//
// A sample in which neither the position nor the buttons changed, and which would change no
// property and raise no motion signal, raises nothing: the scene replays such a still sample
// itself whenever its own state changes, and the sampler slows down after a few of them.
//
// stopGame() is raised by the stop chord of the input layer. The game controller connects
// HeroController::stopGame to GameController::stopGame in AppController, so that the chord stops
// a running game.
class HeroController : public QObject, public KeySink
{
    Q_OBJECT
    // The scene reads its enumerations as HeroController.ChordSaved and so on.
    QML_NAMED_ELEMENT(HeroController)
    QML_UNCREATABLE("published as the context property heroController")
    Q_PROPERTY(int currentHero READ currentHero WRITE setCurrentHero NOTIFY currentHeroChanged)
    Q_PROPERTY(float heroSize READ heroSize WRITE setHeroSize NOTIFY heroSizeChanged)
    Q_PROPERTY(float heroOpacity READ heroOpacity WRITE setHeroOpacity NOTIFY heroOpacityChanged)
    Q_PROPERTY(
        int posFollowDelay READ posFollowDelay WRITE setPosFollowDelay NOTIFY posFollowDelayChanged)
    Q_PROPERTY(
        int boredInterval READ boredInterval WRITE setBoredInterval NOTIFY boredIntervalChanged)
    Q_PROPERTY(bool trailMouse READ trailMouse WRITE setTrailMouse NOTIFY trailMouseChanged)
    Q_PROPERTY(bool fullCursorTurn READ fullCursorTurn WRITE setFullCursorTurn NOTIFY
                   fullCursorTurnChanged)
    Q_PROPERTY(float mouseAcceleration READ mouseAcceleration WRITE setMouseAcceleration NOTIFY
                   mouseAccelerationChanged)
    Q_PROPERTY(float stillnessDistance READ stillnessDistance WRITE setStillnessDistance NOTIFY
                   stillnessDistanceChanged)
    Q_PROPERTY(float dragStartDistance READ dragStartDistance WRITE setDragStartDistance NOTIFY
                   dragStartDistanceChanged)
    Q_PROPERTY(double mouseDist READ mouseDist WRITE setMouseDist NOTIFY mouseDistChanged)
    Q_PROPERTY(double movementThreshold READ movementThreshold WRITE setMovementThreshold NOTIFY
                   movementThresholdChanged)
    Q_PROPERTY(float mouseX READ mouseX WRITE setMouseX NOTIFY mouseXChanged)
    Q_PROPERTY(float mouseY READ mouseY WRITE setMouseY NOTIFY mouseYChanged)
    Q_PROPERTY(float heroPosOffsetX READ heroPosOffsetX WRITE setHeroPosOffsetX NOTIFY
                   heroPosOffsetXChanged)
    Q_PROPERTY(float heroPosOffsetY READ heroPosOffsetY WRITE setHeroPosOffsetY NOTIFY
                   heroPosOffsetYChanged)
    Q_PROPERTY(float heroPunchOffsetX READ heroPunchOffsetX WRITE setHeroPunchOffsetX NOTIFY
                   heroPunchOffsetXChanged)
    Q_PROPERTY(float heroPunchOffsetY READ heroPunchOffsetY WRITE setHeroPunchOffsetY NOTIFY
                   heroPunchOffsetYChanged)
    // The two key chords as the user reads them ("Left Shift + Left Ctrl + Left Alt + X"), stored
    // under "shortcuts/pointerOnOff" and "shortcuts/stopGame".
    Q_PROPERTY(QString pointerOnOffChord READ pointerOnOffChord NOTIFY chordsChanged)
    Q_PROPERTY(QString stopGameChord READ stopGameChord NOTIFY chordsChanged)
    // While true the chords raise nothing: the next chord pressed is reported by chordCaptured.
    Q_PROPERTY(bool capturingChord READ capturingChord WRITE setCapturingChord NOTIFY
                   capturingChordChanged)
    // True where a window under the pointer takes its clicks whatever its input shape (XWayland
    // in a Wayland session): the hero then stands just below and right of the cursor, never
    // under it, so that clicks reach the window beneath.
    Q_PROPERTY(bool keepOffCursor READ keepOffCursor WRITE setKeepOffCursor NOTIFY
                   keepOffCursorChanged)

public:
    // Live: listens to the desktop's keys, reads the desktop's cursor and samples every 20 ms.
    // Timed: the sampling timer with the source given to setCursorSource(), no desktop input.
    // Manual: neither keys nor timer nor cursor source; samples run only when updateMousePos()
    // or mouseMovement() is called, with the source given to setCursorSource().
    enum class Sampling { Live, Timed, Manual };

    explicit HeroController(QObject *parent = nullptr);
    explicit HeroController(Sampling sampling, QObject *parent = nullptr);
    ~HeroController() override;

    // The source is not owned and must outlive its use here; null means "no cursor, buttons up".
    // It replaces the desktop source of a live controller (whose keys still arrive).
    void setCursorSource(CursorSource *source);
    // The desktop's own source of a live controller (null otherwise), also when replaced.
    CursorSource *desktopCursorSource() const;

    // False rests the sampling entirely (no timer, no wake-up: the program does nothing for the
    // cursor), for example while a full-screen window is active; true resumes at the 20 ms
    // rhythm. Keys still arrive.
    void setSamplingEnabled(bool enabled);
    bool samplingEnabled() const;
    // False raises every sample's signals, still ones too (a comparison for tests).
    void setQuietWhenStill(bool quiet) { _quietWhenStill = quiet; }

    // What saveChord() made of a chord.
    enum ChordResult { ChordSaved, NotAChord, ChordWithoutModifier, ChordTaken };
    Q_ENUM(ChordResult)

    Q_INVOKABLE QPointF setHeroPos() const;
    // `action` is "pointerOnOff" or "stopGame". A chord needs a modifier and may not be the
    // other action's; a saved chord is used at once and stored.
    Q_INVOKABLE ChordResult saveChord(const QString &action, const QString &chord);
    // Both chords back to left Shift + left Ctrl + left Alt with X and S, used and stored.
    Q_INVOKABLE void restoreDefaultChords();
    Q_INVOKABLE float getDefaultSizeForHero(int hero) const;
    Q_INVOKABLE QPointF getDefaultOffsetsForHero(int which, int hero) const;
    void getAppSettings();

    int currentHero() const { return m_currentHero; }
    float heroSize() const { return m_heroSize; }
    float heroOpacity() const { return m_heroOpacity; }
    int posFollowDelay() const { return m_posFollowDelay; }
    int boredInterval() const { return m_boredInterval; }
    bool trailMouse() const { return m_trailMouse; }
    bool fullCursorTurn() const { return m_fullCursorTurn; }
    float mouseAcceleration() const { return m_mouseAcceleration; }
    float stillnessDistance() const { return m_stillnessDistance; }
    float dragStartDistance() const { return m_dragStartDistance; }
    double mouseDist() const { return m_mouseDist; }
    double movementThreshold() const { return m_movementThreshold; }
    float mouseX() const { return m_mouseX; }
    float mouseY() const { return m_mouseY; }
    float heroPosOffsetX() const { return m_heroPosOffsetX; }
    float heroPosOffsetY() const { return m_heroPosOffsetY; }
    float heroPunchOffsetX() const { return m_heroPunchOffsetX; }
    float heroPunchOffsetY() const { return m_heroPunchOffsetY; }
    QString pointerOnOffChord() const;
    QString stopGameChord() const;
    bool capturingChord() const;
    bool keepOffCursor() const { return _keepOffCursor; }
    void setKeepOffCursor(bool value);

    void setCurrentHero(int value);
    void setHeroSize(float value);
    void setHeroOpacity(float value);
    void setPosFollowDelay(int value);
    void setBoredInterval(int value);
    void setTrailMouse(bool value);
    void setFullCursorTurn(bool value);
    void setMouseAcceleration(float value);
    void setStillnessDistance(float value);
    void setDragStartDistance(float value);
    void setMouseDist(double value);
    void setMovementThreshold(double value);
    void setMouseX(float value);
    void setMouseY(float value);
    void setHeroPosOffsetX(float value);
    void setHeroPosOffsetY(float value);
    void setHeroPunchOffsetX(float value);
    void setHeroPunchOffsetY(float value);
    void setCapturingChord(bool capturing);

signals:
    void stopGame();
    void permissionsError();
    void leftMouseClicked();
    void rightMouseClicked();
    void leftMouseDragged();
    void mouseMoved(float x, float y);
    void movingLeft();
    void movingRight();
    void keyInputDetected(int key);
    void pointerOnOff();
    void move(int where, int angle);
    void strafe(int where);

    void currentHeroChanged();
    void heroSizeChanged();
    void heroOpacityChanged();
    void posFollowDelayChanged();
    void boredIntervalChanged();
    void trailMouseChanged();
    void fullCursorTurnChanged();
    void mouseAccelerationChanged();
    void stillnessDistanceChanged();
    void dragStartDistanceChanged();
    void mouseDistChanged();
    void movementThresholdChanged();
    void mouseXChanged();
    void mouseYChanged();
    void heroPosOffsetXChanged();
    void heroPosOffsetYChanged();
    void heroPunchOffsetXChanged();
    void heroPunchOffsetYChanged();
    void chordsChanged();
    void capturingChordChanged();
    void keepOffCursorChanged();
    void chordCaptured(const QString &chord);

public slots:
    // One sample: the motion and button rules for the source's position, then the right button.
    void updateMousePos();
    // The motion and left-button rules for one cursor position (buttons read from the source).
    void mouseMovement(QPointF pos);

    // Entries for the platform input layer; each only raises its signal.
    void eventTapError();
    void turnPointerOnOff();
    void clickDetected(int btn);
    void dragDetected(int btn);
    void keyInput(int key);

private:
    void initialize(Sampling sampling);
    void keyEvent(int key, bool rightHand, bool pressed) override;
    bool repeatsKey(int key, bool rightHand) const override;
    void shortcut(Shortcut which) override;
    bool stillSample(QPointF pos, bool left, bool right);
    // Every setter: an equal value changes nothing; otherwise store, signal and, given a key,
    // write the value to the settings store.
    enum class Compare { Exact, Fuzzy };
    template <typename T>
    void assign(T &member, T value, Compare compare, void (HeroController::*changed)(),
                const QString &storeKey = QString());
    void reloadHeroValues();
    QString heroKey(const char *name) const;

    HeroSettingsStore *_store = nullptr;
    CursorSampler *_sampler = nullptr;
    ChordBindings *_bindings = nullptr;
    X11Input *_desktopInput = nullptr;
    bool _quietWhenStill = true;
    bool _keepOffCursor = false;

    float m_heroSize = 0;
    float m_heroOpacity = 0;
    QPointF _prevPos;
    bool dragging = false;
    int m_posFollowDelay = 0;
    int m_boredInterval = 0;
    bool m_trailMouse = false;
    bool m_fullCursorTurn = false;
    float m_prevAngle = 0;
    float m_mouseAcceleration = 0;
    float m_stillnessDistance = 0;
    float m_dragStartDistance = 0;
    double m_mouseDist = 0;
    double m_movementThreshold = 0;
    float m_mouseX = 0;
    float m_mouseY = 0;
    float m_heroPosOffsetX = 0;
    float m_heroPosOffsetY = 0;
    float m_heroPunchOffsetX = 0;
    float m_heroPunchOffsetY = 0;
    int m_currentHero = 0;
};
