#!/usr/bin/env python3
"""A soak of game time: the real program, headless and driven, races the tracks one after
another with the autopilot (each race's replay played now and then), goes back to the main
menu between races, and reports its memory when the first race is over and at the end.

    scripts/soak.py BINARY DATA_FOLDER GAME_SECONDS

Fails (exit 1) when the program refuses a command, a race does not finish, or the program
does not end cleanly (the sanitizers' leak check included)."""

import json
import subprocess
import sys
import time

TRACKS = ["Track1", "NewLevel", "Dunes", "Level"]
FRAME = 1.0 / 60.0


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return int(fields["VmRSS"].split()[0]) / 1024.0, int(fields["VmHWM"].split()[0]) / 1024.0


def main():
    binary, data, goal = sys.argv[1], sys.argv[2], float(sys.argv[3])
    game = subprocess.Popen(
        [binary, "--drive", "--headless", "--autopilot", "--seed", "5", "--scene", "Logo",
         "--data", data],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    seconds = 0.0

    def send(command):
        nonlocal seconds
        game.stdin.write(json.dumps(command) + "\n")
        game.stdin.flush()
        answer = json.loads(game.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{command} -> {answer}")
        seconds += answer.get("frames", 0) * FRAME
        return answer

    started = time.monotonic()
    start = None
    races = replays = 0
    try:
        send({"cmd": "pref.set", "key": "InstructionShown", "kind": "string", "value": "Done"})
        send({"cmd": "pref.set", "key": "PlayerName", "kind": "string", "value": "Soak"})
        send({"cmd": "static.set", "name": "GameManager.GameType", "value": "Multiplayer"})
        while seconds < goal:
            track = TRACKS[races % len(TRACKS)]
            send({"cmd": "load", "scene": track})
            send({"cmd": "until", "path": "Canvas/Finish", "active": True, "timeout": 400})
            races += 1
            send({"cmd": "advance", "seconds": 2})
            if races % 4 == 0:
                send({"cmd": "click", "path": "Canvas/Finish/Replay"})
                send({"cmd": "step", "frames": 1})
                send({"cmd": "until", "path": "Replay/Badge", "active": False, "timeout": 400})
                replays += 1
            send({"cmd": "load", "scene": "NewMenu"})
            send({"cmd": "step", "frames": 120})
            if start is None:
                start = rss_mb(game.pid)
        end = rss_mb(game.pid)
        send({"cmd": "quit"})
    except Exception as error:  # a refused command or a program that went away
        game.kill()
        print(f"soak FAILED after {seconds:.0f} s of game time: {error}")
        return 1
    game.stdin.close()
    code = game.wait(timeout=120)
    wall = time.monotonic() - started
    print(f"soak: {seconds:.0f} s of game time ({races} races, {replays} replays, scene loads "
          f"{2 * races + replays}) in {wall:.0f} s; memory {start[0]:.0f} MB after the first "
          f"race, {end[0]:.0f} MB at the end (peak {end[1]:.0f} MB); exit code {code}")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
