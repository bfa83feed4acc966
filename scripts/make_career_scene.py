#!/usr/bin/env python3
"""Writes assets/scenes/Career.json: the career screen's mission list, drag missions and ladder
map. The content (rivals, prizes, tracks) lives in the tables below; run again after a change."""
import json
import os

TRACKS = {"Track1": "Meadow Ring", "NewLevel": "Copper Docks", "Dunes": "Dune Sweep",
          "Level": "Test Loop"}
# Four seasons of three rivals; the third of each is the season's boss.
SEASONS = [
    ("Rookie Cup", [("Rusty Pell", "Track1", 300, 50), ("Nell Sparks", "NewLevel", 400, 60),
                    ("Dax Brenner", "Track1", 800, 120)]),
    ("Harbour Series", [("Mira Kade", "Dunes", 500, 70), ("Tobi Lark", "Track1", 600, 80),
                        ("Ivo Strand", "NewLevel", 1200, 160)]),
    ("Desert Trophy", [("Suki Vane", "NewLevel", 700, 90), ("Orrin Holt", "Dunes", 800, 100),
                       ("Zara Flint", "Level", 1600, 200)]),
    ("Copper Crown", [("Kip Marlow", "Dunes", 900, 110), ("Lena Vox", "Level", 1000, 120),
                      ("Baron Cobalt", "Dunes", 2500, 300)]),
]
DRAG = [("Mo Quarter", "Level", 350, 40), ("Jo Launch", "Track1", 450, 55),
        ("Ray Burnout", "Dunes", 600, 70)]
EMBLEM_COLORS = ["0.86,0.42,0.2,1", "0.25,0.55,0.85,1", "0.85,0.7,0.2,1", "0.6,0.35,0.8,1"]
TEXT = [0.86, 0.88, 0.92, 1]
DARK = [0.08, 0.06, 0.05, 1]
COPPER = [0.93, 0.55, 0.24, 1]


def label(text, rect, size, color=TEXT, align="center"):
    return {"type": "Label", "text": text, "fontSize": size, "color": color, "rect": rect,
            "anchor": "center", "alignment": align}


def image(asset, rect):
    return {"type": "Image", "texture": {"asset": asset}, "rect": rect, "anchor": "center"}


