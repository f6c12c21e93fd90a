#!/usr/bin/env python3
"""Plays the road from the title into the first level and back with the keyboard, in an X
server of its own, and checks the title as the player sees it:
  - with a fresh data folder, F11 puts the game in a 640 x 480 window; the title shows the logo
    art ("gui\\qv imposter.bmp" of the pack's staging folder, keyed on black, at (22, 116)) and
    the page's rows, each caption on its row, nothing below the last;
  - Return selects "Play" (the white bar over the first row), Return opens the players screen
    (the logo art is gone), Return starts level 1 of "Demo" (the log's "INIT GAME OBJECTS in"
    and "INIT GAME LEVEL in");
  - Escape opens the pause screen, Down four times and Return leave the game to the title (the
    logo art is back);
  - Escape ends the program with exit code 0, the log says "Saved settings." and a
    ".savedgame" of "Demo" lies in the data folder.
Usage: quib_title_road_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER PACK_STAGE_FOLDER"""
import glob
import os
import struct
import sys
import time

from quib_window import GAME_SIZE, Frame, check, run_step

WIDTH, HEIGHT = GAME_SIZE
IMPOSTER_AT = (22, 116)
ROWS = 6  # the title's first page: Play, Options, Extras, Information, Help, Exit


def read_bmp(path):
    """A 24-bit bottom-up BMP as a Frame, top row first."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    check(bits == 24 and height > 0, "%s is not a bottom-up 24-bit BMP" % path)
    stride = (width * 3 + 3) & ~3
    rgb = bytearray()
    for y in range(height):
        at = offset + (height - 1 - y) * stride
        row = data[at:at + 3 * width]
        rgb += bytes(row[i + c] for i in range(0, 3 * width, 3) for c in (2, 1, 0))
    return Frame(width, height, bytes(rgb))


def brightness(colour):
    return sum(colour)


class Road:
    def __init__(self, run, stage):
        self.run = run
        self.imposter = read_bmp(os.path.join(stage, "gui", "qv imposter.bmp"))
        self.report = []

    def key(self, name, settle=0.8):
        self.run.key(name)
        time.sleep(settle)

    def look(self):
        return self.run.frame()

    def logo_match(self, screen):
        """The share of the logo art's lit pixels that the window shows unchanged (the cyan
        bolts are drawn over some of them)."""
        art = self.imposter
        lit = same = 0
        for y in range(0, art.height, 2):
            for x in range(0, art.width, 2):
                colour = art.pixel(x, y)
                if colour != (0, 0, 0):
                    lit += 1
                    same += screen.pixel(IMPOSTER_AT[0] + x, IMPOSTER_AT[1] + y) == colour
        check(lit >= 100, "the logo art has only %d lit pixels" % lit)
        return same / lit

    def check_title_art(self, screen, when):
        share = self.logo_match(screen)
        check(share >= 0.8, "%s: only %.0f%% of the logo art is on the screen" % (when, 100 * share))
        return share

    def check_rows(self, plain, barred):
        """The white bar over the selected first row tells where the rows are: it ends at the
        row's bottom, and brightens what lay under it (alpha 128). Each of the page's rows has
        its caption's bright pixels in the middle of the screen, the row under the last none."""
        # Left of the captions and below the logo art, whose bolts flicker: the longest run of
        # brightened pixels.
        column = 100
        brighter = [y for y in range(IMPOSTER_AT[1] + self.imposter.height, HEIGHT)
                    if brightness(barred.pixel(column, y)) > brightness(plain.pixel(column, y)) + 60]
        runs = []
        for y in brighter:
            if runs and runs[-1][-1] == y - 1:
                runs[-1].append(y)
            else:
                runs.append([y])
        band = max(runs, key=len, default=[])
        check(8 <= len(band) <= 60, "no white bar over the first row (column %d: %s)" % (column, brighter[:80]))
        under = plain.pixel(column, band[len(band) // 2])
        over = barred.pixel(column, band[len(band) // 2])
        for channel in range(3):
            expected = (under[channel] + 255) // 2
            check(abs(over[channel] - expected) <= 3,
                  "the bar is not white at alpha 128: #%02X%02X%02X over #%02X%02X%02X" % (over + under))
        # The bar runs from y + g / 2 to the row's bottom; the row's height is the bar's
        # within the line gap.
        bottom = band[-1] + 1
        lit = [x for x in range(WIDTH) if brightness(barred.pixel(x, band[-1])) >
               brightness(plain.pixel(x, band[-1])) + 60]
        left, right = lit[0], lit[-1]
        check(abs((left + right) - WIDTH) <= 12, "the bar is not centred: %d to %d" % (left, right))
        height = len(band)
        for lh in range(height, height + 12):
            top = bottom - lh
            rows = [self.caption_pixels(plain, top + i * lh, lh) for i in range(ROWS + 1)]
            if all(rows[:ROWS]) and rows[ROWS] == 0:
                return top, lh
        check(False, "the captions do not stand on %d rows under the bar (%d to %d)" % (ROWS, bottom - height, bottom))

    def caption_pixels(self, screen, top, lh):
        """Near-white pixels of a row's middle third (the captions are white)."""
        n = 0
        for y in range(max(top, 0), min(top + lh, HEIGHT)):
            for x in range(WIDTH // 3, 2 * WIDTH // 3):
                n += all(c >= 0xE8 for c in screen.pixel(x, y))
        return n

    def drive(self):
        run = self.run
        run.start()
        size = run.geometry()[2:]
        check(size == (WIDTH, HEIGHT), "the window is %dx%d" % size)

        plain = self.look()
        self.report.append("logo art %.0f%% shown" % (100 * self.check_title_art(plain, "the title")))
        self.key("Return")
        barred = self.look()
        self.report.append("rows from y %d, %d apart" % self.check_rows(plain, barred))

        self.key("Return", 1.5)
        check(self.logo_match(self.look()) <= 0.3, "the second Return left the title on the screen")
        self.key("Return")
        run.wait_log("INIT GAME LEVEL in", 30)
        log = run.log
        for line in ("INIT GAME OBJECTS in", "INIT GAME LEVEL in"):
            check(line in log, "the log lacks %r" % line)
        time.sleep(1.5)

        self.key("Escape")
        for _ in range(4):
            self.key("Down", 0.3)
        self.key("Return", 1.5)
        self.report.append("then %.0f%%" % (100 * self.check_title_art(self.look(), "back on the title")))

        code = run.quit_from_title()
        log = run.log
        check(code == 0, "exit code %d" % code)
        check("Saved settings.\n" in log, "the settings were not saved")
        saved = glob.glob(os.path.join(run.data, "*.savedgame"))
        check(len(saved) == 1, "%d saved games in the data folder" % len(saved))
        check(b"Demo\0" in open(saved[0], "rb").read(), "the saved game is not of \"Demo\"")
        print("from the title into level 1 of Demo and back (%s)" % ", ".join(self.report))


if __name__ == "__main__":
    stage = os.path.abspath(sys.argv[4])
    run_step(lambda run: Road(run, stage).drive())
