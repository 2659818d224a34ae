// A native Wayland window for the end-to-end cases, standing for a maximised application: it
// covers the whole screen and prints every pointer event and key it receives on standard output
// ("motion X Y", "press X Y BUTTON", "release X Y BUTTON", "key NAME"), with "ready" once shown.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class NativeWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x2e, 0x7d, 0x32));
    }
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_ready) {
            m_ready = true;
            say("ready");
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override { report("motion", e); }
    void mousePressEvent(QMouseEvent *e) override { report("press", e); }
    void mouseReleaseEvent(QMouseEvent *e) override { report("release", e); }
    void keyPressEvent(QKeyEvent *e) override
    {
        say("key " + QKeySequence(e->key()).toString(QKeySequence::PortableText).toUtf8());
    }

private:
    void report(const char *what, QMouseEvent *e)
    {
        const QPoint p = e->globalPosition().toPoint();
        QByteArray line =
            QByteArray(what) + ' ' + QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y());
        if (e->type() != QEvent::MouseMove)
            line += ' ' + QByteArray::number(int(e->button()));
        say(line);
    }
    bool m_ready = false;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    NativeWindow window;
    window.setTitle(QStringLiteral("native"));
    if (app.arguments().contains(QStringLiteral("--maximized")))
        window.showMaximized();
    else
        window.showFullScreen();
    return app.exec();
}
