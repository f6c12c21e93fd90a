#!/usr/bin/env python3
"""Level 1 of "Demo": the developer console's "skip" clears it and the level-end button goes on
to level 2; there "goto" with the package's last level and, on that level, "skip" reach the
ending screen with its fireworks, left for the title through the pause page. The saved game
then counts the package completed once.
Usage: quib_package_end_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os
import struct

from quib_window import check, run_step

CONTINUE = (319, 414)
# The level-cleared page's heading and the ending screen's victory picture.
CLEARED_HEADING = (200, 100, 440, 128)
ENDING_PICTURE = (50, 100, 300, 380)


def demo_level_count(content):
    with open(os.path.join(content, "levels", "Demo.package"), "rb") as f:
        text = f.read().decode("latin-1")
    return sum(1 for line in text.split("Levels:", 1)[1].splitlines() if line.strip())


def times_completed(path, package):
    """The package record's timesCompleted in a saved game: after the record's name come the
    total score (4 bytes), the next level (2), the two tanks and three ammunition pools (1
    each), then the count (2)."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.index(package.encode() + b"\0") + len(package) + 1
    return struct.unpack_from("<H", data, at + 4 + 2 + 5)[0]


def clear_and_continue(run, word):
    """The console word ends the level; the level-end button starts the next one."""
    before = run.levels_started()
    heading = run.frame(CLEARED_HEADING)
    run.console(word)
    run.wait_screen(lambda f: f.difference(heading) > 300, 15, "the level-cleared page after %r" % word,
                    CLEARED_HEADING)
    run.wait_steady(10, "the level-cleared page", CLEARED_HEADING, tolerance=200)
    run.click(*CONTINUE)
    return before


def step(run):
    last = demo_level_count(run.content)
    check(last > 2, "Demo holds %d levels" % last)
    run.start()
    run.enter_level()
    run.start_play()

    before = clear_and_continue(run, "skip")
    run.wait(lambda: run.levels_started() == before + 1, 20, "level 2 after Continue")
    run.start_play()
    before = clear_and_continue(run, "goto%d" % last)
    run.wait(lambda: run.levels_started() == before + 1, 20, "level %d after Continue" % last)
    run.start_play()
    saved = [n for n in os.listdir(run.data) if n.endswith(".savedgame")]
    check(len(saved) == 1, "saved games %s" % saved)
    check(times_completed(run.data_file(saved[0]), "Demo") == 0, "Demo counted completed before its end")

    clear_and_continue(run, "skip")
    picture = run.frame(ENDING_PICTURE)
    run.wait_screen(lambda f: f.difference(picture) > 2000, 15, "the ending screen", ENDING_PICTURE)
    # Fireworks burst at random places over it.
    first = run.frame()
    run.wait_screen(lambda f: f.difference(first) > 300, 10, "the ending's fireworks")
    run.frame().save_png(os.path.join(run.output, "ending.png"))
    # Its ten pages of closing texts take 71 s before the title comes back by itself; Esc and
    # the pause page's "Leave the game" get there at once.
    run.leave_game()
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    check(times_completed(run.data_file(saved[0]), "Demo") == 1, "Demo is not counted completed once")
    print("skip, Continue, goto %d and skip reached the ending and the title; Demo completed once" % last)


if __name__ == "__main__":
    run_step(step)
