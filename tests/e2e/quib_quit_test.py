#!/usr/bin/env python3
"""Esc on the title screen ends the game with exit code 0 and "Saved settings." in the log.
Usage: quib_quit_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
from quib_window import check, run_step


def step(run):
    run.start()
    code = run.quit_from_title()
    check(code == 0, "exit code %d" % code)
    check("Saved settings.\n" in run.log, "no \"Saved settings.\" in the log")
    print("Esc on the title ended the game with exit code 0 and saved the settings")


if __name__ == "__main__":
    run_step(step)
