#!/usr/bin/env python3
"""Writes assets/scenes/Career.json: the career screen's mission list, drag missions and ladder
map. The content (rivals, prizes, tracks) lives in the tables below; run again after a change."""
import json
import os

TRACKS = {"Track1": "Meadow Ring", "NewLevel": "Copper Docks", "Dunes": "Dune Sweep",
          "Level": "Test Loop"}
# Four seasons, each raced on its own track, of three rivals (name, track, prize, xp, car): on
# the ladder each season is one group, its first rival lit when the counter reaches the season
# and its third the boss whose defeat moves the counter on. The mission list offers each
# season's final against that boss.
SEASONS = [
    ("Rookie Cup", [("Rusty Pell", "Track1", 300, 50, 1), ("Nell Sparks", "Track1", 400, 60, 2),
                    ("Dax Brenner", "Track1", 800, 120, 3)]),
    ("Harbour Series", [("Mira Kade", "NewLevel", 500, 70, 4),
                        ("Tobi Lark", "NewLevel", 600, 80, 5),
                        ("Ivo Strand", "NewLevel", 1200, 160, 2)]),
    ("Desert Trophy", [("Suki Vane", "Dunes", 700, 90, 6), ("Orrin Holt", "Dunes", 800, 100, 3),
                       ("Zara Flint", "Dunes", 1600, 200, 7)]),
    ("Copper Crown", [("Kip Marlow", "Level", 900, 110, 5), ("Lena Vox", "Level", 1000, 120, 6),
                      ("Baron Cobalt", "Level", 2500, 300, 7)]),
]
DRAG = [("Mo Quarter", "Level", 350, 40, 4), ("Jo Launch", "Track1", 450, 55, 1),
        ("Ray Burnout", "Dunes", 600, 70, 6)]
BRIEFINGS = [
    "Make your name among\nthe racers: beat\nDax Brenner",
    "The docks belong to\none crew. Take them\nfrom Ivo Strand",
    "Sand, heat, a trophy.\nOutrun the dunes and\nZara Flint",
    "One crown is left.\nDethrone the champion\nBaron Cobalt",
]
EMBLEM_COLORS = ["0.86,0.42,0.2,1", "0.25,0.55,0.85,1", "0.85,0.7,0.2,1", "0.6,0.35,0.8,1"]
TEXT = [0.86, 0.88, 0.92, 1]
DARK = [0.08, 0.06, 0.05, 1]
COPPER = [0.93, 0.55, 0.24, 1]
# A tab not chosen: a pale grey under the dark caption, so the caption still reads.
TAB_OFF = [0.62, 0.64, 0.68, 1]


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


def mission_tile(path, kind, index, rival, season, rect, caption):
    name, track, prize, xp, car = rival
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
        obj("Kind", [label(caption, [x + 4, y + 2, 64, 16], 12, COPPER)]),
    ]
    comps = [
        image("texture/panel?color=0.12,0.13,0.18,0.92&radius=14", rect),
        button(rect),
        {"type": "Animation", "playAutomatically": False, "clips": [loop_clip("CheckmarkLoop")]},
        {"type": "PlayingMarker", "Clip": "CheckmarkLoop", "Marker": ref(path + "/Current")},
        {"type": kind, "myMissionIndex": index, "EnemyName": name, "MissionReward": prize,
         "MissionXP": xp, "PrizeLabel": ref("Canvas/Reward/Prize", "Label"),
         "XPLabel": ref("Canvas/Reward/XP", "Label"), "ShowReward": ref("Canvas/Reward"),
         "EnemyCarIndex": car, "CurrentMission": 0, "GameType": "Mission", "LevelName": track,
         "mySprite": ref(path + "/Emblem"), "LockSprite": ref(path + "/Lock"),
         "Checkmark": ref(path + "/Check")},
    ]
    return obj(path.split("/")[-1], comps, children)


