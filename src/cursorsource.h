#pragma once

#include <QPointF>

// Where the hero controller reads the cursor and the mouse buttons from at every sample.
// The desktop implementation lives in src/platform; tests feed their own sequences.
class CursorSource
{
public:
    virtual ~CursorSource() = default;
    // Takes a new sample; the button queries answer for the sample taken last.
    virtual QPointF position() = 0;
    virtual bool leftButtonDown() = 0;
    virtual bool rightButtonDown() = 0;
};
