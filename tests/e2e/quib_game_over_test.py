#!/usr/bin/env python3
"""Level 1 of "Demo": ball after ball is bought with the launch key and lost past the bat (moved
to the left edge with its key) until the tanks cannot pay for another; the game-over buttons
come up, and "Retry" starts the level again with full tanks.
Usage: quib_game_over_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER"""
import os
import time

from quib_e2e import wait_for
from quib_window import check, is_box, run_step

RETRY = (149, 414)
# The two game-over buttons.
RETRY_FACE = (100, 406, 200, 424)
LEAVE_FACE = (440, 406, 540, 424)


def lit(frame):
    """Whether a button's light face fills most of the part."""
    return frame.count(lambda r, g, b: r > 170 and g > 190 and b > 200) > frame.width * frame.height // 3



def game_over(run):
    return lit(run.frame(RETRY_FACE)) and lit(run.frame(LEAVE_FACE))


def step(run):
    run.start()
    run.enter_level()
    run.start_play()
    full = run.red_tank()
    check(full > 500, "the red tank shows %d red pixels at the start" % full)
    deadline = time.time() + 90
    balls = 0
    while not game_over(run):
        check(time.time() < deadline, "no game over after %d balls" % balls)
        if is_box(run.frame()):
            run.dismiss_boxes(1.0)
        # The bat to the left edge, a ball bought: it falls in the middle, past the bat.
        before = run.red_tank()
        run.key("Delete", "Return")
        run.wait(lambda: run.red_tank() < before, 5, "the tanks to pay for ball %d" % (balls + 1), 0.2)
        balls += 1
        # The ball hovers, falls and is lost; the next may be bought 3 s after this one.
        wait_for(lambda: game_over(run), 4.5, 0.3)
    run.frame().save_png(os.path.join(run.output, "game over.png"))
    check(run.red_tank() < full // 3, "the tanks hold more than a ball's cost at game over")
    before = run.levels_started()
    run.click(*RETRY)
    run.wait(lambda: run.levels_started() == before + 1, 20, "the level set up again after Retry")
    run.wait(lambda: run.red_tank() >= full * 9 // 10, 10, "full tanks after Retry")
    run.leave_game()
    check(run.quit_from_title() == 0, "the game did not end cleanly")
    print("game over after %d balls; Retry started the level again" % balls)


if __name__ == "__main__":
    run_step(step)
