#!/usr/bin/env python3
"""Extras -> Level editor: a brick chosen on the brick palette is painted over six cells, an item
counted up on the item palette, both mirror buttons copy the bricks into the other quarters,
and the save button's file dialog (typed into with xdotool) saves the level in the game's folder
(removed afterwards). In play the developer console's "loadlevel" opens the same dialog, and the
chosen file is the level played after Resume on the pause page the dialog left: its bricks lie
where the editor put them.
Usage: quib_editor_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os

from quib_window import MENU_ROWS, check, run_step

# Brick code 5 on the brick palette, item 2 on the item palette, grid cells (0, 0) and (2, 1).
BRICK_CODE_5 = (205, 70)
ITEM_2 = (164, 340)
FIRST_CELL, LAST_CELL = (81, 277), (131, 263)
# The toolbar: save, mirror vertically, mirror horizontally, exit.
SAVE, MIRROR_VERTICALLY, MIRROR_HORIZONTALLY, EXIT = (290, 439), (310, 439), (330, 439), (370, 439)
# A painted brick in each quarter, after the mirrors.
QUARTERS = [(106, 277), (531, 277), (106, 95), (531, 95)]


def brick_at(frame, x, y):
    """Whether a brick of code 5 (purple) lies at the point: most of the pixels around it are
    its colour (an item's star or a sparkle may cover a few)."""
    around = frame.crop(x - 10, y - 4, x + 10, y + 4)
    return around.count(lambda r, g, b: r > 90 and b > 90 and g < 70) > around.width * around.height // 2


def choose_file(run, title, name):
    """Types the file name into the file dialog with the title and presses Return. Both
    dialogs start in the game's folder: GTK's chooser (which FLTK shows when the library is
    there) takes the name in its name field or finds it in the list as it is typed, and FLTK's
    own adds it to the folder its name field holds (a typed "/" would make it browse instead)."""
    dialog = run.find_window("^%s$" % title, "the file dialog %r" % title)
    run.xdotool("windowfocus", "--sync", dialog)
    run.xdotool("type", "--delay", 40, name)
    run.xdotool("key", "Return")


def step(run):
    name = "e2e editor %d.lvl" % os.getpid()
    level = os.path.join(run.content, name)
    try:
        play_the_editor_level(run, name, level)
    finally:
        if os.path.exists(level):
            os.remove(level)


def play_the_editor_level(run, name, level):
    run.start()
    run.key("Down", "Down", "Down", "Return")
    run.wait_steady(10, "the extras page", MENU_ROWS)
    run.key("Down", "Return")
    run.wait_screen(lambda f: f.pixel(4, 200) == (0, 0, 0x40), 10, "the editor")
    check(not any(brick_at(run.frame(), *q) for q in QUARTERS), "bricks on the empty grid")

    run.click(*BRICK_CODE_5)
    run.move(*FIRST_CELL)
    run.xdotool("mousedown", 1)
    run.move(*LAST_CELL)
    run.xdotool("mouseup", 1)
    run.wait_screen(lambda f: brick_at(f, *QUARTERS[0]), 5, "the painted bricks")
    run.click(*ITEM_2)
    run.click(*MIRROR_VERTICALLY)
    run.click(*MIRROR_HORIZONTALLY)
    run.wait_screen(lambda f: all(brick_at(f, *q) for q in QUARTERS), 5, "bricks in all four quarters")
    run.frame().save_png(os.path.join(run.output, "editor.png"))
    run.click(*SAVE)
    choose_file(run, "Save level", name)
    run.wait(lambda: os.path.exists(level) and os.path.getsize(level) > 0, 10, "the level file")
    run.click(*EXIT)
    run.wait_title(15)

    run.enter_level()
    run.start_play()
    run.console("loadlevel")
    choose_file(run, "Open level", name)
    # The dialog paused the game; Resume goes back to play, where the level's bricks pop in.
    run.wait_steady(10, "the pause page", MENU_ROWS)
    run.key("Down", "Return")
    run.wait_screen(lambda f: all(brick_at(f, *q) for q in QUARTERS), 15, "the saved bricks in play")
    run.frame().save_png(os.path.join(run.output, "loaded.png"))
    run.leave_game()
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("painted, counted an item, mirrored twice, saved through the dialog; loadlevel played it")


if __name__ == "__main__":
    run_step(step)
