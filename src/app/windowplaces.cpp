#include "app/windowplaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>

namespace {

// The window moved wholly onto `area`, as far as it fits; the top-left corner wins when not.
QPoint keepInside(QPoint topLeft, const QSize &size, const QRect &area)
{
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height())));
    return topLeft;
}

} // namespace

QPoint WindowPlaces::choose(const std::optional<QPoint> &stored, const QSize &size,
                            const QList<QRect> &screens, int order)
{
    if (screens.isEmpty())
        return stored.value_or(QPoint(order * Step, order * Step));
    if (stored) {
        // Where a user grabs a window to move it: a screen without it there has gone.
        const QPoint title = *stored + QPoint(std::min(size.width(), 100) / 2, 10);
        for (const QRect &screen : screens) {
            if (screen.contains(title))
                return keepInside(*stored, size, screen);
        }
    }
    const QRect &primary = screens.first();
    // The cascade starts left of and above the middle, so that six windows stay on a small
    // screen.
    const QPoint first(primary.x() + primary.width() / 2 - 250,
                       primary.y() + primary.height() / 2 - 250);
    return keepInside(first + QPoint(order * Step, order * Step), size, primary);
}

QPoint WindowPlaces::place(const QString &name, const QSize &size, int order) const
{
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    }
    const QVariant stored = _settings->value(key(name));
    // Anything but a point there (an edited file) counts as no place.
    return choose(stored.typeId() == QMetaType::QPoint ? std::optional<QPoint>(stored.toPoint())
                                                       : std::nullopt,
                  size, screens, order);
}

void WindowPlaces::store(const QString &name, const QPoint &topLeft)
{
    const QVariant stored = _settings->value(key(name));
    if (stored.typeId() == QMetaType::QPoint && stored.toPoint() == topLeft)
        return;
    _settings->setValue(key(name), topLeft);
    // Also stored as the program ends, when no event loop writes it later.
    _settings->sync();
}

QString WindowPlaces::key(const QString &name)
{
    // "Windows/SettingsWindow" is stored as windowPlaces/SettingsWindow.
    return QStringLiteral("windowPlaces/") + name.section(QLatin1Char('/'), -1);
}
