"""What the whole-program tests of quib share: the environment of a run with its per-user
folders in a scratch home, where the log lies, reading a file whole, waiting for a condition
or a window, pressing a key on the game's window, a recording xdg-open, ending a game that
has made way for another program, a local web server that records what it is asked, killing
a run left over, and failing with the log."""
import http.server
import os
import signal
import subprocess
import sys
import threading
import time

GAME_TITLE = "Quib's Zorp Brikzap Demo"
USER_FOLDER = os.path.join("data", "Corvane512 Graphics", GAME_TITLE)


def quib_environment(home, extra=None):
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "LC_ALL": "C",
        "SDL_VIDEODRIVER": "x11",
        "SDL_AUDIODRIVER": "dummy",
    })
    env.update(extra or {})
    return env


def user_folder(home):
    return os.path.join(home, USER_FOLDER)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1")
    except OSError:
        return ""


def wait_for(condition, seconds, interval=0.1):
    """True as soon as the condition holds; its last answer once the time is up."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(interval)
    return condition()


def find_window(name, seconds):
    """The first window whose name matches, or None."""
    found = []

    def search():
        result = subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True, timeout=10)
        found[:] = result.stdout.split()
        return bool(found)

    return found[0] if wait_for(search, seconds, 0.2) else None


def press_key(key, log_path):
    """Focuses the game's window and presses the key on it; the window's id. Without a window
    the test fails with the log."""
    window = find_window(GAME_TITLE, 10)
    if window is None:
        fail("no game window", read(log_path))
    subprocess.run(["xdotool", "windowfocus", window], check=True, timeout=10)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", key], check=True, timeout=10)
    return window


def recording_opener(home):
    """An xdg-open in the home's "bin" that writes each argument as a line of a record; the
    record's path and a PATH with that folder first."""
    bin_folder = os.path.join(home, "bin")
    record = os.path.join(home, "xdg-open calls.txt")
    os.makedirs(bin_folder)
    opener = os.path.join(bin_folder, "xdg-open")
    with open(opener, "w") as f:
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\nexit 0\n" % record)
    os.chmod(opener, 0o755)
    return record, bin_folder + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")


def expect_opened(record, name, log_path):
    """Fails unless the recording xdg-open is called, within 20 s, with the name alone."""
    if not wait_for(lambda: read(record) != "", 20):
        fail("xdg-open was not called", read(log_path))
    if read(record) != name + "\n":
        fail("xdg-open got %r, not %r" % (read(record), name + "\n"))


def end_after_minimize(program, window):
    """Ends a game that has made way for another program (its window minimized) with a close
    request; its exit code. It runs no frame until it is back in front, so the request waits
    for that. Without a window manager nothing took the focus away: the window is unmapped
    and mapped again so that focusing it is a change."""
    program.send_signal(signal.SIGTERM)
    time.sleep(0.5)
    subprocess.run(["xdotool", "windowunmap", "--sync", window], timeout=10)
    subprocess.run(["xdotool", "windowmap", "--sync", window], timeout=10)
    time.sleep(0.3)
    subprocess.run(["xdotool", "windowfocus", window], timeout=10)
    return program.wait(timeout=30)


class RecordingServer:
    """An HTTP server on 127.0.0.1 that answers every GET from a table of paths (404 for the
    rest) and records the targets."""

    def __init__(self):
        self.requests = []
        self.routes = {}
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                owner.requests.append(self.path)
                body = owner.routes.get(self.path.split("?")[0])
                self.send_response(200 if body is not None else 404)
                data = (body or "").encode("latin-1")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.host = "127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def stop(program):
    """Kills the program unless it has ended."""
    if program.poll() is None:
        program.kill()
        program.wait()


def fail(message, detail="", title="log.txt"):
    """Ends the test with the message and, under its title, the text that shows why."""
    print("FAIL:", message)
    if detail:
        print("---- %s ----" % title)
        print(detail)
    sys.exit(1)
