// SPDX-License-Identifier: GPL-3.0-or-later
// Orvoca's window commands on GNOME Shell: the shell answers no other program about its
// windows, so this small interface on the session bus does it for voice control.
'use strict';

const { Gio, Meta } = imports.gi;

const INTERFACE = `
<node>
  <interface name="org.orvoca.Windows">
    <method name="List">
      <arg type="a(tss)" direction="out" name="windows"/>
    </method>
    <method name="Active">
      <arg type="t" direction="out" name="id"/>
      <arg type="s" direction="out" name="title"/>
      <arg type="s" direction="out" name="wmClass"/>
      <arg type="(iiii)" direction="out" name="frame"/>
    </method>
    <method name="Act">
      <arg type="t" direction="in" name="id"/>
      <arg type="s" direction="in" name="action"/>
    </method>
    <method name="MinimizeAll"/>
    <method name="Pointer">
      <arg type="(ii)" direction="out" name="position"/>
    </method>
  </interface>
</node>`;

// Normal windows, in the order the shell stacks them, bottom first.
function windows() {
    return global.get_window_actors()
        .map(actor => actor.get_meta_window())
        .filter(w => w && !w.is_skip_taskbar() &&
            [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG]
                .includes(w.get_window_type()));
}

function byId(id) {
    return windows().find(w => w.get_id() === id);
}

class Service {
    List() {
        return windows().map(w => [w.get_id(), w.get_title() || '', w.get_wm_class() || '']);
    }

    Active() {
        const w = global.display.get_focus_window();
        if (!w)
            return [0, '', '', [0, 0, 0, 0]];
        const r = w.get_frame_rect();
        return [w.get_id(), w.get_title() || '', w.get_wm_class() || '',
            [r.x, r.y, r.width, r.height]];
    }

    Act(id, action) {
        const w = byId(id);
        if (!w)
            return;
        const now = global.get_current_time();
        switch (action) {
        case 'activate':
            w.activate(now);
            break;
        case 'maximize':
            // Maximising brings a minimised window back, to the front.
            w.maximize(Meta.MaximizeFlags.BOTH);
            w.activate(now);
            break;
        case 'minimize':
            w.minimize();
            break;
        case 'close':
            w.delete(now);
            break;
        }
    }

    MinimizeAll() {
        for (const w of windows()) {
            if (w.can_minimize())
                w.minimize();
        }
    }

    Pointer() {
        const [x, y] = global.get_pointer();
        return [x, y];
    }
}

class Extension {
    enable() {
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new Service());
        this._exported.export(Gio.DBus.session, '/org/orvoca/Windows');
    }

    disable() {
        this._exported.unexport();
        this._exported = null;
    }
}

function init() {
    return new Extension();
}
