/* Zorbulon's helper inside GNOME Shell (43 and 44).
 *
 * In a Wayland session Zorbulon draws through XWayland, which learns where the pointer is only
 * while it is over an X window and hears keys only while an X window has the focus. The shell
 * always knows both. While Zorbulon asks for it (Start) and until Zorbulon leaves the bus, this
 * extension tells Zorbulon's compositor bridge where the pointer is, which buttons are held and
 * which of its key chords was pressed. While Zorbulon is not connected it costs nothing: no
 * timer and no watch run, only the control object is exported.
 */
'use strict';

const { Clutter, Gio, GLib, Meta, Shell } = imports.gi;
const Main = imports.ui.main;

const CONTROL_PATH = '/org/quenwick/Zorbulon/Shell';
const CONTROL_XML = `<node>
  <interface name="org.quenwick.Zorbulon.Shell">
    <method name="Start">
      <arg type="s" direction="in" name="pointerOnOffAccel"/>
      <arg type="s" direction="in" name="stopGameAccel"/>
      <arg type="as" direction="out" name="refused"/>
    </method>
    <method name="SetArrows">
      <arg type="b" direction="in" name="on"/>
      <arg type="as" direction="out" name="refused"/>
    </method>
    <method name="Stop"/>
  </interface>
</node>`;
const ERROR_PREFIX = 'org.quenwick.Zorbulon.Shell.Error';

const ZORBULON_NAME = 'org.quenwick.Zorbulon';
const BRIDGE_PATH = '/CompositorBridge';
const BRIDGE_INTERFACE = 'org.quenwick.Zorbulon.CompositorBridge';

// Zorbulon samples the pointer at this rhythm; the shell reads it as often, and sends only
// what changed.
const SAMPLE_MS = 20;
// After this long without any input the samples pause until the next input.
const IDLE_MS = 1000;

const ARROWS = [['Left', 'left'], ['Right', 'right'], ['Up', 'up'], ['Down', 'down']];
// The bridge's button mask: 1 left, 2 right, 4 middle.
const BUTTONS = [
    [Clutter.ModifierType.BUTTON1_MASK, 1],
    [Clutter.ModifierType.BUTTON3_MASK, 2],
    [Clutter.ModifierType.BUTTON2_MASK, 4],
];

