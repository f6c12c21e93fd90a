#!/usr/bin/env python3
"""Options -> Controls -> Key map: "Assign keys" and Space for action 0 (launch, also the menus'
activate key), then every other action its default key again: "controls.dat" holds them. After
a restart the log says the map was loaded, Return no longer activates a menu entry and Space
does, and in play Space starts play and buys a ball. Then the "Default keys" button saves the
default map at once and Return activates entries again.
Usage: quib_key_map_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import struct

from quib_window import MENU_ROWS, check, read, run_step

DEFAULT_KEYS = [0x0D, 0x25, 0x26, 0x27, 0x28, 0x2E, 0x22, 0x10, 0x1B,
                0x52, 0x4D, 0x78, 0x79, 0x7A, 0x70, 0x71, 0x72, 0x73]
# The keys that give actions 1 to 17 their defaults again, as xdotool names them.
DEFAULT_KEY_NAMES = ["Left", "Up", "Right", "Down", "Delete", "Next", "Shift_L", "Escape",
                     "r", "m", "F9", "F10", "F11", "F1", "F2", "F3", "F4"]
VK_SPACE = 0x20
# The page's buttons at the bottom: back, start assigning, default keys.
ASSIGN_BUTTON = (255, 444)
DEFAULT_KEYS_BUTTON = (409, 444)
PAGE_GREY = (128, 128, 128)



def controls_file(keys):
    return struct.pack("<%dI" % 39, 1, 18, *keys, 18, *([0] * 18))


def open_key_map(run, activate):
    """From the title's first page: Options, Controls, Key map."""
    run.key("Down", "Down", activate)
    run.wait_steady(10, "the options page", MENU_ROWS)
    run.key("Down", activate)
    run.wait_steady(10, "the controls page", MENU_ROWS)
    run.key("Down", activate)
    run.wait_screen(lambda f: f.pixel(4, 4) == PAGE_GREY and f.pixel(630, 240) == PAGE_GREY, 10,
                    "the key-map page")


def leave_key_map(run):
    """Any key closes the page; then back through the controls and options pages, and quit."""
    run.key("x")
    run.wait_screen(lambda f: f.pixel(4, 4) != PAGE_GREY, 10, "the controls page again")
    run.key("Escape")
    run.wait_steady(10, "the options page again", MENU_ROWS)
    run.key("Escape")
    run.wait_steady(10, "the title page", MENU_ROWS)
    check(run.quit_from_title() == 0, "the game did not end cleanly")


def step(run):
    controls = run.data_file("controls.dat")
    run.start()
    open_key_map(run, "Return")
    run.click(*ASSIGN_BUTTON)
    # The waiting action's row is framed in white.
    run.wait_screen(lambda f: f.count(lambda r, g, b: r > 240 and g > 240 and b > 240) > 0, 10,
                    "assigning to start", (16, 86, 624, 100))
    run.key("space", *DEFAULT_KEY_NAMES)
    expected = controls_file([VK_SPACE] + DEFAULT_KEYS[1:])
    run.wait(lambda: read(controls) != "", 10, "controls.dat to be saved")
    check(read(controls).encode("latin-1") == expected,
          "controls.dat holds %r" % read(controls).encode("latin-1").hex())
    leave_key_map(run)

    run.start()
    check("Loaded control map.\n" in run.log, "the control map was not loaded")
    run.key("Down", "Down")
    run.wait_steady(10, "the options entry selected", MENU_ROWS)
    title = run.frame(MENU_ROWS)
    run.key("Return")
    run.wait_steady(10, "the title page after Return", MENU_ROWS)
    check(run.frame(MENU_ROWS).difference(title) < 100, "Return still activated a menu entry")
    run.key("space")
    run.wait_screen(lambda f: f.difference(title) > 500, 10, "Space to open the options page", MENU_ROWS)
    run.key("Escape")
    run.wait_steady(10, "the title page", MENU_ROWS)
    # In play Space starts play and launches: the tanks pay for a ball.
    run.enter_level("space")
    run.start_play("space")
    full = run.red_tank()
    run.key("space")
    run.wait(lambda: run.red_tank() < full, 5, "Space to buy a ball")
    run.leave_game("space")
    open_key_map(run, "space")
    run.click(*DEFAULT_KEYS_BUTTON)
    run.wait(lambda: read(controls).encode("latin-1") == controls_file(DEFAULT_KEYS), 10,
             "the default keys in controls.dat")
    run.key("x")
    run.wait_screen(lambda f: f.pixel(4, 4) != PAGE_GREY, 10, "the controls page again")
    run.key("Escape")
    run.wait_steady(10, "the options page again", MENU_ROWS)
    options = run.frame(MENU_ROWS)
    run.key("Down", "Down", "Return")
    run.wait_screen(lambda f: f.difference(options) > 500, 10, "Return to open the display page", MENU_ROWS)
    run.key("Escape")
    run.wait_steady(10, "the options page again", MENU_ROWS)
    run.key("Escape")
    run.wait_steady(10, "the title page", MENU_ROWS)
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("Space took over action 0 and kept it across a restart; the default keys came back")


if __name__ == "__main__":
    run_step(step)
