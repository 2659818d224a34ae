/*
 * Follows every screen's whole and free geometry, including screens added later. Any change, or a
 * change of the primary screen, raises the revision and emits changed, which tells QML bindings to
 * ask again.
 */
#include "app/screenareas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <limits>

ScreenAreas::ScreenAreas(QObject *parent) : QObject(parent)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        bump();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenAreas::bump);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ScreenAreas::bump);
}

void ScreenAreas::watch(QScreen *screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenAreas::bump);
    connect(screen, &QScreen::geometryChanged, this, &ScreenAreas::bump);
}

void ScreenAreas::bump()
{
    ++m_revision;
    emit changed();
}

QRect ScreenAreas::primary() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect ScreenAreas::availableAt(qreal x, qreal y) const
{
    const QPoint point(qRound(x), qRound(y));
    const QScreen *nearest = nullptr;
    // Squared distances use qint64 so they cannot overflow int.
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect whole = screen->geometry();
        if (whole.contains(point))
            return screen->availableGeometry();
        // dx is zero while the point lies within the screen's columns. Example: for a screen
        // spanning x 0..1919, the point x 2000 gives dx 81.
        const qint64 dx = qMax(0, qMax(whole.left() - point.x(), point.x() - whole.right()));
        const qint64 dy = qMax(0, qMax(whole.top() - point.y(), point.y() - whole.bottom()));
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    // An empty rectangle comes back only when there are no screens.
    return nearest ? nearest->availableGeometry() : QRect();
}

QRect ScreenAreas::frameOf(QObject *window) const
{
    // Objects that are not windows give an empty rectangle.
    const auto *shown = qobject_cast<QWindow *>(window);
    return shown ? shown->frameGeometry() : QRect();
}
