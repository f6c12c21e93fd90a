#!/usr/bin/env python3
"""Runs the game program in a real X window (started under xvfb-run) from the build's content
folder, waits until its one-time loading is done, ends it with SIGTERM (which reaches the game
as the window's close message) and checks that it shut down cleanly: exit code 0, the loading's
log lines, no "One time init failed.", and a saved "settings.dat".
Usage: quib_start_stop_test.py QUIB CONTENT_FOLDER"""
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

from quib_e2e import fail, quib_environment, read, user_folder

LOADING_LINES = [
    "Quib's Zorp Brikzap Demo v2.1\n",
    "Window 640 x 480\n",
    "Loaded splash screen.\n",
    "Loaded English strings in ",
    "Checked 10.0 MB in ",
    "Init and loaded games in ",
    "Initialized lookup tables.\n",
    "Loaded fonts.\n",
    "Initialized menu system.\n",
    "Init guis.\n",
    "Setup button map.\n",
]
SETTINGS_MAGIC = 0xABCD1230


def main():
    quib, content = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as home:
        env = quib_environment(home)
        user = user_folder(home)
        log_path = os.path.join(user, "log.txt")
        program = subprocess.Popen([quib], cwd=content, env=env)
        try:
            deadline = time.time() + 60
            while time.time() < deadline and program.poll() is None:
                if LOADING_LINES[-1] in read(log_path):
                    break
                time.sleep(0.2)
            if program.poll() is not None:
                fail("quib ended by itself with %d" % program.returncode, read(log_path))
            # A few frames on the title screen before the end.
            time.sleep(1.0)
            window = subprocess.run(["xdotool", "search", "--name", "Quib's Zorp Brikzap Demo"],
                                    capture_output=True, text=True, timeout=10)
            if not window.stdout.split():
                fail("no game window", read(log_path))
            program.send_signal(signal.SIGTERM)
            code = program.wait(timeout=30)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        log = read(log_path)
        if code != 0:
            fail("exit code %d" % code, log)
        for line in LOADING_LINES:
            if line not in log:
                fail("log lacks %r" % line, log)
        if "One time init failed.\n" in log:
            fail("the one-time loading failed", log)
        if not log.endswith("Saved settings.\nDone.\n"):
            fail("no clean shutdown", log)
        settings = open(os.path.join(user, "settings.dat"), "rb").read()
        if len(settings) < 8 or struct.unpack("<I", settings[4:8])[0] != SETTINGS_MAGIC:
            fail("settings.dat was not saved", log)
    print("quib started, loaded and shut down cleanly")


if __name__ == "__main__":
    main()
