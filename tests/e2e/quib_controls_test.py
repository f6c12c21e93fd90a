#!/usr/bin/env python3
"""Runs the game with a prepared "controls.dat" that makes Q the back key: the log says the
control map was loaded, Esc on the title does nothing, and Q there ends the game cleanly.
Usage: quib_controls_test.py QUIB CONTENT_FOLDER"""
import os
import struct
import subprocess
import sys
import tempfile
import time

from quib_e2e import fail, press_key, quib_environment, read, stop, user_folder, wait_for

DEFAULT_KEYS = [0x0D, 0x25, 0x26, 0x27, 0x28, 0x2E, 0x22, 0x10, 0x1B,
                0x52, 0x4D, 0x78, 0x79, 0x7A, 0x70, 0x71, 0x72, 0x73]
BACK_ACTION = 8
KEY_Q = 0x51


def main():
    quib, content = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as home:
        user = user_folder(home)
        os.makedirs(user)
        keys = list(DEFAULT_KEYS)
        keys[BACK_ACTION] = KEY_Q
        controls = struct.pack("<%dI" % 39, 1, 18, *keys, 18, *([0] * 18))
        assert len(controls) == 156
        with open(os.path.join(user, "controls.dat"), "wb") as f:
            f.write(controls)
        log_path = os.path.join(user, "log.txt")
        program = subprocess.Popen([quib], cwd=content, env=quib_environment(home))
        try:
            if not wait_for(lambda: "Setup button map.\n" in read(log_path) or program.poll() is not None, 60):
                fail("the game did not finish loading", read(log_path))
            if program.poll() is not None:
                fail("quib ended by itself with %d" % program.returncode, read(log_path))
            time.sleep(1.0)
            if "Loaded control map.\n" not in read(log_path):
                fail("the control map was not loaded", read(log_path))
            press_key("Escape", log_path)
            time.sleep(1.5)
            if program.poll() is not None:
                fail("Esc ended the game (exit code %d)" % program.returncode, read(log_path))
            press_key("q", log_path)
            try:
                code = program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                fail("Q did not end the game", read(log_path))
        finally:
            stop(program)
        if code != 0:
            fail("exit code %d" % code, read(log_path))
    print("the re-mapped back key ended the game and Esc did not")


if __name__ == "__main__":
    main()