// One connected Zorbulon: the pointer samples, the grabbed chords and the watch on its name.
class Link {
    constructor(peer, onVanished) {
        this._peer = peer;
        this._x = null;
        this._y = null;
        this._mask = null;
        this._timer = 0;
        this._idleWatch = 0;
        this._activeWatch = 0;
        this._grabs = new Map(); // binding action -> { id, name }
        this._monitor = global.backend.get_core_idle_monitor();
        this._nameWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, peer,
            Gio.BusNameWatcherFlags.NONE, null, () => onVanished(this));
        this._acceleratorHandler = global.display.connect('accelerator-activated',
            (display, action) => {
                const grab = this._grabs.get(action);
                if (grab)
                    this._send('Chord', '(s)', [grab.id]);
            });
    }

    get peer() {
        return this._peer;
    }

    // Grabs the two chords and starts the samples; returns the accelerators the shell refused.
    start(pointerOnOffAccel, stopGameAccel) {
        const refused = [];
        this._grab(pointerOnOffAccel, 'pointerOnOff', Shell.ActionMode.NORMAL |
            Shell.ActionMode.OVERVIEW, refused);
        this._grab(stopGameAccel, 'stopGame', Shell.ActionMode.NORMAL |
            Shell.ActionMode.OVERVIEW, refused);
        this._idleWatch = this._monitor.add_idle_watch(IDLE_MS, () => this._pause());
        this._resume();
        return refused;
    }

    // The arrows steer the snake: taken from the focused window only while a snake game runs.
    setArrows(on) {
        const refused = [];
        for (const [accel, id] of ARROWS) {
            const held = [...this._grabs].find(([, grab]) => grab.id === id);
            if (on && !held)
                this._grab(accel, id, Shell.ActionMode.NORMAL, refused);
            else if (!on && held)
                this._ungrab(held[0]);
        }
        return refused;
    }

    stop() {
        for (const action of [...this._grabs.keys()])
            this._ungrab(action);
        global.display.disconnect(this._acceleratorHandler);
        Gio.bus_unwatch_name(this._nameWatch);
        if (this._timer)
            GLib.source_remove(this._timer);
        for (const watch of [this._idleWatch, this._activeWatch]) {
            if (watch)
                this._monitor.remove_watch(watch);
        }
        this._timer = this._idleWatch = this._activeWatch = 0;
    }

    _grab(accel, id, modes, refused) {
        if (!accel)
            return;
        const action = global.display.grab_accelerator(accel, Meta.KeyBindingFlags.NONE);
        if (action === Meta.KeyBindingAction.NONE) {
            refused.push(accel);
            return;
        }
        const name = Meta.external_binding_name_for_action(action);
        Main.wm.allowKeybinding(name, modes);
        this._grabs.set(action, { id, name });
    }

    _ungrab(action) {
        Main.wm.allowKeybinding(this._grabs.get(action).name, Shell.ActionMode.NONE);
        global.display.ungrab_accelerator(action);
        this._grabs.delete(action);
    }

    _pause() {
        if (this._timer)
            GLib.source_remove(this._timer);
        this._timer = 0;
        this._activeWatch = this._monitor.add_user_active_watch(() => {
            this._activeWatch = 0; // a user-active watch fires once
            this._resume();
        });
    }

    _resume() {
        this._sample();
        this._timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SAMPLE_MS, () => {
            this._sample();
            return GLib.SOURCE_CONTINUE;
        });
        GLib.Source.set_name_by_id(this._timer, '[zorbulon] pointer sample');
    }

    _sample() {
        const [x, y, modifiers] = global.get_pointer();
        if (x !== this._x || y !== this._y) {
            this._x = x;
            this._y = y;
            this._send('PointerMoved', '(ii)', [x, y]);
        }
        let mask = 0;
        for (const [bit, value] of BUTTONS) {
            if (modifiers & bit)
                mask |= value;
        }
        if (mask !== this._mask) {
            this._mask = mask;
            this._send('ButtonsChanged', '(i)', [mask]);
        }
    }

    _send(method, signature, values) {
        // No callback: the call goes out without asking for a reply.
        Gio.DBus.session.call(this._peer, BRIDGE_PATH, BRIDGE_INTERFACE, method,
            new GLib.Variant(signature, values), null, Gio.DBusCallFlags.NO_AUTO_START, -1,
            null, null);
    }
}

// The control object Zorbulon calls. Only the owner of Zorbulon's bus name may start a link,
// and only that link's peer may change or stop it.
class Control {
    constructor() {
        this._link = null;
        this._dbus = Gio.DBusExportedObject.wrapJSObject(CONTROL_XML, this);
        this._dbus.export(Gio.DBus.session, CONTROL_PATH);
    }

    destroy() {
        this._drop();
        this._dbus.unexport();
    }

    StartAsync([pointerOnOffAccel, stopGameAccel], invocation) {
        const sender = invocation.get_sender();
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
            'org.freedesktop.DBus', 'GetNameOwner', new GLib.Variant('(s)', [ZORBULON_NAME]),
            new GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE, -1, null, (bus, result) => {
                let owner = null;
                try {
                    [owner] = bus.call_finish(result).deepUnpack();
                } catch (e) {
                    // Nobody owns the name: refused below.
                }
                if (owner !== sender) {
                    invocation.return_dbus_error(`${ERROR_PREFIX}.NotZorbulon`,
                        `only the owner of ${ZORBULON_NAME} may start`);
                    return;
                }
                this._drop();
                this._link = new Link(sender, link => {
                    if (link === this._link)
                        this._drop();
                });
                const refused = this._link.start(pointerOnOffAccel, stopGameAccel);
                invocation.return_value(new GLib.Variant('(as)', [refused]));
            });
    }

    SetArrowsAsync([on], invocation) {
        if (this._checkPeer(invocation))
            invocation.return_value(new GLib.Variant('(as)', [this._link.setArrows(on)]));
    }

    StopAsync(params, invocation) {
        if (this._checkPeer(invocation)) {
            this._drop();
            invocation.return_value(null);
        }
    }

    _checkPeer(invocation) {
        if (this._link && this._link.peer === invocation.get_sender())
            return true;
        invocation.return_dbus_error(`${ERROR_PREFIX}.NotStarted`,
            'not started by this caller');
        return false;
    }

    _drop() {
        if (this._link)
            this._link.stop();
        this._link = null;
    }
}

class Extension {
    enable() {
        this._control = new Control();
    }

    disable() {
        this._control.destroy();
        this._control = null;
    }
}

/* exported init */
function init() {
    return new Extension();
}
