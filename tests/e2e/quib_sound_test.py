#!/usr/bin/env python3
"""Runs the game program in a real X window (started under xvfb-run) twice and checks its sound:
  - on SDL's disk audio driver the log names the sound library's version, the driver, the rate
    and the channels, and the mixed output written into a file holds the title theme, still
    sounding after two seconds on the title;
  - on an audio driver that does not exist the log holds the failed start-up with the raw
    settings, and the title still comes up.
Escape on the title ends the game cleanly; on no other screen of a fresh start does it, so a
clean end after it shows that the title was up.
Usage: quib_sound_test.py QUIB CONTENT_FOLDER SOUNDPREVIEW"""
import array
import math
import os
import subprocess
import sys
import tempfile
import time

from quib_e2e import fail, press_key, quib_environment, read, stop, user_folder, wait_for

STARTED_LINES = ["FMOD 3.75\n", "Driver: disk\n", "Freq: 44100 Hz", "Channels: 64\n"]
FAILED_LINE = "Sound init failed.  UseHardware 1  Freq 22050  Stereo 0\n"
RATE = 44100
# The loudness envelope is taken over 10 ms windows; 2 s of it are compared.
WINDOW_FRAMES = RATE // 100
COMPARED_WINDOWS = 200
LAGS = 100
TUNES = ["Quibs Zorp Theme", "Vize do Vuvi", "Zurevar", "Vivovori"]


def start(quib, content, home, driver, extra=None):
    env = quib_environment(home, dict({"SDL_AUDIODRIVER": driver}, **(extra or {})))
    log_path = os.path.join(user_folder(home), "log.txt")
    program = subprocess.Popen([quib], cwd=content, env=env, stderr=subprocess.DEVNULL)
    return program, log_path


def wait_for_line(program, log_path, line):
    if not wait_for(lambda: line in read(log_path) or program.poll() is not None, 60):
        fail("the log never held %r" % line, read(log_path))
    if program.poll() is not None:
        fail("quib ended by itself with %d" % program.returncode, read(log_path))


def leave_title(program, log_path):
    """Escape on the title: the game must end cleanly."""
    press_key("Escape", log_path)
    try:
        code = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("Escape did not end the game: the title is not up", read(log_path))
    log = read(log_path)
    if code != 0 or not log.endswith("Saved settings.\nDone.\n"):
        fail("no clean end after Escape on the title (exit code %d)" % code, log)
    return log


def envelope(samples):
    """The loudness of the left and right sum in each window of interleaved 16-bit stereo."""
    out = []
    step = 2 * WINDOW_FRAMES
    for start in range(0, len(samples) - step + 1, step):
        total = 0
        for i in range(start, start + step, 2):
            m = samples[i] + samples[i + 1]
            total += m * m
        out.append(math.sqrt(total / WINDOW_FRAMES))
    return out


def raw_samples(data):
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def wav_samples(path):
    """The samples of a 16-bit stereo PCM WAV file as the preview tool writes it."""
    data = open(path, "rb").read()
    at = data.find(b"data")
    if data[:4] != b"RIFF" or at < 0:
        fail("%s is not a WAV file" % path)
    return raw_samples(data[at + 8:])


def correlation(x, y):
    n = min(len(x), len(y))
    x, y = x[:n], y[:n]
    mx = sum(x) / n
    my = sum(y) / n
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    sx = math.sqrt(sum((a - mx) ** 2 for a in x))
    sy = math.sqrt(sum((b - my) ** 2 for b in y))
    return sxy / (sx * sy) if sx > 0 and sy > 0 else 0.0


def best_match(output, tune):
    """The best correlation of the tune's opening with the output at a start up to 1 s late,
    over up to 2 s and at least 1 s of both."""
    opening = tune[:COMPARED_WINDOWS]
    lags = range(min(LAGS, len(output) - COMPARED_WINDOWS // 2))
    return max((correlation(output[lag:lag + COMPARED_WINDOWS], opening) for lag in lags), default=0.0)


def check_disk_output(quib, content, soundpreview, home):
    output_path = os.path.join(home, "output.raw")
    program, log_path = start(quib, content, home, "disk", {"SDL_DISKAUDIOFILE": output_path})
    try:
        wait_for_line(program, log_path, "Loaded fonts.\n")
        wait_for_line(program, log_path, "Channels: ")
        log = read(log_path)
        for line in STARTED_LINES:
            if line not in log:
                fail("the log lacks %r" % line, log)
        time.sleep(2.0)
        output = raw_samples(open(output_path, "rb").read())
        leave_title(program, log_path)
    finally:
        stop(program)

    # The disk driver writes about as fast as real time, a little slower on a busy machine.
    seconds = len(output) / 2 / RATE
    if seconds < 1.5:
        fail("only %.2f s of sound were written" % seconds)
    loudness = envelope(output)
    # The last half second: the theme still sounds.
    tail = loudness[-50:]
    if max(tail) < 1000:
        fail("the output is silent after two seconds on the title (loudest window %d)" % max(tail))

    previews = os.path.join(home, "previews")
    subprocess.run([soundpreview, os.path.join(content, "zorp.pak"), previews], check=True, timeout=120,
                   stdout=subprocess.DEVNULL)
    matches = {}
    for tune in TUNES:
        rendered = envelope(wav_samples(os.path.join(previews, "music - %s.wav" % tune)))
        matches[tune] = best_match(loudness, rendered)
    theme = matches[TUNES[0]]
    others = max(matches[t] for t in TUNES[1:])
    summary = ", ".join("%s %.2f" % (t, m) for t, m in matches.items())
    if theme < 0.6 or theme < others + 0.2:
        fail("the output does not follow the title theme's loudness: " + summary)
    print("the disk driver's output holds the title theme (%s)" % summary)


def check_failed_start(quib, content, home):
    program, log_path = start(quib, content, home, "no-such-driver")
    try:
        wait_for_line(program, log_path, "Sound init failed.")
        log = leave_title(program, log_path)
    finally:
        stop(program)
    if FAILED_LINE not in log:
        fail("the log lacks %r" % FAILED_LINE, log)
    if "FMOD " in log:
        fail("the failed start-up logged the library's details", log)
    print("without an audio driver the start-up failure is logged and the title comes up")


def main():
    quib, content, soundpreview = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as home:
        check_disk_output(quib, content, soundpreview, home)
    with tempfile.TemporaryDirectory() as home:
        check_failed_start(quib, content, home)


if __name__ == "__main__":
    main()
