#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>

class QQuickWindow;

// Without a compositing manager a transparent window shows black wherever it draws nothing.
// While switched on, this keeps the overlay's shape to the pixels it drew in its last frame (the
// joke bubble with its text, a dialog), so that the desktop shows everywhere else; a window
// that changes size shows nothing until its next frame is drawn and measured.
class OverlayShape : public QObject
{
    Q_OBJECT

public:
    explicit OverlayShape(QObject *parent = nullptr);

    void setWindow(QQuickWindow *window);
    void setEnabled(bool enabled);
    bool enabled() const { return _enabled; }
    // The shape set last (in the window's coordinates); empty while nothing shows.
    QRegion shape() const { return _shape; }

private:
    void hideAll();
    void measure();
    void apply(const QRegion &shape);

    QPointer<QQuickWindow> _window;
    QList<QMetaObject::Connection> _connections;
    bool _enabled = false;
    bool _grabbing = false;
    QRegion _shape;
};
