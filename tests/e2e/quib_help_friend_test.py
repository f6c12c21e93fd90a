#!/usr/bin/env python3
"""F1 on the title hands help.html to the recording opener first on PATH, and the game makes way
for the page; back in front, the title answers keys again. On the players screen the
"Tell a friend" button opens its dialog, and its Cancel button closes it.
Usage: quib_help_friend_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os

from quib_e2e import recording_opener
from quib_window import MENU_ROWS, check, read, run_step


TELL_A_FRIEND = (509, 424)


def show_help(run, record):
    run.key("F1")
    run.expect_opened(record, os.path.join(run.content, "help.html"))
    run.restore()


def step(run):
    record, path = recording_opener(run.home)
    run.start({"PATH": path})
    show_help(run, record)
    run.open_players_screen()
    run.click(*TELL_A_FRIEND)
    run.focus_new_window("Tell a friend", "the tell-a-friend dialog")
    # Its tab order: the four fields, Send, Cancel.
    run.xdotool("key", "--delay", 80, *(["Tab"] * 6 + ["space"]))
    run.wait(lambda: not run.xdotool("search", "--onlyvisible", "--name", "^Tell a friend$").stdout.strip(),
             10, "the dialog to close")
    check(read(record).count("\n") == 1, "the opener was called again: %r" % read(record))
    run.key("Escape")
    run.wait_steady(10, "the title page", MENU_ROWS)
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("F1 handed xdg-open the help page; Cancel closed the tell-a-friend dialog")


if __name__ == "__main__":
    run_step(step)
