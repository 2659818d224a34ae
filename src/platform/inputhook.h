#pragma once

class CursorSource;
class HeroController;

// The desktop's input layer: global key events and the cursor/button source.
namespace InputHook {

// Starts listening to key presses anywhere on the desktop and feeds them to `controller`
// (keyInput, turnPointerOnOff, stopGame). Without any way to capture global input it makes
// the controller raise permissionsError once the event loop runs; other set-up failures are
// logged and leave the cursor-driven behaviour working.
void setHook(HeroController *controller);
void releaseHook();

// The cursor position and button state of the desktop. The caller owns the result.
CursorSource *createCursorSource();

} // namespace InputHook
