// Zorbulon in KWin: XWayland learns where the pointer is only over X11 windows and gets keys
// only while one has the focus, so KWin tells Zorbulon's compositor bridge over the session bus.
// Zorbulon loads this script at start (a copy with `zorbulonConfig` set before this line) and
// unloads it at exit. Nothing here runs while the pointer rests and no shortcut is pressed.
var config = typeof zorbulonConfig !== "undefined" ? zorbulonConfig : {
    pointer: true,
    shortcuts: [
        { id: "pointerOnOff", name: "Zorbulon: hide or show the hero", keys: "Shift+Ctrl+Alt+X" },
        { id: "stopGame", name: "Zorbulon: stop the game", keys: "Shift+Ctrl+Alt+S" }
    ]
};

var service = "org.quenwick.Zorbulon";
var path = "/CompositorBridge";
var iface = "org.quenwick.Zorbulon.CompositorBridge";

// At most one report per 20 ms (Zorbulon samples at that rhythm); the last place of a motion
// is always sent, once the 20 ms since the previous report are over.
var interval = 20;
var lastSent = 0;
var pending = new QTimer();
pending.singleShot = true;

function sendPointer() {
    lastSent = Date.now();
    var pos = workspace.cursorPos;
    callDBus(service, path, iface, "PointerMoved", pos.x, pos.y);
}

if (config.pointer) {
    pending.timeout.connect(sendPointer);
    workspace.cursorPosChanged.connect(function () {
        if (pending.active)
            return;
        var wait = lastSent + interval - Date.now();
        if (wait <= 0)
            sendPointer();
        else
            pending.start(wait);
    });
    sendPointer();
}

config.shortcuts.forEach(function (shortcut) {
    registerShortcut(shortcut.name, shortcut.name, shortcut.keys, function () {
        callDBus(service, path, iface, "Chord", shortcut.id);
    });
});