def season_page(s, title, rivals):
    # One page of the mission pager per value of the counter: the season's final against its
    # boss, a win of which moves the counter (and the pager) to the next season.
    path = f"Canvas/Missions/Season{s + 1}"
    ladder = ", ".join(r[0] for r in rivals[:2])
    kids = [obj("Caption", [label(f"SEASON {s + 1}  {title.upper()}", [60, 160, 640, 34], 24,
                                  COPPER)]),
            obj("Ladder", [label(f"On the ladder: {ladder}, then the final", [60, 330, 640, 28],
                                 16, [0.7, 0.72, 0.78, 1])]),
            mission_tile(f"{path}/Mission{s}", "myMission", s, rivals[2], s, [170, 212, 420, 96],
                         "FINAL")]
    return obj(f"Season{s + 1}", children=kids, active=False)


def complete_page():
    return obj("Complete", children=[
        obj("Caption", [label("CAREER COMPLETE", [60, 200, 640, 40], 30, COPPER)]),
        obj("Text", [label("Every season is yours. Race them again from the ladder.",
                           [60, 250, 640, 28], 17)])], active=False)


def tab(name, text, x, panel, other_panel, other_tab, selected):
    r = [x, 100, 200, 40]
    return obj(name, [
        {"type": "Sprite", "spriteName": "texture/panel?color=white&radius=14&size=96",
         "color": COPPER if selected else TAB_OFF, "rect": r, "anchor": "center"},
        button(r), label(text, r, 18, DARK),
        {"type": "ShowMyMenu", "myMenu": ref(panel), "OtherMenus": [ref(other_panel)],
         "RaceButton": ref("Canvas/Reward"), "SelectedColor": COPPER,
         "OtherColor": TAB_OFF,
         "OtherButtons": [ref(other_tab, "Sprite")]}])


def tabs():
    return obj("Tabs", children=[
        tab("Finals", "SEASON FINALS", 40, "Canvas/Missions", "Canvas/Drag", "Canvas/Tabs/Drag",
            True),
        tab("Drag", "DRAG STRIP", 250, "Canvas/Drag", "Canvas/Missions", "Canvas/Tabs/Finals",
            False)])


def mission_list():
    pages = [season_page(s, title, rivals) for s, (title, rivals) in enumerate(SEASONS)]
    pages.append(complete_page())
    pager = {"type": "CurrentMission",
             "Missions": [ref(f"Canvas/Missions/Season{s + 1}") for s in range(len(SEASONS))]
             + [ref("Canvas/Missions/Complete")],
             "GUIManager": ref("GUIManager"), "R_ArrowR": [1172, 212, 60, 96],
             "L_ArrowR": [48, 212, 60, 96],
             "L_Arrow": {"asset": "texture/icon/arrow-left?color=copper&size=96"},
             "R_Arrow": {"asset": "texture/icon/arrow-right?color=copper&size=96"}}
    frame = image("texture/panel?color=0.1,0.1,0.14,0.7&radius=16", [40, 150, 1200, 230])
    return obj("Missions", [frame, pager], pages)


def drag_list():
    kids = [obj("Caption", [label("DRAG STRIP: each win opens the next run", [40, 160, 640, 30],
                                  20, COPPER)])]
    for i, rival in enumerate(DRAG):
        path = f"Canvas/Drag/Drag{i}"
        kids.append(mission_tile(path, "myDragMission", i, rival, i,
                                 [60 + i * 210, 212, 200, 96], f"RUN {i + 1}"))
    return obj("Drag", [image("texture/panel?color=0.1,0.1,0.14,0.7&radius=16",
                              [40, 150, 1200, 230])], kids, active=False)


