// A native Wayland window standing for a maximised application: full screen, it prints every
// press of a mouse button and of a key it receives, and whether it has the keyboard focus.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

class Recorder : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint global = event->globalPosition().toPoint();
        std::printf("press %d %d %d\n", int(event->button()), global.x(), global.y());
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
    window.showFullScreen();
    return app.exec();
}
