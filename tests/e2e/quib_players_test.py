#!/usr/bin/env python3
"""Runs the game in a window with a fresh data folder, a local HTTP server on 127.0.0.1 as the
maker's web and statistics host and a recording xdg-open first on PATH. Return Return on the
title opens the players screen; clicks are in window coordinates. Then one of:
  stats        a click on "view statistics" (450, 370) shows the "Statistics" box of a player
               with nothing unsent; Return on it hands xdg-open the statistics page,
               "http://<host>/stats.asp?pid=qv".
  tellafriend  a click on "tell a friend" (450, 420) opens the "Tell a friend" window; the
               friend's name and e-mail are typed into their fields, space on Send sends, the
               note is dismissed: the server records one request and the window is gone.
Usage: quib_players_test.py QUIB CONTENT_FOLDER OUTPUT_FOLDER stats|tellafriend"""
import signal
import sys
import time

from quib_e2e import RecordingServer, recording_opener, wait_for
from quib_window import check, run_step


def open_players_screen(run, server):
    """Starts the game in its window and opens the players screen; the opener's record."""
    record, path = recording_opener(run.home)
    run.start({"PATH": path, "QUIB_STATS_HOST": server.host, "QUIB_WEB_HOST": server.host})
    # The first Return selects the first entry of the title's page, the second opens it.
    run.key("Return")
    time.sleep(0.5)
    run.key("Return")
    time.sleep(1.5)
    check(run.program.poll() is None, "quib ended on the way to the players screen")
    return record


def check_stats(run, server):
    record = open_players_screen(run, server)
    run.click(450, 370)
    run.focus_new_window("Statistics", "the \"Statistics\" window after the click")
    run.xdotool("key", "Return")
    expected = "http://%s/stats.asp?pid=qv" % server.host
    run.expect_opened(record, expected)
    code = run.end_after_minimize()
    check(code == 0, "quib ended with %d after the statistics page" % code)
    print("the statistics button handed xdg-open", expected)


def check_tell_a_friend(run, server):
    server.routes["/external/tellafriend.txt"] = "http://%s/taf\r\n" % server.host
    server.routes["/taf"] = "queued"
    open_players_screen(run, server)
    run.click(450, 420)
    run.focus_new_window("Tell a friend", "the \"Tell a friend\" window after the click")
    # From the dialog itself: the two sender fields, then the friend's name.
    run.xdotool("key", "--delay", 50, "Tab", "Tab", "Tab")
    run.xdotool("type", "--delay", 30, "Zoe Lee")
    run.xdotool("key", "Tab")
    run.xdotool("type", "--delay", 30, "zoe@example.com")
    # Tab to Send and press it with space: Return would cancel.
    run.xdotool("key", "--delay", 50, "Tab", "space")
    run.focus_new_window("Note", "the \"Note\" window after Send")
    run.xdotool("key", "Return")
    sent = lambda: [target for target in server.requests if target.startswith("/taf")]
    check(wait_for(lambda: sent() != [], 20), "the server received no request: %r" % server.requests)
    expected = ["/taf?tellafriend=true&product=17&toname=Zoe%20Lee"
                "&toemail=zoe%40example%2Ecom&fromname=&fromemail="]
    check(wait_for(lambda: not run.xdotool("search", "--name", "^Tell a friend$").stdout.strip(), 10),
          "the \"Tell a friend\" window is still there")
    time.sleep(0.5)
    check(sent() == expected, "the server received %r, not %r" % (sent(), expected))
    run.program.send_signal(signal.SIGTERM)
    code = run.wait_exit()
    check(code == 0, "quib ended with %d after telling a friend" % code)
    print("tell a friend sent", expected[0])


MODES = {"stats": check_stats, "tellafriend": check_tell_a_friend}


def main():
    mode = MODES.get(sys.argv[4] if len(sys.argv) > 4 else None)
    if mode is None:
        print("FAIL: the mode is one of", ", ".join(MODES))
        sys.exit(1)
    server = RecordingServer()
    try:
        run_step(lambda run: mode(run, server))
    finally:
        server.close()


if __name__ == "__main__":
    main()
