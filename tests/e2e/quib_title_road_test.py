#!/usr/bin/env python3
"""Plays the road from the title into the first level and back with the keyboard, in an X
server of its own whose screen lies in a file (Xvfb -fbdir), and checks the title as the
player sees it:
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
Usage: quib_title_road_test.py QUIB CONTENT_FOLDER PACK_STAGE_FOLDER"""
import glob
import os
import struct
import subprocess
import sys
import tempfile
import time

from quib_e2e import fail, find_window, press_key, quib_environment, read, stop, user_folder, wait_for

WIDTH, HEIGHT = 640, 480
IMPOSTER_AT = (22, 116)
ROWS = 6  # the title's first page: Play, Options, Extras, Information, Help, Exit


def start_x_server(fb_folder):
    """An Xvfb of its own whose screen is the file Xvfb_screen0 in the folder; the process and
    its display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-fbdir", fb_folder, "-nolisten", "tcp"], pass_fds=[write_end])
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        part = os.read(read_end, 16)
        if not part:
            fail("Xvfb did not start")
        number += part
    os.close(read_end)
    return server, ":" + number.decode().strip()


class Screen:
    """One look at the X screen: the XWD file Xvfb keeps, 32-bit pixels."""

    def __init__(self, path):
        data = open(path, "rb").read()
        fields = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits, self.line = fields[7], fields[11], fields[12]
        if bits != 32:
            fail("the X screen has %d bits per pixel" % bits)
        self.format = "<I" if byte_order == 0 else ">I"
        self.data = data
        self.start = header_size + fields[19] * 12

    def pixel(self, x, y):
        return struct.unpack_from(self.format, self.data, self.start + y * self.line + 4 * x)[0] & 0xFFFFFF


def read_bmp(path):
    """A 24-bit bottom-up BMP: width, height and rows of 0xRRGGBB, top row first."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        fail("%s is not a bottom-up 24-bit BMP" % path)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        at = offset + (height - 1 - y) * stride
        rows.append([data[at + 3 * x + 2] << 16 | data[at + 3 * x + 1] << 8 | data[at + 3 * x]
                     for x in range(width)])
    return width, height, rows


def brightness(colour):
    return ((colour >> 16) & 255) + ((colour >> 8) & 255) + (colour & 255)