def button(rect):
    return {"type": "Button", "rect": rect, "anchor": "center"}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def obj(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def loop_clip(name):
    # The loop moves nothing that is drawn (widgets keep their layout rectangles); the marker
    # beside it shows that it plays.
    return {"name": name, "length": 1.0, "wrapMode": "Loop",
            "keys": [{"time": 0, "scale": [1, 1, 1]}, {"time": 0.5, "scale": [1.06, 1.06, 1]},
                     {"time": 1.0, "scale": [1, 1, 1]}]}


def emblem(name, season, rect):
    x, y, w, h = rect
    return obj("Emblem", [image(f"texture/circle?color={EMBLEM_COLORS[season]}&size=96", rect),
                          label(name[0], [x, y, w, h], int(h * 0.55), DARK)])


def mission_tile(path, kind, index, name, track, prize, xp, season, rect, boss, counter_key):
    x, y, w, h = rect
    e = [x + 8, y + 16, 56, 56]
    right = x + 72
    children = [
        obj("Current", [image("texture/panel?color=0,0,0,0&radius=14&border=4&borderColor=copper",
                              [x - 4, y - 4, w + 8, h + 8])], active=False),
        emblem(name, season, e),
        obj("Lock", [image("texture/icon/lock?color=0.8,0.8,0.85,1", e)], active=False),
        obj("Check", [image("texture/icon/check?color=0.3,0.85,0.4,1",
                            [x + 44, y + 52, 26, 26])], active=False),
        obj("Name", [label(name, [right, y + 6, w - 76, 28], 18, TEXT, "left")]),
        obj("Info", [label(f"{TRACKS[track]}", [right, y + 34, w - 72 - 4, 22], 15,
                           [0.7, 0.72, 0.78, 1], "left")]),
        obj("Prize", [label(f"{prize} cr {xp} xp", [right, y + 56, w - 76, 22], 15, COPPER,
                            "left")]),
        obj("Boss", [label("BOSS" if boss else "", [x + 4, y + 2, 64, 16], 12, COPPER)]),
    ]
    comps = [
        image("texture/panel?color=0.12,0.13,0.18,0.92&radius=14", rect),
        button(rect),
        {"type": "Animation", "playAutomatically": False, "clips": [loop_clip("CheckmarkLoop")]},
        {"type": "PlayingMarker", "Clip": "CheckmarkLoop", "Marker": ref(path + "/Current")},
        {"type": kind, "myMissionIndex": index, "EnemyName": name, "MissionReward": prize,
         "MissionXP": xp, "PrizeLabel": ref("Canvas/Reward/Prize", "Label"),
         "XPLabel": ref("Canvas/Reward/XP", "Label"), "ShowReward": ref("Canvas/Reward"),
         "EnemyCarIndex": 0, "CurrentMission": 0, "GameType": "Mission", "LevelName": track,
         "mySprite": ref(path + "/Emblem"), "LockSprite": ref(path + "/Lock"),
         "Checkmark": ref(path + "/Check")},
    ]
    return obj(path.split("/")[-1], comps, children)


def mission_list():
    seasons = []
    index = 0
    for s, (title, rivals) in enumerate(SEASONS):
        x = 40 + s * 215
        kids = [obj("Caption", [label(f"{s + 1}. {title.upper()}", [x, 96, 205, 30], 16,
                                      COPPER)])]
        for r, (name, track, prize, xp) in enumerate(rivals):
            path = f"Canvas/Missions/Season{s + 1}/Mission{index}"
            kids.append(mission_tile(path, "myMission", index, name, track, prize, xp, s,
                                     [x, 130 + r * 100, 205, 88], r == 2, "Mission"))
            index += 1
        seasons.append(obj(f"Season{s + 1}", children=kids))
    return obj("Missions", children=seasons)


def drag_list():
    kids = [obj("Caption", [label("DRAG STRIP", [920, 96, 320, 30], 16, COPPER)])]
    for i, (name, track, prize, xp) in enumerate(DRAG):
        path = f"Canvas/Drag/Drag{i}"
        kids.append(mission_tile(path, "myDragMission", i, name, track, prize, xp, i,
                                 [920 + 0, 130 + i * 100, 320, 88], False, "DragMission"))
    # A fresh installation opens the first drag mission only.
    return obj("Drag", children=kids)


def reward_panel():
    return obj("Reward", [image("texture/panel?color=0,0,0,0.5&radius=16", [920, 430, 320, 110])],
               [obj("Caption", [label("PRIZE", [936, 440, 90, 26], 16, COPPER, "left")]),
                obj("Prize", [label("0", [1026, 436, 110, 32], 26, TEXT, "left")]),
                obj("XPCaption", [label("XP", [936, 478, 90, 26], 16, COPPER, "left")]),
                obj("XP", [label("0", [1026, 474, 110, 32], 26, TEXT, "left")]),
                obj("Race", [image("texture/panel?color=copper&radius=16&size=96",
                                   [1140, 446, 88, 80]), button([1140, 446, 88, 80]),
                             label("RACE", [1140, 446, 88, 80], 24, DARK),
                             {"type": "MissionRaceButton"}])], active=False)


def rival_node(group_path, s, i, index, name, prize):
    x = 40 + s * 215 + i * 70
    path = f"{group_path}/Rival{index}"
    rect = [x + 4, 612, 56, 56]
    kids = [
        obj("Glow", [image("texture/ring?color=1,0.8,0.3,1&size=96", [x - 4, 604, 72, 72])],
            active=False),
        obj("Figure", [label(name[0], rect, 30, DARK)]),
        obj("Name", [label(name, [x - 4, 670, 72, 36], 13)]),
    ]
    comps = [
        image(f"texture/circle?color={EMBLEM_COLORS[s]}&size=96", rect),
        button(rect),
        {"type": "BoxCollider"},
        {"type": "Animation", "playAutomatically": False, "clips": [loop_clip("Blink")]},
        {"type": "AnimSpeed", "Anim": "Blink", "Speed": 1.5},
        {"type": "PlayingMarker", "Clip": "Blink", "Marker": ref(path + "/Glow")},
        # Every rival is its group's own step on the counter, as every mission of the list is a
        # boss race: a beaten rival sets the counter past itself, and the next lights by it.
        {"type": "BlinkGlow", "EnemyName": name, "NextEnemy": None, "isBoss": True,
         "EnemyObj": ref(path + "/Figure"), "NextMissionID": index + 1, "MyMissionIndex": index,
         "isFirst": True},
        {"type": "LoadMissionData", "MissionHolder": ref("Canvas/Map/Detail"),
         "RaceButton": ref("Canvas/Map/Detail/Race"),
         "MyMissionText": f"Beat {name} to climb the ladder.",
         "MissionText": ref("Canvas/Map/Detail/Text", "Label"),
         "RewardsLabel": ref("Canvas/Map/Detail/Reward", "Label"), "RaceType": "Mission",
         "EnemyName": name, "MissionReward": prize, "EnemyCarIndex": 0, "EnemyRank": s + 1,
         "isBoss": True},
    ]
    return obj(f"Rival{index}", comps, kids)


def ladder_map():
    kids = [obj("Caption", [label("LADDER", [40, 540, 200, 28], 18, COPPER, "left")]),
            obj("Line", [image("texture/solid?color=0.35,0.3,0.28,1", [60, 638, 840, 4])])]
    groups = []
    index = 0
    for s, (title, rivals) in enumerate(SEASONS):
        nodes = []
        for i, (name, _track, prize, _xp) in enumerate(rivals):
            nodes.append(rival_node(f"Canvas/Map/Group{s + 1}", s, i, index, name, prize))
            index += 1
        groups.append(obj(f"Group{s + 1}", children=nodes))
    for s, (title, _r) in enumerate(SEASONS):
        x = 40 + s * 215
        r = [x, 568, 200, 34]
        others = [ref(f"Canvas/Map/Group{o + 1}") for o in range(len(SEASONS)) if o != s]
        kids.append(obj(f"Season{s + 1}", [
            image("texture/panel?color=0.2,0.2,0.26,1&radius=12", r), button(r),
            label(title, r, 17),
            {"type": "Animation", "playAutomatically": False, "clips": [loop_clip("Pulse")]},
            {"type": "MissionAnim", "Anim": "Pulse", "Speed": 1.0},
            {"type": "EnableMissions", "MainEnemy": ref(f"Canvas/Map/Group{s + 1}/Rival{3 * s + 2}"),
             "Ladders": [ref(f"Canvas/Map/Group{s + 1}")], "OtherMissions": others,
             "MissionHolder": ref("Canvas/Map/Detail"), "MyMissionIndex": 3 * s}]))
    kids += groups
    kids.append(obj("Detail", [image("texture/panel?color=0,0,0,0.55&radius=16",
                                     [920, 560, 320, 200])],
                    [obj("Text", [label("", [936, 572, 290, 80], 18, TEXT, "left")]),
                     obj("Reward", [label("0", [936, 660, 140, 36], 26, COPPER, "left")]),
                     obj("Race", [image("texture/panel?color=copper&radius=16&size=96",
                                        [1110, 666, 110, 70]), button([1110, 666, 110, 70]),
                                  label("RACE", [1110, 666, 110, 70], 24, DARK),
                                  {"type": "RaceButton"}])],
                    active=False))
    return obj("Map", children=kids)


def scene():
    canvas = obj("Canvas", children=[
        obj("Backdrop", [image("texture/gradient?from=0.04,0.05,0.09&to=0.16,0.09,0.06&size=128",
                               [0, 0, 1280, 800])]),
        obj("Title", [label("CAREER", [40, 24, 400, 60], 48, COPPER, "left"),
                      # The title's flourish a moment after the screen opens: the clip moves
                      # nothing drawn, the underline shows while it plays.
                      {"type": "Animation", "playAutomatically": False, "clips": [
                          {"name": "TitleIn", "length": 0.8,
                           "keys": [{"time": 0, "scale": [1, 1, 1]},
                                    {"time": 0.8, "scale": [1, 1, 1]}]}]},
                      {"type": "AnimSpeed1", "Anim": "TitleIn", "Speed": 1, "myDelay": 0.3},
                      {"type": "PlayingMarker", "Clip": "TitleIn",
                       "Marker": ref("Canvas/TitleLine")}]),
        obj("TitleLine", [image("texture/panel?color=copper&radius=2&size=16",
                                [40, 84, 236, 4])], active=False),
        obj("Back", [image("texture/panel?color=0.2,0.2,0.26,1&radius=14", [1080, 24, 160, 56]),
                     button([1080, 24, 160, 56]), label("BACK", [1080, 24, 160, 56], 26),
                     {"type": "LoadViaLoading", "LevelName": "NewMenu"}]),
        # The map comes first: its rivals settle the counter before the list reads it. The
        # mission list comes after the drag strip, so its current mission is the one chosen.
        ladder_map(), drag_list(), mission_list(), reward_panel()])
    manager = obj("Career", [{"type": "MissionManager", "MissionInUse": [
        ref("Canvas/Map"), ref("Canvas/Drag"), ref("Canvas/Missions")]}])
    camera = obj("Main Camera", [{"type": "Camera", "clearColor": [0.05, 0.06, 0.09, 1]},
                                 {"type": "AudioListener"}])
    camera["tag"] = "MainCamera"
    return {"objects": [camera, canvas, manager]}


here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "assets", "scenes", "Career.json")
with open(out, "w") as f:
    json.dump(scene(), f, indent=2)
    f.write("\n")
