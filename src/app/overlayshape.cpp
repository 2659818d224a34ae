#include "app/overlayshape.h"

#include "app/opaqueregion.h"

#include <QQuickWindow>

namespace {

// A shape that lies wholly outside the window: nothing of it shows. (An empty mask would mean
// no shape at all, the whole window.)
const QRegion Nothing(-1, -1, 1, 1);

} // namespace

OverlayShape::OverlayShape(QObject *parent) : QObject(parent) {}

void OverlayShape::setWindow(QQuickWindow *window)
{
    if (window == _window)
        return;
    for (const QMetaObject::Connection &c : std::as_const(_connections))
        disconnect(c);
    _connections.clear();
    _window = window;
    if (!window)
        return;
    _connections << connect(window, &QQuickWindow::frameSwapped, this, &OverlayShape::measure);
    // A new size brings a new picture: nothing shows until it has been drawn and measured.
    _connections << connect(window, &QWindow::widthChanged, this, &OverlayShape::hideAll);
    _connections << connect(window, &QWindow::heightChanged, this, &OverlayShape::hideAll);
    if (_enabled)
        hideAll();
}

void OverlayShape::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!_window)
        return;
    if (enabled) {
        hideAll();
    } else {
        _shape = QRegion();
        _window->setMask(QRegion());
    }
}

void OverlayShape::hideAll()
{
    if (!_enabled || !_window)
        return;
    apply(QRegion());
    _window->update();
}

void OverlayShape::measure()
{
    if (!_enabled || !_window || _grabbing || !_window->isVisible())
        return;
    // The software scene graph draws the window once more into an image: only when a frame was
    // drawn, which for the bubble is a handful of times while it shows.
    _grabbing = true;
    const QImage picture = _window->grabWindow();
    _grabbing = false;
    QRegion shape = OpaqueRegion::of(picture);
    const qreal ratio = picture.devicePixelRatio();
    if (ratio != 1 && !shape.isEmpty()) {
        QRegion scaled;
        for (const QRect &r : shape)
            scaled += QRect(QRectF(r.topLeft() / ratio, r.size() / ratio).toAlignedRect());
        shape = scaled;
    }
    apply(shape);
}

void OverlayShape::apply(const QRegion &shape)
{
    if (shape == _shape && !_window->mask().isEmpty())
        return;
    _shape = shape;
    _window->setMask(shape.isEmpty() ? Nothing : shape);
}
