#include "platform/inputhook.h"

#include "cursorsource.h"
#include "herocontroller.h"
#include "platform/x11keylistener.h"

#include <QCursor>
#include <QDebug>
#include <QPointer>

#include <X11/Xlib.h>

namespace {

// Reads the pointer of the X display. The overlay is click-through, so Qt never sees the
// buttons itself: they come from XQueryPointer on the root window.
class X11CursorSource : public CursorSource
{
public:
    X11CursorSource() : m_display(XOpenDisplay(nullptr)) {}
    ~X11CursorSource() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    // One query of the buttons per sample: it is a round trip to the X server, 50 times a second.
    QPointF position() override
    {
        m_mask = queryButtons();
        return QCursor::pos();
    }
    bool leftButtonDown() override { return m_mask & Button1Mask; }
    bool rightButtonDown() override { return m_mask & Button3Mask; }

private:
    unsigned int queryButtons()
    {
        if (!m_display)
            return 0;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY,
                           &winX, &winY, &mask))
            return 0;
        return mask;
    }

    Display *m_display;
    unsigned int m_mask = 0;
};

// Owned by the controller it feeds, so it ends with it at the latest.
QPointer<X11KeyListener> s_listener;

void dispatch(HeroController *controller, KeyChords::Action action)
{
    switch (action) {
    case KeyChords::Action::PointerOnOff:
        controller->turnPointerOnOff();
        break;
    case KeyChords::Action::StopGame:
        emit controller->stopGame();
        break;
    case KeyChords::Action::NoAction:
        break;
    default:
        controller->keyInput(int(action));
        break;
    }
}

} // namespace

namespace InputHook {

void setHook(HeroController *controller)
{
    releaseHook();
    if (!controller)
        return;

    auto *listener = new X11KeyListener(controller);
    switch (listener->start()) {
    case X11KeyListener::StartResult::Listening:
        QObject::connect(listener, &X11KeyListener::actionRaised, controller,
                         [controller](KeyChords::Action action) { dispatch(controller, action); });
        s_listener = listener;
        return;
    case X11KeyListener::StartResult::NoDisplay:
    case X11KeyListener::StartResult::NoXInput2:
        qWarning().noquote() << "Input: no global key events:" << listener->errorString();
        // The controller is still being built and nobody listens yet: raise it from the loop.
        QMetaObject::invokeMethod(controller, "eventTapError", Qt::QueuedConnection);
        break;
    case X11KeyListener::StartResult::Failed:
        qWarning().noquote() << "Input: key listener not started:" << listener->errorString();
        break;
    }
    delete listener;
}

void releaseHook()
{
    delete s_listener;
}

CursorSource *createCursorSource()
{
    return new X11CursorSource;
}

} // namespace InputHook
