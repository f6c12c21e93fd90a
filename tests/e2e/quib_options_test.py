#!/usr/bin/env python3
"""Title -> Options: one toggle ("Outline ball and bat" on the display page), one slider (the
music volume on the sound page, one step down) and the Language choice (from "System" to
"English" on the game page); leave the game, start it again: "settings.dat" kept the three and
each page shows them as it did after the change.
Usage: quib_options_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os
import struct

from quib_window import MENU_ROWS as ROWS, check, run_step

# Key presses from the options page to a page, and from that page's top to the entry.
PAGES = [
    # name, from the options page, to the entry, the change
    ("display", ["Down", "Down", "Return"], ["Down", "Down"], "Return"),
    ("sound", ["Down", "Down", "Down", "Return"], ["Down"] * 4, "Left"),
    ("game", ["Down"] * 4 + ["Return"], ["Down"] * 4, "Right"),
]
TO_OPTIONS = ["Down", "Down", "Return"]


def settings_values(path):
    """(outlineBallAndBat, musicVolume, languageIndex) of a saved "settings.dat"."""
    with open(path, "rb") as f:
        data = f.read()
    name_end = data.index(b"\0", 64)
    n = name_end + 1
    return data[n + 18], struct.unpack_from("<I", data, 25)[0], struct.unpack_from("<I", data, n + 20)[0]


def open_page(run, page):
    name, to_page, to_entry, _ = page
    run.key(*to_page)
    run.wait_steady(10, "the %s page" % name, ROWS)
    run.key(*to_entry)
    run.wait_steady(10, "the entry of the %s page selected" % name, ROWS)


def step(run):
    run.start()
    settings = run.data_file("settings.dat")
    run.key(*TO_OPTIONS)
    run.wait_steady(10, "the options page", ROWS)
    shown = {}
    for page in PAGES:
        name, _, _, change = page
        open_page(run, page)
        before = run.frame(ROWS)
        run.key(change)
        run.wait_screen(lambda f: f.difference(before) > 50, 10, "the %s entry to change" % name, ROWS)
        run.wait_steady(10, "the changed %s page" % name, ROWS)
        shown[name] = (before, run.frame(ROWS))
        run.frame().save_png(os.path.join(run.output, "changed %s page.png" % name))
        run.key("Escape")
        run.wait_steady(10, "the options page again", ROWS)
    run.key("Escape")
    run.wait_steady(10, "the title page", ROWS)
    check(run.quit_from_title() == 0, "the first run did not end cleanly")
    values = settings_values(settings)
    check(values == (1, 60, 1), "settings.dat holds outline %d, music volume %d, language %d" % values)

    run.start()
    run.key(*TO_OPTIONS)
    run.wait_steady(10, "the options page", ROWS)
    for page in PAGES:
        name = page[0]
        open_page(run, page)
        before, after = shown[name]
        now = run.frame(ROWS)
        # The page as it was after the change, not as it was before.
        to_after, to_before = now.difference(after), now.difference(before)
        check(to_after * 3 < to_before, "the %s page after the restart is %d pixels from the changed page "
              "and %d from the unchanged one" % (name, to_after, to_before))
        run.key("Escape")
        run.wait_steady(10, "the options page again", ROWS)
    run.key("Escape")
    run.wait_steady(10, "the title page", ROWS)
    check(run.quit_from_title() == 0, "the second run did not end cleanly")
    check(settings_values(settings) == (1, 60, 1), "the second run changed settings.dat")
    print("the toggle, the slider and the language stayed in settings.dat and on their pages")


if __name__ == "__main__":
    run_step(step)
