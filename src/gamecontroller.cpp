/*
 * Keeps the mini-game settings in a QSettings store, along with the running game's score, the
 * hero-box overlap test and the positions the snake has visited. The constructor opens the store
 * and loads every setting through its setter. storedInt() checks each loaded number before a
 * setter sees it. Every setter goes through assign(): a changed value updates the member, emits
 * its change signal and is written back under its key. The score is only signalled.
 */
#include "gamecontroller.h"

#include <QDebug>
#include <QSettings>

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

void GameController::getAppSettings()
{
    setPlayGames(_appSettings->value(QLatin1String(KeyActive), false).toBool());
    // Default 300000 ms; a lower stored value is raised to MinimumStoredMs.
    setGameInterval(storedInt(KeyInterval, 300000, MinimumStoredMs));
    // The score has no key and starts at zero at every load.
    setGameScore(0);
    setGameLength(storedInt(KeyLength, 60000, MinimumStoredMs));
    setMeteorGameProb(storedInt(KeyMeteor, 1, 0));
    setCryptoGameProb(storedInt(KeyCryptonite, 1, 0));
    setSnakeGameProb(storedInt(KeySnake, 1, 0));
}

// A hand-edited or older file may hold anything: a value that is not a number takes the
// default, one below the floor the floor, each with a warning naming the key and both values.
int GameController::storedInt(const char *key, int fallback, int floor) const
{
    const QVariant stored = _appSettings->value(QLatin1String(key));
    // A missing key gives the default without a warning; only a present but unusable value warns.
    if (!stored.isValid())
        return fallback;
    bool ok = false;
    const int value = stored.toInt(&ok);
    // Example with floor 1000: "abc" gives the fallback, "250" gives 1000 and a warning, and
    // "5000" is kept as it is.
    const int used = !ok ? fallback : value < floor ? floor : value;
    if (!ok || used != value)
        qWarning().noquote() << QStringLiteral("Stored %1 \"%2\" is %3; using %4")
                                    .arg(QLatin1String(key), stored.toString(),
                                         ok ? QStringLiteral("below %1").arg(floor)
                                            : QStringLiteral("not a number"),
                                         QString::number(used));
    return used;
}

template <typename T>
bool GameController::assign(T &member, T value, void (GameController::*changed)(),
                            const char *storeKey)
{
    if (member == value)
        return false;
    member = value;
    // Listeners are signalled before the new value is written to the store.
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
    snakePositions.clear();
    // squeeze() gives back the list's memory, which clear() alone may keep.
    snakePositions.squeeze();
    emit snakeGameOver();
}

void GameController::addSnakePosition(QPointF pos)
{
    snakePositions.append(pos);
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
    // Every read of the property is logged.
    qDebug() << "play games:" << m_playGames;
    return m_playGames;
}

void GameController::setPlayGames(bool value)
{
    // Only a real change is logged.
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
