#!/usr/bin/env python3
"""The players screen: "New" creates a player, "Edit" and typing name it and then rename it,
"New" creates a second, the arrows switch between players, and "Erase" deletes the second once
its question box is answered Yes; the ".savedgame" files of the data folder follow each step.
Usage: quib_player_list_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os

from quib_window import MENU_ROWS, check, run_step

EDIT, NEW, ERASE = (463, 86), (513, 86), (563, 86)
PREVIOUS_PLAYER, NEXT_PLAYER = (17, 86), (45, 86)
# The row with the player's name.
NAME_ROW = (56, 76, 430, 96)
YES = 0


def saved_games(run):
    return sorted(n[:-len(".savedgame")] for n in os.listdir(run.data) if n.endswith(".savedgame"))


def wait_players(run, expected, what):
    run.wait(lambda: saved_games(run) == sorted(expected), 10,
             "%s: the saved games %s (there are %s)" % (what, sorted(expected), saved_games(run)))


def type_name(run, old, new):
    """Edit, the old name typed away, the new one typed, Edit again."""
    run.click(*EDIT)
    run.key(*(["BackSpace"] * len(old)))
    run.type_text(new)
    run.click(*EDIT)


def step(run):
    run.start()
    run.open_players_screen()
    first = saved_games(run)
    check(len(first) == 1, "a fresh start made the saved games %s" % first)
    first = first[0]

    run.click(*NEW)
    run.wait(lambda: len(saved_games(run)) == 2, 10, "a second saved game after New")
    created = [n for n in saved_games(run) if n != first][0]
    type_name(run, created, "Alice")
    wait_players(run, [first, "Alice"], "named by typing")
    type_name(run, "Alice", "Bob Two")
    wait_players(run, [first, "Bob Two"], "renamed")

    run.click(*NEW)
    run.wait(lambda: len(saved_games(run)) == 3, 10, "a third saved game after New")
    shown = run.frame(NAME_ROW)
    run.click(*PREVIOUS_PLAYER)
    run.wait_screen(lambda f: f.difference(shown) > 100, 10, "another player's name after the arrow", NAME_ROW)
    run.click(*NEXT_PLAYER)
    run.wait_screen(lambda f: f.difference(shown) < 50, 10, "the second player's name again", NAME_ROW)

    run.click(*ERASE)
    run.answer_box("Delete player", YES)
    wait_players(run, [first, "Bob Two"], "the second deleted")
    run.key("Escape")
    run.wait_steady(10, "the title", MENU_ROWS)
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("created, named, renamed, switched and deleted players; the saved games followed")


if __name__ == "__main__":
    run_step(step)
