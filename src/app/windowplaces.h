#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QSettings;

// Where the settings windows open: where the user last left each one (stored), or, the first
// time, a step below and right of the window opened before it, so that none hides another.
class WindowPlaces
{
public:
    // How far each window of the cascade stands from the one before: its title stays visible.
    static constexpr int Step = 32;

    explicit WindowPlaces(QSettings *settings) : _settings(settings) {}

    // The top-left corner for window `name` of `size`, the `order`-th window made in this run,
    // on the screens the desktop has now.
    QPoint place(const QString &name, const QSize &size, int order) const;
    void store(const QString &name, const QPoint &topLeft);

    // The rule itself: `stored` while its title area lies on one of `screens` (moved wholly onto
    // that screen where it fits), else the cascade on the first screen. `screens` are available
    // areas, the primary screen first.
    static QPoint choose(const std::optional<QPoint> &stored, const QSize &size,
                         const QList<QRect> &screens, int order);

private:
    static QString key(const QString &name);

    QSettings *_settings;
};