def reward_panel():
    # Beside the chosen card, inside the list's frame: the prize of the race its button starts.
    x, y = 780, 205
    return obj("Reward", [image("texture/panel?color=0,0,0,0.5&radius=16", [x, y, 320, 110])],
               [obj("Caption", [label("PRIZE", [x + 16, y + 10, 90, 26], 16, COPPER, "left")]),
                obj("Prize", [label("0", [x + 106, y + 6, 110, 32], 26, TEXT, "left")]),
                obj("XPCaption", [label("XP", [x + 16, y + 48, 90, 26], 16, COPPER, "left")]),
                obj("XP", [label("0", [x + 106, y + 44, 110, 32], 26, TEXT, "left")]),
                obj("Race", [image("texture/panel?color=copper&radius=16&size=96",
                                   [x + 220, y + 16, 88, 80]), button([x + 220, y + 16, 88, 80]),
                             label("RACE", [x + 220, y + 16, 88, 80], 24, DARK),
                             {"type": "MissionRaceButton"}])], active=False)


def rival_node(group_path, s, i, index, rival):
    name, track, prize, _xp, car = rival
    x = 40 + s * 215 + i * 70
    path = f"{group_path}/Rival{index}"
    rect = [x + 4, 612, 56, 56]
    boss = i == 2
    # The group's detail panel lives in its briefing, so a rival is raced from an opened group.
    detail = f"Canvas/Map/Briefing{s + 1}/Detail"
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
        # The chain of a group: the first lights by the counter, each beaten rival hands the
        # light to the next, and the beaten boss sets the counter to the next group.
        {"type": "BlinkGlow", "EnemyName": name,
         "NextEnemy": None if boss else ref(f"{group_path}/Rival{index + 1}"), "isBoss": boss,
         "EnemyObj": ref(path + "/Figure"), "NextMissionID": s + 1, "MyMissionIndex": s,
         "isFirst": i == 0},
        {"type": "LoadMissionData", "MissionHolder": ref(f"{detail}"),
         "RaceButton": ref(f"{detail}/Race"),
         "MyMissionText": (f"Beat the boss {name} to\nopen the next season."
                           if boss else f"Beat {name} to meet\nthe next rival."),
         "MissionText": ref(f"{detail}/Text", "Label"),
         "RewardsLabel": ref(f"{detail}/Reward", "Label"), "RaceType": "Mission",
         "EnemyName": name, "MissionReward": prize, "EnemyCarIndex": car, "EnemyRank": s + 1,
         "isBoss": boss},
    ]
    return obj(f"Rival{index}", comps, kids)


def slide(name, start, end):
    return {"name": name, "length": 0.6,
            "keys": [{"time": 0, "position": [start, 0, 0]}, {"time": 0.6, "position": [end, 0, 0]}]}


def briefing(s, title, rivals):
    # The group's briefing, in the right-hand column: it slides in when the group opens, its
    # text drawn once the slide has ended, with the detail of the rival chosen below it; its
    # back control slides it out and brings every group back.
    path = f"Canvas/Map/Briefing{s + 1}"
    back = [1080, 530, 160, 44]
    return obj(f"Briefing{s + 1}", [
        image("texture/panel?color=0,0,0,0.55&radius=16", [900, 400, 360, 180]),
        button(back),
        {"type": "Animation", "clip": "MissionLeft",
         "clips": [slide("MissionLeft", 14, 0), slide("MissionRight", 0, -14)]},
        {"type": "MissionGUI", "textToDisplay": BRIEFINGS[s], "LabelR": [904, 404, 352, 120],
         "mySkin": {"asset": "skin/Briefing"}, "typeAudio": {"asset": "audio/click"},
         "BossName": rivals[2][0]},
        {"type": "AudioSource", "group": "interface"},
        {"type": "GoBack", "MainMenu": ref("Canvas/Map/ShowAll"), "MoveBackAnim": "MissionRight",
         "isLast": False, "MissionParent": ref(path)},
    ], [obj("Back", [image("texture/panel?color=0.2,0.2,0.26,1&radius=12", back),
                     label("BACK", back, 20)]),
        obj("Title", [label(title.upper(), [916, 530, 160, 44], 15, COPPER, "left")]),
        obj("Detail", [image("texture/panel?color=0,0,0,0.55&radius=16", [900, 590, 360, 190])],
            [obj("Text", [label("", [916, 600, 330, 60], 18, TEXT, "left")]),
             obj("Reward", [label("0", [916, 718, 140, 36], 26, COPPER, "left")]),
             obj("Race", [image("texture/panel?color=copper&radius=16&size=96",
                                [1130, 700, 110, 66]), button([1130, 700, 110, 66]),
                          label("RACE", [1130, 700, 110, 66], 24, DARK),
                          {"type": "RaceButton", "LevelName": rivals[0][1]}])],
            active=False)],
        active=False)


