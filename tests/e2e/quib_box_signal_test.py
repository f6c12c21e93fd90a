#!/usr/bin/env python3
"""Runs the game program in a real X window (started under xvfb-run) where it shows a message
box, and checks what happens to the box and to the program:
  - a pack whose index is zeroed: the box of a corrupt data file is shown (in SDL's box
    process), the log says why; a SIGTERM answers the box and quib ends with exit code 1,
    leaving no box process;
  - the same box, and quib killed outright: the box's process dies with it;
  - a box before the window exists (the early-language notice of a French system): a SIGTERM
    answers it and then ends the program as SIGTERM does, leaving no box process.
Usage: quib_box_signal_test.py QUIB CONTENT_FOLDER"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from quib_e2e import fail, quib_environment, read, user_folder, wait_for

CORRUPT_LINE = "Fatal error: Data file is corrupt, please reset or re-install.\n"


def children(pid):
    found = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True, text=True)
    return [int(p) for p in found.stdout.split()]


def is_gone(pid):
    """True when the process has ended (a zombie waiting for its reaper counts as ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def zero_index(pack):
    """The pack with its whole index (count, flag and entries) set to zero bytes."""
    data = bytearray(pack)
    count = struct.unpack_from("<I", data, 0)[0]
    at = 5
    for _ in range(count):
        at = data.index(0, at) + 1 + 8
    data[0:at] = bytes(at)
    return bytes(data)


class Run:
    def __init__(self, quib, content, home, extra_env=None):
        self.log_path = os.path.join(user_folder(home), "log.txt")
        self.program = subprocess.Popen([quib], cwd=content, env=quib_environment(home, extra_env))

    def log(self):
        return read(self.log_path)

    def wait_for_box(self, after_line):
        """The box's process, once the log has the line and quib has forked it."""
        boxes = []

        def up():
            if self.program.poll() is not None or after_line not in self.log():
                return False
            boxes[:] = children(self.program.pid)
            return bool(boxes)

        if not wait_for(up, 60):
            self.stop()
            fail("no message box came up (exit %s)" % self.program.poll(), self.log())
        time.sleep(1.0)  # mapped and drawn
        return boxes

    def stop(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()


def main():
    quib, built = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        content = os.path.join(scratch, "content")
        damaged = os.path.join(scratch, "damaged")
        for folder in (content, damaged):
            os.makedirs(folder)
            for name in ("languages", "levels"):
                if os.path.isdir(os.path.join(built, name)):
                    shutil.copytree(os.path.join(built, name), os.path.join(folder, name))
        with open(os.path.join(built, "zorp.pak"), "rb") as f:
            pack = f.read()
        os.symlink(os.path.join(built, "zorp.pak"), os.path.join(content, "zorp.pak"))
        with open(os.path.join(damaged, "zorp.pak"), "wb") as f:
            f.write(zero_index(pack))

        # A SIGTERM answers the box of the fatal error; quib ends with a failure code.
        run = Run(quib, damaged, os.path.join(scratch, "home1"))
        try:
            boxes = run.wait_for_box(CORRUPT_LINE)
            window = subprocess.run(["xdotool", "search", "--name", "^Error$"], capture_output=True, text=True,
                                    timeout=10)
            if not window.stdout.split():
                fail("no window captioned Error", run.log())
            run.program.send_signal(signal.SIGTERM)
            code = run.program.wait(timeout=20)
        finally:
            run.stop()
        log = run.log()
        if code != 1:
            fail("exit code %d after the fatal box, expected 1" % code, log)
        if "The splash screen could not be loaded.\n" not in log:
            fail("the log does not say why", log)
        if not wait_for(lambda: all(is_gone(b) for b in boxes), 5):
            fail("the box's process outlived the answer", log)

        # quib killed while the box is up: the box's process goes with it.
        run = Run(quib, damaged, os.path.join(scratch, "home2"))
        try:
            boxes = run.wait_for_box(CORRUPT_LINE)
            run.program.kill()
            run.program.wait(timeout=20)
        finally:
            run.stop()
        if not wait_for(lambda: all(is_gone(b) for b in boxes), 5):
            for b in boxes:
                if not is_gone(b):
                    os.kill(b, signal.SIGKILL)
            fail("the box's process outlived the killed game")

        # A box before the window exists: answered, then SIGTERM ends the program as it would.
        run = Run(quib, content, os.path.join(scratch, "home3"), {"LC_ALL": "fr_FR.UTF-8"})
        try:
            boxes = run.wait_for_box("GTC: ")
            run.program.send_signal(signal.SIGTERM)
            code = run.program.wait(timeout=20)
        finally:
            run.stop()
        if code != -signal.SIGTERM:
            fail("the early box's SIGTERM ended quib with %d, expected the signal" % code, run.log())
        if not wait_for(lambda: all(is_gone(b) for b in boxes), 5):
            fail("the early box's process outlived the game", run.log())
    print("boxes answered by SIGTERM and gone with the game")


if __name__ == "__main__":
    main()
