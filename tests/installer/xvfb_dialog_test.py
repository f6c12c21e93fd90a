#!/usr/bin/env python3
"""Runs tolvane in a real X window (started under xvfb-run), types a name and an e-mail
address into its dialog with xdotool, presses Enter and checks that the report reached a
local HTTP server, that the stamp was written and that nothing else was left in the home
folder (no toolkit preferences). Usage: xvfb_dialog_test.py TOLVANE"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

EXPECTED = "/report?install=true&a=s&name=Jane%20Doe&email=jane%40example%2Ecom&src=xvfb"


def main():
    tolvane = sys.argv[1]
    received = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            received.append(self.path)
            if self.path == "/external/install.txt":
                body = "http://127.0.0.1:%d/report\r\n" % server.server_address[1]
            elif self.path.startswith("/report"):
                body = "thanks"
            else:
                self.send_error(404)
                return
            data = body.encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "QUIB_WEB_HOST": "127.0.0.1:%d" % server.server_address[1],
            "QUIB_ONLINE": "1",
        })
        program = subprocess.Popen([tolvane, "&src=xvfb"], env=env)
        try:
            found = subprocess.run(
                ["xdotool", "search", "--sync", "--onlyvisible", "--name", "Corvane512 Graphics"],
                capture_output=True, text=True, timeout=20)
            window = found.stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", window], check=True, timeout=10)
            time.sleep(0.5)
            subprocess.run(["xdotool", "type", "--delay", "30", "Jane Doe"], check=True, timeout=20)
            subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=10)
            subprocess.run(["xdotool", "type", "--delay", "30", "jane@example.com"], check=True, timeout=20)
            subprocess.run(["xdotool", "key", "Return"], check=True, timeout=10)
            code = program.wait(timeout=20)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        stamp = open(os.path.join(home, "config", "Corvane512 Graphics", "registry.txt")).read()
        left = sorted(name for name in os.listdir(home) if name not in ("config", "cache"))

    server.shutdown()
    failures = []
    if code != 0:
        failures.append("exit code %d" % code)
    if EXPECTED not in received:
        failures.append("report not received; requests: %r" % received)
    if '"ci asked"=dword:' not in stamp:
        failures.append("stamp not written: %r" % stamp)
    if left:
        failures.append("left in the home folder: %r" % left)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("ok: the typed report arrived and tolvane exited with 0")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
