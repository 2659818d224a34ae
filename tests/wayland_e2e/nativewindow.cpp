// A native Wayland window standing for a maximised application: full screen (maximised with
// --maximized), it prints every pointer motion, press and release of a mouse button and key it
// receives, and whether it has the keyboard focus. Places are the window's own: a Wayland client
// does not learn where its window stands (full screen, that is the desktop's).
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

class Recorder : public QWidget
{
public:
    Recorder() { setMouseTracking(true); }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint global = event->globalPosition().toPoint();
        std::printf("motion %d %d\n", global.x(), global.y());
        std::fflush(stdout);
    }
    void mousePressEvent(QMouseEvent *event) override { button("press", event); }
    void mouseReleaseEvent(QMouseEvent *event) override { button("release", event); }
    void button(const char *what, QMouseEvent *event)
    {
        const QPoint global = event->globalPosition().toPoint();
        std::printf("%s %d %d %d\n", what, int(event->button()), global.x(), global.y());
        std::fflush(stdout);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        std::printf("key %d\n", event->key());
        std::fflush(stdout);
    }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            std::printf(isActiveWindow() ? "active\n" : "inactive\n");
            std::fflush(stdout);
        }
    }
    void showEvent(QShowEvent *) override
    {
        std::printf("shown\n");
        std::fflush(stdout);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Recorder window;
    window.setWindowTitle(QStringLiteral("native"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x2e, 0x8b, 0x57));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    if (app.arguments().contains(QStringLiteral("--maximized")))
        window.showMaximized();
    else
        window.showFullScreen();
    return app.exec();
}
