"""Prints every title that a top-level window of the X display takes, as it takes it.

One line per change: the window id in hex, a tab, the title (UTF-8). Started before the program,
it sees also the titles a window shows only for a moment (a model being read). Ends when the
display closes or it is killed; says "listening" on stderr once it is.
"""
import sys

from Xlib import X, Xatom, display, error

def main():
    screen = display.Display()
    root = screen.screen().root
    net_name = screen.intern_atom("_NET_WM_NAME")
    utf8 = screen.intern_atom("UTF8_STRING")
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    last = {}

    def report(window):
        try:
            prop = window.get_full_property(net_name, utf8)
            title = prop.value.decode("utf-8", "replace") if prop else window.get_wm_name()
        except error.XError:
            return
        if title is None:
            return
        if isinstance(title, bytes):
            title = title.decode("latin-1")
        if last.get(window.id) != title:
            last[window.id] = title
            print(f"{window.id:#x}\t{title}", flush=True)

    def watch(window):
        try:
            window.change_attributes(event_mask=X.PropertyChangeMask)
        except error.XError:
            return
        report(window)

    for child in root.query_tree().children:
        watch(child)
    print("listening", file=sys.stderr, flush=True)
    while True:
        event = screen.next_event()
        if event.type == X.CreateNotify:
            watch(event.window)
        elif event.type == X.PropertyNotify and event.atom in (net_name, Xatom.WM_NAME):
            report(event.window)

if __name__ == "__main__":
    try:
        main()
    except (KeyboardInterrupt, BrokenPipeError):
        sys.exit(0)
