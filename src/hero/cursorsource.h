#pragma once

#include <QPointF>
#include <functional>

// Where the hero controller reads the cursor and the mouse buttons from at every sample.
// The desktop implementation lives in src/platform; tests feed their own sequences.
class CursorSource
{
public:
    virtual ~CursorSource() = default;
    // Takes a new sample (position and buttons together) and returns its position in
    // device-independent pixels; the button queries answer for the sample taken last.
    virtual QPointF position() = 0;
    virtual bool leftButtonDown() = 0;
    virtual bool rightButtonDown() = 0;

    // While the cursor rests, the controller samples slowly and asks to be woken by the next
    // pointer motion or button event. A source that can tell calls `wake` once, on the GUI
    // thread, and then forgets it; an empty function cancels the wish. A source that cannot
    // tell keeps this default, and the slow samples notice the change instead.
    virtual void wakeOnActivity(std::function<void()> wake) { Q_UNUSED(wake); }

    // The controller samples every `ms` milliseconds from now on; 0 when it stopped sampling.
    // A source may prepare the next sample ahead of time while the rhythm is fast.
    virtual void samplingEvery(int ms) { Q_UNUSED(ms); }
};