class Road:
    def __init__(self, quib, content, stage, home, fb_folder):
        self.quib, self.content, self.home = quib, content, home
        self.fb_file = os.path.join(fb_folder, "Xvfb_screen0")
        self.log_path = os.path.join(user_folder(home), "log.txt")
        self.imposter = read_bmp(os.path.join(stage, "gui", "qv imposter.bmp"))
        self.origin = (0, 0)
        self.report = []

    def log(self):
        return read(self.log_path)

    def key(self, name, settle=0.8):
        press_key(name, self.log_path)
        time.sleep(settle)

    def look(self):
        return Screen(self.fb_file)

    def at(self, screen, x, y):
        """The window's pixel."""
        return screen.pixel(self.origin[0] + x, self.origin[1] + y)

    def logo_match(self, screen):
        """The share of the logo art's lit pixels that the window shows unchanged (the cyan
        bolts are drawn over some of them)."""
        width, height, rows = self.imposter
        lit = same = 0
        for y in range(0, height, 2):
            for x in range(0, width, 2):
                colour = rows[y][x]
                if colour != 0:
                    lit += 1
                    same += self.at(screen, IMPOSTER_AT[0] + x, IMPOSTER_AT[1] + y) == colour
        if lit < 100:
            fail("the logo art has only %d lit pixels" % lit)
        return same / lit

    def find_window_origin(self):
        window = find_window("Quib's Zorp Brikzap Demo", 10)
        if window is None:
            fail("no game window", self.log())
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                               text=True, timeout=10).stdout
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        if (int(values["WIDTH"]), int(values["HEIGHT"])) != (WIDTH, HEIGHT):
            fail("the window is %sx%s" % (values["WIDTH"], values["HEIGHT"]), self.log())
        self.origin = (int(values["X"]), int(values["Y"]))

    def check_title_art(self, screen, when):
        share = self.logo_match(screen)
        if share < 0.8:
            fail("%s: only %.0f%% of the logo art is on the screen" % (when, 100 * share), self.log())
        return share

    def check_rows(self, plain, barred):
        """The white bar over the selected first row tells where the rows are: it ends at the
        row's bottom, and brightens what lay under it (alpha 128). Each of the page's rows has
        its caption's bright pixels in the middle of the screen, the row under the last none."""
        # Left of the captions and below the logo art, whose bolts flicker: the longest run of
        # brightened pixels.
        column = 100
        brighter = [y for y in range(IMPOSTER_AT[1] + self.imposter[1], HEIGHT)
                    if brightness(self.at(barred, column, y)) > brightness(self.at(plain, column, y)) + 60]
        runs = []
        for y in brighter:
            if runs and runs[-1][-1] == y - 1:
                runs[-1].append(y)
            else:
                runs.append([y])
        band = max(runs, key=len, default=[])
        if not 8 <= len(band) <= 60:
            fail("no white bar over the first row (column %d: %s)" % (column, brighter[:80]), self.log())
        under = self.at(plain, column, band[len(band) // 2])
        over = self.at(barred, column, band[len(band) // 2])
        for shift in (16, 8, 0):
            expected = (((under >> shift) & 255) + 255) // 2
            if abs(((over >> shift) & 255) - expected) > 3:
                fail("the bar is not white at alpha 128: 0x%06X over 0x%06X" % (over, under))
        # The bar runs from y + g / 2 to the row's bottom; the row's height is the bar's
        # within the line gap.
        bottom = band[-1] + 1
        left = next(x for x in range(WIDTH) if brightness(self.at(barred, x, band[-1])) >
                    brightness(self.at(plain, x, band[-1])) + 60)
        right = max(x for x in range(WIDTH) if brightness(self.at(barred, x, band[-1])) >
                    brightness(self.at(plain, x, band[-1])) + 60)
        if abs((left + right) - WIDTH) > 12:
            fail("the bar is not centred: %d to %d" % (left, right))
        height = len(band)
        for lh in range(height, height + 12):
            top = bottom - lh
            rows = [self.caption_pixels(plain, top + i * lh, lh) for i in range(ROWS + 1)]
            if all(rows[:ROWS]) and rows[ROWS] == 0:
                return top, lh
        fail("the captions do not stand on %d rows under the bar (%d to %d)" % (ROWS, bottom - height, bottom),
             self.log())

    def caption_pixels(self, screen, top, lh):
        """Near-white pixels of a row's middle third (the captions are white)."""
        n = 0
        for y in range(max(top, 0), min(top + lh, HEIGHT)):
            for x in range(WIDTH // 3, 2 * WIDTH // 3):
                colour = self.at(screen, x, y)
                n += all(((colour >> s) & 255) >= 0xE8 for s in (16, 8, 0))
        return n

    def run(self):
        program = subprocess.Popen([self.quib], cwd=self.content, env=quib_environment(self.home))
        try:
            if not wait_for(lambda: "Setup button map.\n" in self.log() or program.poll() is not None, 60):
                fail("the game did not finish loading", self.log())
            if program.poll() is not None:
                fail("quib ended by itself with %d" % program.returncode, self.log())
            time.sleep(1.0)
            self.key("F11", 1.5)
            self.find_window_origin()

            plain = self.look()
            self.report.append("logo art %.0f%% shown" % (100 * self.check_title_art(plain, "the title")))
            self.key("Return")
            barred = self.look()
            self.report.append("rows from y %d, %d apart" % self.check_rows(plain, barred))

            self.key("Return", 1.5)
            if self.logo_match(self.look()) > 0.3:
                fail("the second Return left the title on the screen", self.log())
            self.key("Return")
            if not wait_for(lambda: "INIT GAME LEVEL in" in self.log() or program.poll() is not None, 30):
                fail("Return on the players screen started no level", self.log())
            log = self.log()
            for line in ("INIT GAME OBJECTS in", "INIT GAME LEVEL in"):
                if line not in log:
                    fail("the log lacks %r" % line, log)
            time.sleep(1.5)

            self.key("Escape")
            for _ in range(4):
                self.key("Down", 0.3)
            self.key("Return", 1.5)
            self.report.append("then %.0f%%" % (100 * self.check_title_art(self.look(), "back on the title")))

            press_key("Escape", self.log_path)
            try:
                code = program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                fail("Escape on the title did not end the game", self.log())
        finally:
            stop(program)
        log = self.log()
        if code != 0:
            fail("exit code %d" % code, log)
        if "Saved settings.\n" not in log:
            fail("the settings were not saved", log)
        saved = glob.glob(os.path.join(user_folder(self.home), "*.savedgame"))
        if len(saved) != 1:
            fail("%d saved games in the data folder" % len(saved), log)
        if b"Demo\0" not in open(saved[0], "rb").read():
            fail("the saved game is not of \"Demo\"", log)


def main():
    quib, content, stage = (os.path.abspath(path) for path in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as fb_folder:
        server, display = start_x_server(fb_folder)
        os.environ["DISPLAY"] = display
        try:
            road = Road(quib, content, stage, home, fb_folder)
            road.run()
        finally:
            server.terminate()
            server.wait()
    print("from the title into level 1 of Demo and back (%s)" % ", ".join(road.report))


if __name__ == "__main__":
    main()
