"""What the whole-program tests of quib share: the environment of a run with its per-user
folders in a scratch home, where the log lies, reading a file whole, and failing with the log."""
import os
import sys

USER_FOLDER = os.path.join("data", "Corvane512 Graphics", "Quib's Zorp Brikzap Demo")


def quib_environment(home, extra=None):
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "LC_ALL": "C",
        "SDL_VIDEODRIVER": "x11",
        "SDL_AUDIODRIVER": "dummy",
    })
    env.update(extra or {})
    return env


def user_folder(home):
    return os.path.join(home, USER_FOLDER)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1")
    except OSError:
        return ""


def fail(message, log=""):
    print("FAIL:", message)
    if log:
        print("---- log.txt ----")
        print(log)
    sys.exit(1)
