"""The whole game in a real window, as a player drives it: an X server of the run's own (with its
screen in a frame-buffer file), the game started from the content folder with a fresh data
folder and the dummy audio driver, put into a window, driven by keys, mouse moves and clicks,
and read back from the screen, the log and the files it writes. A failing step keeps the screen
as a PNG and the log in its output folder.

A step script calls run_step(step) with a function of one argument, the Run."""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from quib_e2e import GAME_TITLE, quib_environment, read, user_folder, wait_for

SCREEN_SIZE = (1024, 768)
GAME_SIZE = (640, 480)
# The option pages' rows on the title screen, below the logo and above the help line.
MENU_ROWS = (96, 250, 544, 440)


# The players screen's first question box and its No button; its Play button.
TOUR_NO = (388, 252)
PLAY_BUTTON = (509, 325)
# The play screen's red energy tank.
RED_TANK = (10, 70, 26, 250)
# The row through the buttons of the game's own question boxes.
BOX_BUTTON_ROW = 252


def is_box(frame):
    """Whether the game's own question box is up: its light face across the middle."""
    face = frame.crop(160, 232, 480, 244)
    return face.count(lambda r, g, b: r > 200 and g > 220 and b > 230) > face.width * face.height // 2


def button_middles(frame, row, columns, is_face):
    """The middles, left to right, of the buttons along a row of a box: runs at least 40
    pixels wide, among the columns, of pixels that are not the box's face."""
    runs, start = [], None
    for x in columns:
        other = not is_face(frame.pixel(x, row))
        if other and start is None:
            start = x
        elif not other and start is not None:
            if x - start >= 40:
                runs.append((start + x) // 2)
            start = None
    return runs


def box_buttons(frame):
    """The middles of the buttons on a question box of the game's, left to right: runs of
    other colours than the box's light face along the button row."""
    return button_middles(frame, BOX_BUTTON_ROW, range(100, 541),
                          lambda c: c[0] > 200 and c[1] > 220 and c[2] > 230)


class StepFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise StepFailed(message)


class Frame:
    """One picture of the game window: width, height and RGB bytes row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, x0, y0, x1, y1):
        rows = [self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3] for y in range(y0, y1)]
        return Frame(x1 - x0, y1 - y0, b"".join(rows))

    def difference(self, other, tolerance=48):
        """How many pixels differ by more than the tolerance in a channel."""
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, min(len(a), len(b)), 3)
                   if abs(a[i] - b[i]) > tolerance or abs(a[i + 1] - b[i + 1]) > tolerance
                   or abs(a[i + 2] - b[i + 2]) > tolerance)

    def count(self, predicate):
        """How many pixels satisfy the predicate on (r, g, b)."""
        c = self.rgb
        return sum(1 for i in range(0, len(c), 3) if predicate(c[i], c[i + 1], c[i + 2]))

    def save_png(self, path):
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def read_frame_buffer(path, box=None):
    """The screen from Xvfb's frame-buffer file (XWD, 32 bits a pixel), cut to the box
    (x0, y0, x1, y1) when one is given."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    check(fields[11] == 32, "the X screen has %d bits a pixel" % fields[11])
    bytes_per_line, colours = fields[12], fields[19]
    pixels = memoryview(data)[header_size + colours * 12:]
    x0, y0, x1, y1 = box or (0, 0, width, height)
    x0, y0, x1, y1 = max(0, x0), max(0, y0), min(width, x1), min(height, y1)
    out = bytearray((x1 - x0) * (y1 - y0) * 3)
    o = 0
    for y in range(y0, y1):
        row = pixels[y * bytes_per_line + x0 * 4:y * bytes_per_line + x1 * 4]
        n = (x1 - x0)
        out[o + 0:o + 3 * n:3] = row[2::4]
        out[o + 1:o + 3 * n:3] = row[1::4]
        out[o + 2:o + 3 * n:3] = row[0::4]
        o += 3 * n
    return Frame(x1 - x0, y1 - y0, bytes(out))


class XServer:
    """An Xvfb of the run's own on a free display, its screen kept in a file of fbdir."""

    def __init__(self, fbdir):
        self.fbdir = fbdir
        self.process = None
        self.display = None

    def start(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN_SIZE,
             "-fbdir", self.fbdir, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            part = os.read(read_end, 16)
            if not part:
                break
            number += part
        os.close(read_end)
        if not number.strip().isdigit():
            self.stop()
            return False
        self.display = ":" + number.decode().strip()
        return True

    @property
    def screen_file(self):
        return os.path.join(self.fbdir, "Xvfb_screen0")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Run:
    """One step's world: the X server, a home folder holding the data folder, the game."""

    def __init__(self, quib, content, output, server, home):
        self.quib, self.content, self.output = quib, content, output
        self.server, self.home = server, home
        # The maker's hosts are a closed port of this machine: nothing leaves it.
        self.env_extra = {"DISPLAY": server.display, "QUIB_WEB_HOST": "127.0.0.1:1",
                          "QUIB_STATS_HOST": "127.0.0.1:1"}
        self.program = None
        self.window = None
        self.origin = (0, 0)

    # Files of the data folder.
    @property
    def data(self):
        return user_folder(self.home)

    def data_file(self, name):
        return os.path.join(self.data, name)

    @property
    def log(self):
        return read(self.data_file("log.txt"))

    def xdotool(self, *arguments):
        env = dict(os.environ, DISPLAY=self.server.display)
        return subprocess.run(["xdotool"] + [str(a) for a in arguments], env=env, capture_output=True,
                              text=True, timeout=30)

    # Waiting.
    def wait(self, condition, seconds, what, interval=0.1):
        """Polls the condition until it holds; fails naming what was awaited. A game that has
        ended fails at once."""
        answer = [False]

        def holds():
            answer[0] = condition()
            return answer[0] or (self.program is not None and self.program.poll() is not None)

        wait_for(holds, seconds, interval)
        if not answer[0] and self.program is not None and self.program.poll() is not None:
            raise StepFailed("quib ended (exit code %d) while waiting for %s" % (self.program.returncode, what))
        check(answer[0], "timed out waiting for " + what)

    def wait_log(self, text, seconds=30):
        self.wait(lambda: text in self.log, seconds, "%r in the log" % text)

    # The game.
    def start(self, extra_env=None, arguments=()):
        """Starts the game and waits for its title screen in a window."""
        env = quib_environment(self.home, dict(self.env_extra, **(extra_env or {})))
        settings = read(self.data_file("settings.dat"))
        full_screen = len(settings) < 9 or settings[8] != "\0"
        self.stderr = open(os.path.join(self.home, "stderr.txt"), "ab")
        self.program = subprocess.Popen([self.quib] + list(arguments), cwd=self.content, env=env,
                                        stderr=self.stderr)
        self.wait_log("Setup button map.\n", 90)
        self.window = None

        def found():
            ids = self.xdotool("search", "--name", GAME_TITLE).stdout.split()
            self.window = ids[0] if ids else None
            return self.window is not None

        self.wait(found, 20, "the game window", 0.2)
        self.wait(lambda: self.geometry() is not None, 10, "the window's geometry")
        if full_screen:
            first = self.geometry()
            self.key("F11")
            self.wait(lambda: self.geometry() not in (None, first), 20, "a window after F11")
        self.origin = self.geometry()[:2]
        # The pointer out of the window, where the title's bolts do not reach for it.
        self.xdotool("mousemove", 0, 0)
        self.wait_steady(20, "the title screen", MENU_ROWS)
        self.title_rows = self.frame(MENU_ROWS)

    def find_window(self, name, what, seconds=20):
        """The first window whose name matches; fails naming what was awaited."""
        ids = []

        def found():
            ids[:] = self.xdotool("search", "--onlyvisible", "--name", name).stdout.split()
            return bool(ids)

        self.wait(found, seconds, what, 0.2)
        return ids[0]

    def focus_new_window(self, name, what, seconds=20):
        """Focuses the window of exactly that name, which an action has opened; its id."""
        window = self.find_window("^%s$" % name, what, seconds)
        self.xdotool("windowfocus", "--sync", window)
        time.sleep(0.5)
        return window

    def geometry(self):
        """(x, y, width, height) of the game window on the screen, or None."""
        found = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.window).stdout.splitlines():
            name, _, value = line.partition("=")
            found[name] = value
        try:
            return int(found["X"]), int(found["Y"]), int(found["WIDTH"]), int(found["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def focus(self):
        self.xdotool("windowfocus", "--sync", self.window)

    def show_again(self):
        """Puts the window in front after the game made way for another program (it runs no
        frame until it is in front again). Without a window manager nothing took the focus away:
        the window is unmapped and mapped again so that focusing it is a change."""
        self.xdotool("windowunmap", "--sync", self.window)
        self.xdotool("windowmap", "--sync", self.window)
        time.sleep(0.3)
        self.focus()

    def restore(self):
        """Brings the window back after the game made way for another program and waits for
        the game to draw into it."""
        self.show_again()
        # A window mapped again is white until the game draws into it.
        self.wait_screen(lambda f: f.count(lambda r, g, b: r + g + b == 765) < f.width * f.height // 2, 10,
                         "the game to draw again", (0, 0, 64, 64))

    def key(self, *keys, delay=90):
        """Presses the keys one after the other on the game's window."""
        self.focus()
        for k in keys:
            self.xdotool("key", "--delay", delay, k)
            time.sleep(delay / 1000.0)

    def type_text(self, text):
        self.focus()
        self.xdotool("type", "--delay", 90, text)

    def move(self, x, y):
        """Moves the pointer to (x, y) of the game's 640x480 picture."""
        self.xdotool("mousemove", self.origin[0] + x, self.origin[1] + y)

    def click(self, x, y, button=1):
        self.move(x, y)
        time.sleep(0.15)
        self.xdotool("click", button)

    def frame(self, box=None):
        """The game window's picture now, or the part (x0, y0, x1, y1) of it."""
        x0, y0, x1, y1 = box or (0, 0) + GAME_SIZE
        ox, oy = self.origin
        return read_frame_buffer(self.server.screen_file, (ox + x0, oy + y0, ox + x1, oy + y1))

    def wait_screen(self, predicate, seconds, what, box=None):
        """Polls the picture (or its part) until the predicate holds for it."""
        self.wait(lambda: predicate(self.frame(box)), seconds, what, 0.2)

    def wait_steady(self, seconds, what, box=None, tolerance=40):
        """Waits until the picture (or its part) stops changing between two looks."""
        last = [self.frame(box), None]

        def steady():
            now = self.frame(box)
            last[1] = now.difference(last[0])
            last[0] = now
            return last[1] <= tolerance

        try:
            self.wait(steady, seconds, what, 0.3)
        except StepFailed as failure:
            raise StepFailed("%s (%s pixels changed between the last two looks)" % (failure, last[1]))

    def expect_opened(self, record, name):
        """Fails unless the recording opener is called, within 20 s, with the name alone."""
        self.wait(lambda: read(record) != "", 20, "the opener to be called")
        check(read(record) == name + "\n", "xdg-open got %r, not %r" % (read(record), name + "\n"))

    def end_after_minimize(self):
        """Ends a game that has made way for another program with a close request; its exit
        code. The request waits until the window is in front again."""
        self.program.send_signal(signal.SIGTERM)
        time.sleep(0.5)
        self.show_again()
        return self.wait_exit()

    def wait_exit(self, seconds=30):
        try:
            return self.program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise StepFailed("quib did not end within %d s" % seconds)

    def open_players_screen(self, activate="Return"):
        """From the title's first page: Play, and the players screen's first question (a tour
        of the screen) answered No."""
        self.key("Down", activate)
        self.wait_screen(is_box, 10, "the tour question on the players screen")
        self.click(*TOUR_NO)
        self.wait_screen(lambda f: not is_box(f), 10, "the players screen without its question")

    # Play.
    def red_tank(self):
        """How full the red energy tank is, in red pixels of its column."""
        return self.frame(RED_TANK).count(lambda r, g, b: r > 150 and g < 90 and b < 90)

    def levels_started(self):
        """How many levels the log says were set up so far (each level start logs its
        particle systems' set-up)."""
        return self.log.count("Init particle systems in")

    def enter_level(self, activate="Return"):
        """From the title's first page: the players screen's Play button; the level is set up."""
        before = self.levels_started()
        self.open_players_screen(activate)
        self.click(*PLAY_BUTTON)
        self.wait(lambda: self.levels_started() > before, 30, "the level to be set up")

    def dismiss_boxes(self, seconds=3.0):
        """Answers the game's own questions (first-time tours and notes) with their right-hand
        button until none has come for the given time."""
        quiet_since = time.time()
        while time.time() - quiet_since < seconds:
            frame = self.frame()
            if not is_box(frame):
                time.sleep(0.2)
                continue
            buttons = box_buttons(frame)
            check(buttons, "a question box without buttons")
            self.click(buttons[-1], BOX_BUTTON_ROW)
            self.wait_screen(lambda f: f.pixel(buttons[-1], BOX_BUTTON_ROW) != frame.pixel(buttons[-1], BOX_BUTTON_ROW)
                             or not is_box(f), 5, "the box to be answered")
            quiet_since = time.time()
        self.move(320, 240)

    def start_play(self, launch="Return"):
        """The launch key starts play on a level set up; the questions that follow are answered."""
        self.key(launch)
        self.dismiss_boxes()

    def console(self, word):
        """Ctrl+Shift+F12 opens the developer console, the word and Enter run it, and Ctrl+Shift+F12
        closes it again."""
        self.key("ctrl+shift+F12")
        self.key(*list(word))
        self.key("Return", "ctrl+shift+F12")

    def leave_game(self, activate="Return"):
        """Esc in play opens the pause page; its "Leave the game" entry goes to the title."""
        self.key("Escape")
        self.wait_steady(10, "the pause page", MENU_ROWS)
        self.key("Down", "Down", "Down", "Down", activate)
        self.wait_title(15)

    def wait_title(self, seconds):
        """Waits for the title's first page as it was at the start, the pointer below its
        rows (where no row is selected and the logo's bolts do not reach)."""
        self.move(320, 470)
        self.wait_screen(lambda f: f.difference(self.title_rows) < 200, seconds, "the title", MENU_ROWS)

    def answer_box(self, caption, button, buttons=2):
        """Clicks a button, counted from the left, of the message box with the caption (a
        window of its own) that has so many buttons: they are the wide runs of another grey
        than the box's on a row of its lower half."""
        box = self.find_window("^%s$" % caption, "the box %r" % caption)
        geometry = {}
        for line in self.xdotool("getwindowgeometry", "--shell", box).stdout.splitlines():
            name, _, value = line.partition("=")
            geometry[name] = int(value) if value.isdigit() else 0
        x, y, w, h = geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]
        box = read_frame_buffer(self.server.screen_file, (x, y, x + w, y + h))
        face = box.pixel(2, 2)
        for row in range(h - 4, h // 2, -1):
            runs = button_middles(box, row, range(w), lambda c: c == face)
            if len(runs) == buttons:
                self.xdotool("mousemove", x + runs[button], y + row)
                time.sleep(0.15)
                self.xdotool("click", 1)
                return
        raise StepFailed("no button %d on the box %r" % (button, caption))

    def quit_from_title(self):
        """Esc on the title's first page ends the game; its exit code."""
        self.key("Escape")
        return self.wait_exit()

    def stop(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()

    def keep_evidence(self):
        """The screen as a PNG and the log, into the output folder."""
        os.makedirs(self.output, exist_ok=True)
        try:
            read_frame_buffer(self.server.screen_file).save_png(os.path.join(self.output, "screen.png"))
        except (OSError, struct.error, StepFailed) as error:
            print("no screen kept:", error)
        for name in ["log.txt"]:
            if os.path.exists(self.data_file(name)):
                shutil.copy(self.data_file(name), os.path.join(self.output, name))
        if os.path.exists(os.path.join(self.home, "stderr.txt")):
            shutil.copy(os.path.join(self.home, "stderr.txt"), os.path.join(self.output, "stderr.txt"))


def run_step(step):
    """Runs step(run) with quib, the content folder and the output folder from the command line
    (the paths as the system reports them to the game). Exit status 0 when it passes; on a
    failure the output folder keeps the screen and the log. The X server is started again once
    when it failed to start."""
    quib, content = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    output = os.path.abspath(sys.argv[3])
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    with tempfile.TemporaryDirectory() as home:
        fbdir = os.path.join(home, "screen")
        os.makedirs(fbdir)
        server = XServer(fbdir)
        if not server.start() and not server.start():
            print("FAIL: the X server did not start")
            sys.exit(1)
        run = Run(quib, content, output, server, home)
        started = time.time()
        try:
            step(run)
        except (StepFailed, subprocess.TimeoutExpired) as failure:
            run.keep_evidence()
            print("FAIL:", failure)
            print("window", run.window, "at", run.origin)
            print("the screen and the log are in", output)
            print("---- log.txt ----")
            print(run.log[-4000:])
            sys.exit(1)
        finally:
            run.stop()
            server.stop()
        print("passed in %.1f s" % (time.time() - started))
