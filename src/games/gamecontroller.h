#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>

class QSettings;

// The native side of the mini-games: the game settings (persisted under "gameSettings/" and
// "gameProbability/"), the running game's score, the hero-box overlap test and the cells the
// snake has occupied. Everything timed lives in the scene.
class GameController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        int meteorGameProb READ meteorGameProb WRITE setMeteorGameProb NOTIFY meteorGameProbChanged)
    Q_PROPERTY(
        int cryptoGameProb READ cryptoGameProb WRITE setCryptoGameProb NOTIFY cryptoGameProbChanged)
    Q_PROPERTY(
        int snakeGameProb READ snakeGameProb WRITE setSnakeGameProb NOTIFY snakeGameProbChanged)
    Q_PROPERTY(bool playGames READ playGames WRITE setPlayGames NOTIFY playGamesChanged)
    Q_PROPERTY(int gameInterval READ gameInterval WRITE setGameInterval NOTIFY gameIntervalChanged)
    Q_PROPERTY(int gameScore READ gameScore WRITE setGameScore NOTIFY gameScoreChanged)
    Q_PROPERTY(int gameLength READ gameLength WRITE setGameLength NOTIFY gameLengthChanged)

public:
    // Stored interval and length below this are raised to it at load: a repeating timer of
    // 0 ms would start games back to back.
    static constexpr int MinimumStoredMs = 1000;

    explicit GameController(QObject *parent = nullptr);

    Q_INVOKABLE bool heroOverlap(QPointF pos, float heroSize, QRect A) const;
    Q_INVOKABLE void gameItemOverlap();
    Q_INVOKABLE void endSnakeGame();
    // From the snake's first segment until endSnakeGame(): the arrow keys steer it.
    bool snakeRunning() const { return !snakePositions.isEmpty(); }
    Q_INVOKABLE void addSnakePosition(QPointF pos);
    Q_INVOKABLE bool checkSnakeBite(QPointF currentPos) const;

    void getAppSettings();
    static bool valueInRange(int value, int min, int max);
    // The stop-game key chord: stops the running game.
    void stopGameActivated();

    int meteorGameProb() const { return m_meteorGameProb; }
    int cryptoGameProb() const { return m_cryptoGameProb; }
    int snakeGameProb() const { return m_snakeGameProb; }
    bool playGames() const;
    int gameInterval() const { return m_gameInterval; }
    int gameScore() const { return m_gameScore; }
    int gameLength() const { return m_gameLength; }

    void setMeteorGameProb(int value);
    void setCryptoGameProb(int value);
    void setSnakeGameProb(int value);
    void setPlayGames(bool value);
    void setGameInterval(int value);
    void setGameScore(int value);
    void setGameLength(int value);

signals:
    void snakeGameOver();
    void snakeRunningChanged(bool running);
    void stopGame();
    void playGamesChanged();
    void gameIntervalChanged();
    void gameScoreChanged();
    void gameLengthChanged();
    void meteorGameProbChanged();
    void cryptoGameProbChanged();
    void snakeGameProbChanged();

private:
    // Every setter: an equal value changes nothing; otherwise store, signal and, given a key,
    // write the value to the settings store. True when the value changed.
    template <typename T>
    bool assign(T &member, T value, void (GameController::*changed)(), const char *storeKey);

    // Members start at the defaults, so a fresh store is read without being written.
    QSettings *_appSettings = nullptr;
    bool m_playGames = false;
    int m_gameInterval = 300000;
    int m_gameScore = 0;
    int m_gameLength = 60000;
    int m_meteorGameProb = 1;
    int m_cryptoGameProb = 1;
    QList<QPointF> snakePositions;
    int m_snakeGameProb = 1;
};