def ladder_map():
    kids = [obj("Caption", [label("LADDER", [40, 540, 200, 28], 18, COPPER, "left")]),
            obj("Line", [image("texture/solid?color=0.35,0.3,0.28,1", [60, 638, 840, 4])])]
    groups = []
    index = 0
    n = len(SEASONS)
    for s, (title, rivals) in enumerate(SEASONS):
        nodes = []
        for i, rival in enumerate(rivals):
            nodes.append(rival_node(f"Canvas/Map/Group{s + 1}", s, i, index, rival))
            index += 1
        groups.append(obj(f"Group{s + 1}", children=nodes))
    # The groups before their buttons: the beaten bosses settle the counter that the buttons
    # then read.
    kids += groups
    for s, (title, _r) in enumerate(SEASONS):
        x = 40 + s * 215
        r = [x, 568, 200, 34]
        others = ([ref(f"Canvas/Map/Group{o + 1}") for o in range(n) if o != s]
                  + [ref(f"Canvas/Map/Briefing{o + 1}") for o in range(n) if o != s]
                  + [ref("Canvas/Map/ShowAll")])
        kids.append(obj(f"Season{s + 1}", [
            image("texture/panel?color=0.2,0.2,0.26,1&radius=12", r), button(r),
            label(title, r, 17),
            {"type": "Animation", "playAutomatically": False, "clips": [loop_clip("Pulse")]},
            {"type": "MissionAnim", "Anim": "Pulse", "Speed": 1.0},
            {"type": "EnableMissions", "MainEnemy": ref(f"Canvas/Map/Group{s + 1}/Rival{3 * s + 2}"),
             "Ladders": [ref(f"Canvas/Map/Group{s + 1}"), ref(f"Canvas/Map/Briefing{s + 1}")],
             "OtherMissions": others,
             "MissionHolder": ref(f"Canvas/Map/Briefing{s + 1}/Detail"),
             "MyMissionIndex": s}]))
    # Shown again by a briefing's back control: every group of the ladder, their lights
    # recomputed.
    kids.append(obj("ShowAll", [{"type": "MissionManager", "MissionInUse": [
        ref(f"Canvas/Map/Group{s + 1}") for s in range(n)]}]))
    kids += [briefing(s, title, rivals) for s, (title, rivals) in enumerate(SEASONS)]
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
        # The map comes first: its beaten bosses settle the counter before the list reads it.
        # The drag strip is a tab of its own, so only one card at a time is the chosen race.
        ladder_map(), tabs(), mission_list(), drag_list(), reward_panel()])
    manager = obj("Career", [{"type": "MissionManager", "MissionInUse": [
        ref("Canvas/Map"), ref("Canvas/Missions")]}])
    sounds = obj("GUIManager", [{"type": "AudioSource", "group": "interface"},
                                {"type": "PlayFX", "click": {"asset": "audio/click"}}])
    camera = obj("Main Camera", [{"type": "Camera", "clearColor": [0.05, 0.06, 0.09, 1]},
                                 {"type": "AudioListener"}])
    camera["tag"] = "MainCamera"
    return {"objects": [camera, canvas, manager, sounds]}


here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "assets", "scenes", "Career.json")
with open(out, "w") as f:
    json.dump(scene(), f, indent=2)
    f.write("\n")
