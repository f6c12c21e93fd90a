#!/usr/bin/env python3
"""Runs the game in a real X window (started under xvfb-run) from the build's content folder,
with a fresh data folder, a local HTTP server on 127.0.0.1 as the maker's web and statistics
host and a recording xdg-open first on PATH. F11 makes it a window; Return Return on the title
opens the players screen; clicks are in window coordinates. Then one of:
  stats        a click on "view statistics" (450, 370) shows the "Statistics" box of a player
               with nothing unsent; Return on it hands xdg-open the statistics page,
               "http://<host>/stats.asp?pid=qv".
  tellafriend  a click on "tell a friend" (450, 420) opens the "Tell a friend" window; the
               friend's name and e-mail are typed into their fields, space on Send sends, the
               note is dismissed: the server records one request and the window is gone.
Usage: quib_players_test.py stats|tellafriend QUIB CONTENT_FOLDER"""
import http.server
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

from quib_e2e import (end_after_minimize, expect_opened, fail, find_window, press_key, quib_environment, read,
                      recording_opener, stop, user_folder, wait_for)


class RecordingServer:
    """Answers every GET from a table of paths (404 for the rest) and records the targets."""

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


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=20)


def click(window, x, y):
    xdotool("mousemove", "--window", window, str(x), str(y))
    time.sleep(0.3)
    xdotool("click", "1")


def focus(window):
    xdotool("windowfocus", window)
    time.sleep(0.5)


def focus_new_window(name, log_path, after):
    """Focuses the window of that name, which appears after the action; fails without it."""
    found = find_window("^%s$" % name, 20)
    if found is None:
        fail("no \"%s\" window %s" % (name, after), read(log_path))
    focus(found)


def open_players_screen(quib, content, home, server):
    """Starts the game, makes it a window and opens the players screen; the program, its
    window and the log's path."""
    record, path = recording_opener(home)
    env = quib_environment(home, {"PATH": path, "QUIB_STATS_HOST": server.host, "QUIB_WEB_HOST": server.host})
    log_path = os.path.join(user_folder(home), "log.txt")
    program = subprocess.Popen([quib], cwd=content, env=env)
    if not wait_for(lambda: "Setup button map.\n" in read(log_path) or program.poll() is not None, 60):
        fail("the game did not finish loading", read(log_path))
    if program.poll() is not None:
        fail("quib ended by itself with %d" % program.returncode, read(log_path))
    time.sleep(1.0)
    press_key("F11", log_path)
    time.sleep(1.5)
    # The first Return selects the first entry of the title's page, the second opens it.
    press_key("Return", log_path)
    time.sleep(0.5)
    window = press_key("Return", log_path)
    time.sleep(1.5)
    if program.poll() is not None:
        fail("quib ended on the way to the players screen", read(log_path))
    return program, window, log_path, record


def check_stats(quib, content, home, server):
    program, window, log_path, record = open_players_screen(quib, content, home, server)
    try:
        click(window, 450, 370)
        focus_new_window("Statistics", log_path, "after the click")
        xdotool("key", "Return")
        expected = "http://%s/stats.asp?pid=qv" % server.host
        expect_opened(record, expected, log_path)
        code = end_after_minimize(program, window)
    finally:
        stop(program)
    if code != 0:
        fail("quib ended with %d after the statistics page" % code, read(log_path))
    print("the statistics button handed xdg-open", expected)


def check_tell_a_friend(quib, content, home, server):
    server.routes["/external/tellafriend.txt"] = "http://%s/taf\r\n" % server.host
    server.routes["/taf"] = "queued"
    program, window, log_path, _ = open_players_screen(quib, content, home, server)
    try:
        click(window, 450, 420)
        focus_new_window("Tell a friend", log_path, "after the click")
        # From the dialog itself: the two sender fields, then the friend's name.
        xdotool("key", "--delay", "50", "Tab", "Tab", "Tab")
        xdotool("type", "--delay", "30", "Zoe Lee")
        xdotool("key", "Tab")
        xdotool("type", "--delay", "30", "zoe@example.com")
        # Tab to Send and press it with space: Return would cancel.
        xdotool("key", "--delay", "50", "Tab", "space")
        focus_new_window("Note", log_path, "after Send")
        xdotool("key", "Return")
        sent = lambda: [target for target in server.requests if target.startswith("/taf")]
        if not wait_for(lambda: sent() != [], 20):
            fail("the server received no request: %r" % server.requests, read(log_path))
        expected = ["/taf?tellafriend=true&product=17&toname=Zoe%20Lee"
                    "&toemail=zoe%40example%2Ecom&fromname=&fromemail="]
        if not wait_for(lambda: find_window("^Tell a friend$", 0) is None, 10):
            fail("the \"Tell a friend\" window is still there")
        time.sleep(0.5)
        if sent() != expected:
            fail("the server received %r, not %r" % (sent(), expected))
        program.send_signal(signal.SIGTERM)
        code = program.wait(timeout=30)
    finally:
        stop(program)
    if code != 0:
        fail("quib ended with %d after telling a friend" % code, read(log_path))
    print("tell a friend sent", expected[0])


def main():
    mode = sys.argv[1]
    quib, content = os.path.realpath(sys.argv[2]), os.path.realpath(sys.argv[3])
    server = RecordingServer()
    try:
        with tempfile.TemporaryDirectory() as home:
            if mode == "stats":
                check_stats(quib, content, home, server)
            elif mode == "tellafriend":
                check_tell_a_friend(quib, content, home, server)
            else:
                fail("unknown mode %r" % mode)
    finally:
        server.close()


if __name__ == "__main__":
    main()
