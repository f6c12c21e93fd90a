#!/usr/bin/env python3
"""Level 1 of "Demo" played: the launch key buys a ball, the mouse steers the bat away from it so
that it is lost, the developer console (Ctrl+Shift+F12, "pbigger") drops a bigger-bat item at
the bat, which catches it and grows; Esc pauses, and on the paused screen the pause help
explains the red tank under the pointer; "Resume" goes back to play, and F9 writes a screenshot.
Usage: quib_play_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os

from quib_window import MENU_ROWS, check, is_box, run_step

# The field below the bricks, the band of the bat and a spot on the red tank.
FIELD = (62, 190, 578, 418)
BAT_BAND = (62, 422, 578, 436)
ON_RED_TANK = (17, 160)



def bat_extent(run):
    """The left and right ends of the bat's red caps in its band, or None."""
    band = run.frame(BAT_BAND)
    xs = [x for x in range(band.width) for y in range(0, band.height, 2)
          if (lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90)(band.pixel(x, y))]
    return (BAT_BAND[0] + min(xs), BAT_BAND[0] + max(xs)) if xs else None


def balls(run):
    """Where balls lie in the field: cells holding a ball's blue-white highlight (sparks and
    stars hold a few such pixels, the background none)."""
    field = run.frame(FIELD)
    cells = {}
    for y in range(field.height):
        for x in range(field.width):
            r, g, b = field.pixel(x, y)
            if b > 235 and g > 195 and r > 150 and b >= g >= r:
                key = (x // 12, y // 12)
                cells[key] = cells.get(key, 0) + 1
    return [(FIELD[0] + 12 * cx + 6, FIELD[1] + 12 * cy + 6) for (cx, cy), n in cells.items() if n >= 12]


def light_face(frame):
    """How many pixels have the light face of the game's message boxes."""
    return frame.count(lambda r, g, b: r > 200 and g > 220 and b > 230)


def step(run):
    run.start()
    run.enter_level()
    run.start_play()
    start = bat_extent(run)
    check(start is not None, "no bat on the screen")

    # The launch key buys a ball, made above the middle of the field.
    full = run.red_tank()
    run.key("Return")
    run.wait(lambda: run.red_tank() < full, 5, "the tanks to pay for the ball")
    run.wait(lambda: balls(run), 5, "the ball in the field")
    # The pointer 150 pixels to the left: the bat follows, and the ball falls past it.
    run.xdotool("mousemove_relative", "--", -150, 0)
    run.wait(lambda: bat_extent(run) and bat_extent(run)[0] < start[0] - 100, 5, "the bat to follow the mouse")
    run.wait(lambda: not any(balls(run) for _ in range(3)), 10, "the ball to be lost")

    # The console drops a bigger-bat item at the bat; the bat catches it and grows.
    width = bat_extent(run)[1] - bat_extent(run)[0]
    run.console("pbigger")
    run.wait(lambda: bat_extent(run) and bat_extent(run)[1] - bat_extent(run)[0] > width + 10, 10,
             "the bat to grow after catching the item")

    # Paused, the pointer resting on the red tank brings up its explanation.
    if is_box(run.frame()):
        run.dismiss_boxes(1.0)
    run.key("Escape")
    run.wait_steady(10, "the pause page", MENU_ROWS)
    run.move(320, 470)
    run.wait_steady(5, "the paused screen")
    paused = run.frame()
    run.move(*ON_RED_TANK)
    run.wait_screen(lambda f: light_face(f) > light_face(paused) + 3000, 10, "the pause help's box on the red tank")
    run.frame().save_png(os.path.join(run.output, "pause help.png"))
    run.move(320, 470)
    run.key("Down", "Return")
    run.wait_screen(lambda f: f.difference(paused.crop(*MENU_ROWS)) > 1000, 10, "play again after Resume",
                    MENU_ROWS)
    run.key("F9")
    run.wait(lambda: os.path.exists(run.data_file("shot0000.jpg")), 10, "F9's shot0000.jpg")
    run.leave_game()
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("launched, steered, lost a ball, caught the console's item, paused with help, resumed, F9")


if __name__ == "__main__":
    run_step(step)
