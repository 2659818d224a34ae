/*
 * Holds the mini-game settings in a QSettings store, along with the running game's score, the
 * hero-box overlap test and the positions the snake occupies. getAppSettings() reads each value
 * through StoredSetting and hands it to its setter. Every setter goes through assign(), which
 * emits the change signal and writes the value back under its key; the score is the exception and
 * is not stored. The snake list also serves as the running state: its first position emits
 * snakeRunningChanged(true), and endSnakeGame() emits false.
 */
#include "games/gamecontroller.h"

#include "hero/storedsetting.h"

#include <QDebug>
#include <QSettings>
#include <climits>

namespace {

// Each key serves both the loader and its setter, so a value is read and written back under the
// same name.
const char KeyActive[] = "gameSettings/active";
const char KeyInterval[] = "gameSettings/interval";
const char KeyLength[] = "gameSettings/gameLength";
const char KeyMeteor[] = "gameProbability/meteor";
const char KeyCryptonite[] = "gameProbability/cryptonite";
const char KeySnake[] = "gameProbability/snake";

} // namespace

GameController::GameController(QObject *parent) : QObject(parent)
{
    _appSettings = new QSettings(QStringLiteral("Quenwick"), QStringLiteral("Zorbulon"), this);
    getAppSettings();
}

// A hand-edited or older file may hold anything: a value that is not a number takes the
// default, one below the floor the floor, each with a warning naming the key and both values.
void GameController::getAppSettings()
{
    const QSettings &s = *_appSettings;
    // Each integer setting is bounded below by its floor and above by INT_MAX. That upper bound
    // keeps the cast of the double result back to int in range.
    const auto stored = [&s](const char *key, int fallback, int floor) {
        return int(StoredSetting::number(s, QLatin1String(key), fallback,
                                         {double(floor), double(INT_MAX), true}));
    };
    setPlayGames(StoredSetting::flag(s, QLatin1String(KeyActive), false));
    setGameInterval(stored(KeyInterval, 300000, MinimumStoredMs));
    // The score has no key and starts at zero at every load.
    setGameScore(0);
    setGameLength(stored(KeyLength, 60000, MinimumStoredMs));
    setMeteorGameProb(stored(KeyMeteor, 1, 0));
    setCryptoGameProb(stored(KeyCryptonite, 1, 0));
    setSnakeGameProb(stored(KeySnake, 1, 0));
}

template <typename T>
bool GameController::assign(T &member, T value, void (GameController::*changed)(),
                            const char *storeKey)
{
    if (member == value)
        return false;
    member = value;
    emit(this->*changed)();
    if (storeKey)
        _appSettings->setValue(QLatin1String(storeKey), value);
    return true;
}

bool GameController::valueInRange(int value, int min, int max)
{
    // Both ends are inclusive.
    return value >= min && value <= max;
}

// The cursor is the hero box's top-left corner; rectangles that only touch edge to edge
// overlap, since x + width (one past the last column) is part of each tested range.
bool GameController::heroOverlap(QPointF pos, float heroSize, QRect A) const
{
    // Example: heroSize 1.5 gives a 36 px side; the float product is truncated toward zero.
    const int side = int(24.0f * heroSize);
    const QRect B(int(pos.x()), int(pos.y()), side, side);
    // An axis overlaps when either box starts within the other's span; testing both directions
    // also covers one box lying wholly inside the other.
    const bool xOverlap = valueInRange(A.x(), B.x(), B.x() + B.width())
                          || valueInRange(B.x(), A.x(), A.x() + A.width());
    const bool yOverlap = valueInRange(A.y(), B.y(), B.y() + B.height())
                          || valueInRange(B.y(), A.y(), A.y() + A.height());
    return xOverlap && yOverlap;
}

void GameController::gameItemOverlap()
{
    setGameScore(m_gameScore + 1);
}

void GameController::endSnakeGame()
{
    // Read before the list is cleared, so snakeRunningChanged(false) follows snakeGameOver() only
    // when a snake was on the board.
    const bool wasRunning = snakeRunning();
    snakePositions.clear();
    snakePositions.squeeze();
    emit snakeGameOver();
    if (wasRunning)
        emit snakeRunningChanged(false);
}

void GameController::addSnakePosition(QPointF pos)
{
    snakePositions.append(pos);
    // Only the first position after an empty list starts the snake; later ones leave the running
    // state as it is.
    if (snakePositions.size() == 1)
        emit snakeRunningChanged(true);
}

bool GameController::checkSnakeBite(QPointF currentPos) const
{
    // Needs two equal entries: a position recorded only once, such as the head just added, is no
    // bite.
    return snakePositions.count(currentPos) > 1;
}

void GameController::stopGameActivated()
{
    qDebug() << "Stop-game chord: stopping the running game";
    emit stopGame();
}

bool GameController::playGames() const
{
    qDebug() << "play games:" << m_playGames;
    return m_playGames;
}

void GameController::setPlayGames(bool value)
{
    if (assign(m_playGames, value, &GameController::playGamesChanged, KeyActive))
        qDebug() << "new play games:" << value;
}

void GameController::setGameInterval(int value)
{
    assign(m_gameInterval, value, &GameController::gameIntervalChanged, KeyInterval);
}

void GameController::setGameScore(int value)
{
    // The score is never stored.
    if (assign(m_gameScore, value, &GameController::gameScoreChanged, nullptr))
        qDebug().noquote() << "Game score:" << value;
}

void GameController::setGameLength(int value)
{
    assign(m_gameLength, value, &GameController::gameLengthChanged, KeyLength);
}

void GameController::setMeteorGameProb(int value)
{
    assign(m_meteorGameProb, value, &GameController::meteorGameProbChanged, KeyMeteor);
}

void GameController::setCryptoGameProb(int value)
{
    assign(m_cryptoGameProb, value, &GameController::cryptoGameProbChanged, KeyCryptonite);
}

void GameController::setSnakeGameProb(int value)
{
    assign(m_snakeGameProb, value, &GameController::snakeGameProbChanged, KeySnake);
}
