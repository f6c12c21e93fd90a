#!/usr/bin/env python3
"""Runs the game program in a real X window (started under xvfb-run) from the build's content
folder and checks one of two things:
  crash  SIGSEGV sent to the running game writes "<program> Crash Report.dmp" beside it with
         the signal, the backtrace and the memory map; a box captioned " Fatal Program Error"
         appears; once it is closed, the game has ended with a non-zero status.
  help   F1 on the title hands a recording xdg-open, first on PATH, the absolute path of the
         content folder's help.html; back in the game, a close request ends it cleanly.
Usage: quib_crash_help_test.py crash|help QUIB CONTENT_FOLDER"""
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

from quib_e2e import (end_after_minimize, expect_opened, fail, find_window, press_key, quib_environment, read,
                      recording_opener, stop, user_folder, wait_for)

BOX_CAPTION = " Fatal Program Error"


def no_core_file():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def start_game(quib, content, home, extra_env=None):
    env = quib_environment(home, extra_env)
    log_path = os.path.join(user_folder(home), "log.txt")
    with open(os.path.join(home, "stderr.txt"), "wb") as errors:
        program = subprocess.Popen([quib], cwd=content, env=env, stderr=errors, preexec_fn=no_core_file)
    if not wait_for(lambda: "Loaded fonts.\n" in read(log_path) or program.poll() is not None, 60):
        fail("the game did not finish loading", read(log_path))
    if program.poll() is not None:
        fail("quib ended by itself with %d" % program.returncode, read(log_path))
    # A few frames on the title screen first.
    time.sleep(1.0)
    return program, log_path


def check_crash(quib, content, home):
    report_path = quib + " Crash Report.dmp"
    if os.path.exists(report_path):
        os.remove(report_path)
    program, log_path = start_game(quib, content, home)
    try:
        program.send_signal(signal.SIGSEGV)
        box = find_window(BOX_CAPTION, 30)
        if box is None:
            fail("no box captioned %r" % BOX_CAPTION, read(log_path))
        if program.poll() is not None:
            fail("quib ended before its message was closed")
        report = read(report_path)
        for part in ["Signal: 11 (SIGSEGV)\n", "Code: 0\n", "\nBacktrace:\n" + quib + "(",
                     "\nMemory map:\n", " r-xp ", quib + "\n"]:
            if part not in report:
                fail("the report lacks %r" % part, report[:3000], "crash report")
        subprocess.run(["xdotool", "windowfocus", box], check=True, timeout=10)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Return"], check=True, timeout=10)
        try:
            code = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("quib did not end once its message was closed")
    finally:
        stop(program)
    if code == 0:
        fail("quib ended with status 0 after the crash")
    if find_window(BOX_CAPTION, 0) is not None:
        fail("the message box is still there")
    errors = read(os.path.join(home, "stderr.txt"))
    expected = 'the file "%s" has been created' % report_path
    if expected not in errors:
        fail("standard error lacks %r" % expected, errors, "standard error")
    os.remove(report_path)
    print("the crash wrote its report, showed its message and ended the game with %d" % code)


def check_help(quib, content, home):
    record, path = recording_opener(home)
    program, log_path = start_game(quib, content, home, {"PATH": path})
    try:
        window = press_key("F1", log_path)
        expected = os.path.join(content, "help.html")
        expect_opened(record, expected, log_path)
        code = end_after_minimize(program, window)
    finally:
        stop(program)
    if code != 0:
        fail("quib ended with %d after the help page" % code, read(log_path))
    print("F1 handed xdg-open", expected)


def main():
    mode = sys.argv[1]
    # The paths as the system reports them to the game (links resolved).
    quib, content = os.path.realpath(sys.argv[2]), os.path.realpath(sys.argv[3])
    with tempfile.TemporaryDirectory() as home:
        if mode == "crash":
            check_crash(quib, content, home)
        elif mode == "help":
            check_help(quib, content, home)
        else:
            fail("unknown mode %r" % mode)


if __name__ == "__main__":
    main()
