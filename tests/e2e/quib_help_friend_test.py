#!/usr/bin/env python3
"""F1 on the title hands help.html to the recording opener first on PATH, and the game makes way
for the page; back in front, the title answers keys again.
Usage: quib_help_friend_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os

from quib_e2e import recording_opener
from quib_window import MENU_ROWS, check, read, run_step


def show_help(run, record):
    run.key("F1")
    run.wait(lambda: read(record) != "", 20, "the opener to be called")
    expected = os.path.join(run.content, "help.html") + "\n"
    check(read(record) == expected, "xdg-open got %r, not %r" % (read(record), expected))
    run.restore()


def step(run):
    record, path = recording_opener(run.home)
    run.start({"PATH": path})
    show_help(run, record)
    title = run.frame(MENU_ROWS)
    run.key("Down", "Down", "Return")
    run.wait_screen(lambda f: f.difference(title) > 500, 10, "the options page after the help", MENU_ROWS)
    run.key("Escape")
    run.wait_steady(10, "the title page", MENU_ROWS)
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("F1 handed xdg-open the help page and the game came back")


if __name__ == "__main__":
    run_step(step)
