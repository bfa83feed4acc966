#!/usr/bin/env python3
"""Writes the garage's content from one roster table: the track's car holders
(assets/prefabs/PlayerCars.json and RivalCars.json, eight race models each, in roster order) and
the garage scene (assets/scenes/Garage.json: the showroom models, the spec panels with their buy,
parts and upgrade panels, the parts, paint and free-view menus, the camera rig). The physics of a
race model starts from scripts/car_templates/PlayerCar.json or RivalCar.json and takes the car's own
handling on top; the look (body, parts, paint) is built here. Run again after a change."""
import copy
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PREFABS = os.path.join(ROOT, "assets", "prefabs")
SCENES = os.path.join(ROOT, "assets", "scenes")
# The physics every race model starts from: the player's and the rival's car on four wheels.
TEMPLATES = os.path.join(ROOT, "scripts", "car_templates")

# Common palette entries 1..7; entry 0 of every car's palette is its own scene colour.
PALETTE = [("Red", (0.75, 0.08, 0.06)), ("Blue", (0.08, 0.16, 0.5)), ("Lime", (0.45, 0.75, 0.1)),
           ("White", (0.92, 0.92, 0.92)), ("Black", (0.07, 0.07, 0.08)),
           ("Orange", (0.95, 0.45, 0.05)), ("Teal", (0.05, 0.55, 0.55))]

# The template's wheels: half track, half wheelbase, radius. Car 0 and car 2 keep the template's
# handling exactly (the race tests drive them); the others bring their own.
WHEELS = (0.8, 1.35, 0.34)
CARS = [
    dict(name="SpeedBolt", price=0, color=(0.72, 0.36, 0.12), body=(1.56, 0.5, 4.2),
         cabin=(1.34, 0.46, 1.9, -0.3), handling=dict(maxspeed=150)),
    dict(name="Copperhead", price=1500, color=(0.12, 0.45, 0.28), body=(1.6, 0.46, 4.3),
         cabin=(1.3, 0.4, 1.6, -0.5),
         handling=dict(maxspeed=158, engineTorque=440, steerAngle=36, mass=1150)),
    dict(name="Tidewater", price=3000, color=(0.1, 0.2, 0.55), body=(1.62, 0.56, 4.1),
         cabin=(1.44, 0.5, 2.3, -0.2), handling=dict(maxspeed=162)),
    dict(name="Ridgeback", price=5000, color=(0.75, 0.62, 0.38), body=(1.8, 0.7, 4.5),
         cabin=(1.62, 0.58, 2.5, -0.4), bottom=0.47, wheels=(0.86, 1.45, 0.38),
         handling=dict(maxspeed=166, engineTorque=560, steerAngle=32, mass=1550,
                       tractionLimit=0.9)),
    dict(name="Emberline", price=8000, color=(0.7, 0.1, 0.08), body=(1.52, 0.44, 4.0),
         cabin=(1.2, 0.38, 1.4, -0.1),
         handling=dict(maxspeed=172, engineTorque=450, steerAngle=38, mass=1080)),
    dict(name="Nightjar", price=12000, color=(0.24, 0.12, 0.38), body=(1.66, 0.42, 4.6),
         cabin=(1.3, 0.36, 1.7, -0.6), handling=dict(maxspeed=178, engineTorque=510, mass=1260)),
    dict(name="Quillstorm", price=18000, color=(0.95, 0.75, 0.1), body=(1.7, 0.4, 4.4),
         cabin=(1.2, 0.34, 1.5, -0.2),
         handling=dict(maxspeed=184, engineTorque=540, mass=1180, tractionLimit=0.95)),
    dict(name="Halcyon", price=25000, color=(0.9, 0.9, 0.93), body=(1.74, 0.38, 4.5),
         cabin=(1.24, 0.32, 1.6, -0.3),
         handling=dict(maxspeed=190, engineTorque=590, mass=1220, downforce=1.7)),
]
# Part families: (family word, list name, menu label, parts (name, price)); index 0 of rims and
# tires is the free stock part.
KITS = [("Skirts", 600), ("Aero lip", 900), ("Wide body", 1400)]
RIMS = [("Chrome", 0), ("Gold", 500), ("Black", 800)]
TIRES = [("Street", 0), ("Red line", 300), ("White line", 450)]
SPOILERS = [("Ducktail", 400), ("Wing", 700), ("GT wing", 1100)]

TEXT = [0.9, 0.92, 0.95, 1]
DARK = [0.08, 0.06, 0.05, 1]
COPPER = [0.93, 0.55, 0.24, 1]
DIM = [0.62, 0.66, 0.72, 1]


def num(v):
    return float("%.3g" % v)


def col(c, a=None):
    return ",".join("%g" % v for v in (c if a is None else tuple(c) + (a,)))


def paint(c):
    return "material/standard?color=%s&gloss=0.8" % col(c)


def obj(name, position=None, rotation=None, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = [num(v) for v in position]
    if rotation is not None:
        t["rotation"] = rotation
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, size, position, material, rotation=None, active=True):
    mesh = "mesh/box?x=%g&y=%g&z=%g" % tuple(num(v) for v in size)
    return obj(name, position, rotation, [{"type": "MeshRenderer", "mesh": mesh,
                                           "materials": [material]}], active=active)


def cylinder(name, radius, height, position, material):
    mesh = "mesh/cylinder?segments=16&radius=%g&height=%g" % (num(radius), num(height))
    return obj(name, position, [0, 0, 90], [{"type": "MeshRenderer", "mesh": mesh,
                                             "materials": [material]}])


# ---------------------------------------------------------------- the look of a car

def shape(car):
    bw, bh, bl = car["body"]
    bottom = car.get("bottom", 0.37)
    return bw, bh, bl, bottom


def body_parts(car):
    """Body, bonnet, glass, lights: what every car shows."""
    bw, bh, bl, bottom = shape(car)
    cw, ch, cl, cz = car["cabin"]
    top = bottom + bh
    m = paint(car["color"])
    light_y = bottom + bh * 0.6
    return [
        box("Body", (bw, bh, bl), (0, bottom + bh / 2, 0), m),
        box("Hood", (bw - 0.1, 0.08, bl * 0.31), (0, top + 0.03, bl * 0.32), m, [-6, 0, 0]),
        box("Glass", (cw, ch, cl), (0, top + ch / 2 - 0.02, cz), "material/glass?color=0.15,0.2,0.25,0.8"),
        box("HeadlightL", (0.36, 0.12, 0.04), (-bw / 3, light_y, bl / 2 + 0.01), "material/white?emission=0.9"),
        box("HeadlightR", (0.36, 0.12, 0.04), (bw / 3, light_y, bl / 2 + 0.01), "material/white?emission=0.9"),
        box("TailLightL", (0.4, 0.1, 0.04), (-bw / 2.8, light_y, -bl / 2 - 0.01), "material/red?emission=0.8"),
        box("TailLightR", (0.4, 0.1, 0.04), (bw / 2.8, light_y, -bl / 2 - 0.01), "material/red?emission=0.8"),
        box("Grille", (bw * 0.58, 0.16, 0.03), (0, bottom + 0.13, bl / 2 + 0.01), "material/rubber"),
    ]


def kits(car):
    bw, bh, bl, bottom = shape(car)
    m = paint(car["color"])
    wx, wz, r = car.get("wheels", WHEELS)
    side = bw / 2 + 0.04
    skirts = obj("Kit0", children=[box("SkirtL", (0.08, 0.14, bl * 0.5), (-side, bottom + 0.07, 0), m),
                                   box("SkirtR", (0.08, 0.14, bl * 0.5), (side, bottom + 0.07, 0), m)],
                 active=False)
    aero = obj("Kit1", children=[box("Lip", (bw * 0.96, 0.07, 0.32), (0, bottom + 0.02, bl / 2 + 0.12), m),
                                 box("Diffuser", (bw * 0.8, 0.12, 0.26), (0, bottom + 0.04, -bl / 2 - 0.1), m)],
               active=False)
    flares = []
    for fx in (-1, 1):
        for fz in (-1, 1):
            flares.append(box("Flare%s%s" % ("L" if fx < 0 else "R", "F" if fz > 0 else "B"),
                              (0.16, 0.22, r * 2.9), (fx * (bw / 2 + 0.07), 0.3 + r + 0.08, fz * wz), m))
    wide = obj("Kit2", children=flares, active=False)
    return [skirts, aero, wide]


def spoilers(car):
    bw, bh, bl, bottom = shape(car)
    m = paint(car["color"])
    top = bottom + bh
    rear = -bl / 2 + 0.25
    duck = obj("Spoiler0", children=[box("Lip", (bw * 0.9, 0.08, 0.3), (0, top + 0.05, rear), m, [-14, 0, 0])],
               active=False)
    wing = obj("Spoiler1", children=[
        box("Wing", (bw * 0.96, 0.06, 0.36), (0, top + 0.28, rear), m),
        box("StandL", (0.08, 0.26, 0.12), (-bw * 0.35, top + 0.13, rear), "material/rubber"),
        box("StandR", (0.08, 0.26, 0.12), (bw * 0.35, top + 0.13, rear), "material/rubber")], active=False)
    gt = obj("Spoiler2", children=[
        box("Wing", (bw * 1.04, 0.07, 0.42), (0, top + 0.5, rear - 0.05), m, [8, 0, 0]),
        box("PlateL", (0.04, 0.3, 0.5), (-bw * 0.52, top + 0.45, rear - 0.05), m),
        box("PlateR", (0.04, 0.3, 0.5), (bw * 0.52, top + 0.45, rear - 0.05), m),
        box("StandL", (0.08, 0.48, 0.12), (-bw * 0.3, top + 0.24, rear), "material/rubber"),
        box("StandR", (0.08, 0.48, 0.12), (bw * 0.3, top + 0.24, rear), "material/rubber")], active=False)
    return [duck, wing, gt]


RIM_LOOK = [("material/chrome", 0.2), ("material/standard?color=0.85,0.65,0.2&gloss=0.9", 0.23),
            ("material/standard?color=0.08,0.08,0.09&gloss=0.6", 0.26)]
TIRE_STRIPE = [None, "material/standard?color=0.8,0.1,0.08&gloss=0.3",
               "material/standard?color=0.92,0.92,0.9&gloss=0.3"]


def rim(index, side, r):
    material, radius = RIM_LOOK[index]
    return cylinder("Rim%d" % index, radius * r / 0.34, 0.28, (side * 0.01, 0, 0), material)


def tire(index, r):
    parts = [cylinder("Tread", r, 0.26, (0, 0, 0), "material/rubber")]
    if TIRE_STRIPE[index]:
        parts.append(cylinder("Stripe", r * 0.84, 0.27, (0, 0, 0), TIRE_STRIPE[index]))
    return obj("Tire%d" % index, children=parts)


WHEEL_NAMES = [("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1)]


def wheel_parts(car, side, stock_only=False):
    """The rims and tires on one wheel, by part index; rim 0 and tire 0 show until fitted. A
    rival wears no parts, so its wheels carry the stock ones only."""
    r = car.get("wheels", WHEELS)[2]
    count = 1 if stock_only else len(RIMS)
    rims = [rim(i, side, r) for i in range(count)]
    tires = [tire(i, r) for i in range(1 if stock_only else len(TIRES))]
    for part in rims[1:] + tires[1:]:
        part["active"] = False
    return [obj("Rims", children=rims), obj("Tires", children=tires)]


# ---------------------------------------------------------------- race models

def refs(prefix, names):
    return [{"ref": prefix + n} for n in names]


def race_model(template, car, player):
    """A car on a track. The player's takes the car's own handling and wheels; a rival keeps the
    template's (its top speed is the player's + 5 at the start anyway), so that a race against
    any rival car drives as it always has and a seed repeats a race exactly."""
    m = copy.deepcopy(template)
    m["name"] = car["name"]
    m["active"] = False
    m["transform"] = {"position": [0, 0.3, 0]}
    if not player:
        car = dict(car, handling={}, wheels=WHEELS)
        car.pop("bottom", None)
        car["body"] = (min(car["body"][0], 1.62), min(car["body"][1], 0.56), car["body"][2])
    wx, wz, r = car.get("wheels", WHEELS)
    h = car["handling"]
    for c in m["components"]:
        if c["type"] == "RaceCarController":
            c["CarName"] = car["name"]
            for key in ("maxspeed", "engineTorque", "steerAngle", "tractionLimit", "downforce"):
                if key in h:
                    c[key] = h[key]
        if c["type"] == "Rigidbody" and "mass" in h:
            c["mass"] = h["mass"]
        if c["type"] == "BoxCollider" and car.get("wheels", WHEELS) != WHEELS:
            bw, bh, bl, bottom = shape(car)
            c["size"] = [num(bw + 0.2), num(bh + 0.1), num(bl)]
            c["center"] = [0, num(bottom + bh / 2), 0]
        if c["type"] == "LapDisplay":
            c["textObj"] = {"ref": "Canvas/TopBar/Lap", "component": "Label"}
        if c["type"] == "PositionDisplay":
            c["textUI"] = {"ref": "Canvas/TopBar/Position", "component": "Label"}
    if player:
        for c in m["components"]:
            if c["type"] == "RaceCarController":
                c["steeringWheel"] = {"ref": "Canvas/Controls/Wheel", "component": "TouchSteeringWheel"}
                c["gasPedal"] = {"ref": "Canvas/Controls/Pedals/Gas", "component": "TouchButton"}
                c["brakePedal"] = {"ref": "Canvas/Controls/Pedals/Brake", "component": "TouchButton"}
                c["handbrakeButton"] = {"ref": "Canvas/Controls/Pedals/Handbrake", "component": "TouchButton"}
                c["steerLeftButton"] = {"ref": "Canvas/Controls/Layout/Left", "component": "TouchButton"}
                c["steerRightButton"] = {"ref": "Canvas/Controls/Layout/Right", "component": "TouchButton"}
                c["brakePedalLeft"] = {"ref": "Canvas/Controls/Layout/BrakeLeft", "component": "TouchButton"}
    keep = []
    wheels = {}
    for child in m["children"]:
        if child["name"] in ("Cabin", "Flames", "Rank"):
            if child["name"] == "Cabin":
                child["components"] = [c for c in child["components"] if c["type"] != "MeshRenderer"]
                if car.get("wheels", WHEELS) != WHEELS:
                    bw, bh, bl, bottom = shape(car)
                    child["transform"] = {"position": [0, num(bottom + bh + 0.2), 0]}
            keep.append(child)
        elif child["name"] in ("FL", "FR", "RL", "RR"):
            side = -1 if child["name"] in ("FL", "RL") else 1
            front = 1 if child["name"] in ("FL", "FR") else -1
            child["transform"] = {"position": [side * wx, r, front * wz]}
            for c in child["components"]:
                if c["type"] == "VehicleWheel":
                    c["radius"] = r
            child["children"] = wheel_parts(car, side, stock_only=not player)
            wheels[child["name"]] = child
            keep.append(child)
    name = "./" + car["name"] + "/"
    look = body_parts(car)
    if player:
        look += [obj("Kits", children=kits(car)), obj("Spoilers", children=spoilers(car))]
    m["children"] = look + keep
    m["components"].append(set_get_color(car, name, not player))
    return m


def paintwork(prefix):
    out = []
    for k, parts in (("Kits/Kit0/", ["SkirtL", "SkirtR"]), ("Kits/Kit1/", ["Lip", "Diffuser"]),
                     ("Kits/Kit2/", ["FlareLF", "FlareLB", "FlareRF", "FlareRB"]),
                     ("Spoilers/Spoiler0/", ["Lip"]), ("Spoilers/Spoiler1/", ["Wing"]),
                     ("Spoilers/Spoiler2/", ["Wing", "PlateL", "PlateR"])):
        out += [{"ref": prefix + k + p, "component": "MeshRenderer"} for p in parts]
    return out


def palette(car):
    return [list(car["color"]) + [1]] + [list(c) + [1] for _, c in PALETTE]


def set_get_color(car, prefix, ai):
    c = {"type": "SetGetColor", "Body": {"asset": paint(car["color"])},
         "CarBodyMesh": {"ref": prefix + "Body", "component": "MeshRenderer"},
         "CarHood": {"ref": prefix + "Hood", "component": "MeshRenderer"},
         "Colors": palette(car), "CarName": car["name"], "isAI": ai}
    if ai:
        return c
    c["BodyKits"] = refs(prefix + "Kits/", ["Kit%d" % i for i in range(len(KITS))])
    c["Spoilers"] = refs(prefix + "Spoilers/", ["Spoiler%d" % i for i in range(len(SPOILERS))])
    c["Paintwork"] = paintwork(prefix)
    for wheel, field in (("FL", "FL"), ("FR", "FR"), ("RL", "BL"), ("RR", "BR")):
        c[field + "_Rims"] = refs(prefix + wheel + "/Rims/", ["Rim%d" % i for i in range(len(RIMS))])
        c[field + "_Tires"] = refs(prefix + wheel + "/Tires/", ["Tire%d" % i for i in range(len(TIRES))])
    return c


def relative(node, prefix):
    """Turns "./x" references of a prefab's root into "./<prefix>/x" for a copy placed inline."""
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "ref" and isinstance(v, str) and v.startswith("./") and not v.startswith(prefix):
                node[k] = prefix + v[2:]
            else:
                relative(v, prefix)
    elif isinstance(node, list):
        for v in node:
            relative(v, prefix)


def holder(template_name, holder_name, player):
    template = json.load(open(os.path.join(TEMPLATES, template_name + ".json")))["objects"][0]
    models = []
    for car in CARS:
        m = race_model(template, car, player)
        relative(m, "./" + car["name"] + "/")
        models.append(m)
    return {"objects": [{"name": holder_name, "components": [
        {"type": "CarActivator", "Cars": refs("./", [c["name"] for c in CARS]), "isAI": not player}],
        "children": models}]}


# ---------------------------------------------------------------- the garage scene

def label(text, rect, size, color=TEXT, align="center"):
    return {"type": "Label", "text": text, "fontSize": size, "color": color, "rect": rect,
            "alignment": align}


def image(asset, rect, color=None):
    c = {"type": "Image", "texture": {"asset": asset}, "rect": rect}
    if color:
        c["color"] = color
    return c


def panel(rect, color="0.1,0.13,0.2,0.92", radius=16):
    return image("texture/panel?color=%s&radius=%d&size=96" % (color, radius), rect)


def button_obj(name, text, rect, extra, color="copper", size=24, text_color=DARK, active=True):
    return obj(name, components=[panel(rect, color, 14), {"type": "Button", "rect": rect},
                                 label(text, rect, size, text_color)] + extra, active=active)


def showroom_model(car):
    wx, wz, r = car.get("wheels", WHEELS)
    rims, tires = [], []
    for i in range(len(RIMS)):
        rims.append(obj("Rim%d" % i, children=[obj(w, (s * wx, r, f * wz), children=[rim(i, s, r)])
                                               for w, s, f in WHEEL_NAMES], active=i == 0))
    for i in range(len(TIRES)):
        tires.append(obj("Tire%d" % i, children=[obj(w, (s * wx, r, f * wz), children=[tire(i, r)])
                                                 for w, s, f in WHEEL_NAMES], active=i == 0))
    return obj(car["name"], active=False, children=body_parts(car) + [
        obj("Kits", children=kits(car)), obj("Spoilers", children=spoilers(car)),
        obj("Rims", children=rims), obj("Tires", children=tires)])


def look_at(position, target):
    dx, dy, dz = (target[i] - position[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [num(pitch), num(yaw), 0]


# Viewpoints of the camera in the rig's frame: (where it stands, what it looks at). Each looks a
# little to the right of the car so that the car sits in the part of the screen the panels leave.
HOME = ((3.9, 1.7, 4.6), (-0.7, 0.35, 0.6))
VIEWS = {"CamToCustom": ((-4.0, 2.4, 3.8), (-0.7, -0.1, -0.3)),
         "CamToKits": ((6.5, 1.4, 0.8), (-0.15, 0.1, 1.4)),
         "CamToRims": ((3.2, 0.8, 3.6), (0.45, 0.3, 1.55)),
         "CamToSpoiler": ((1.6, 2.6, -5.4), (0.74, 0.8, -1.3))}


def camera_rig():
    def key(t, view):
        return {"time": t, "position": [num(v) for v in view[0]], "rotation": look_at(*view)}
    # The customisation menu is flown to from home; each close-up is opened from that menu, so
    # its clip starts where the menu's view ends and the back button's rewind lands there again.
    clips = [{"name": n, "length": 0.8, "wrapMode": "ClampForever",
              "keys": [key(0, HOME if n == "CamToCustom" else VIEWS["CamToCustom"]), key(0.8, v)]}
             for n, v in VIEWS.items()]
    cam = obj("Main Camera", HOME[0], look_at(*HOME), [
        {"type": "Camera", "clearColor": [0.07, 0.08, 0.11, 1]}, {"type": "AudioListener"},
        {"type": "Animation", "clips": clips, "playAutomatically": False}])
    cam["tag"] = "MainCamera"
    return obj("CamRig", components=[{"type": "touchRotateMouse", "Speed": 60, "divider": 400,
                                      "enabled": False}], children=[cam])


def stats(car):
    h = car["handling"]
    return "Stock top speed %d\nEngine %d Nm\nWeight %d kg" % (h["maxspeed"], h.get("engineTorque", 420),
                                                         h.get("mass", 1200))


def family_buy_panels(i, car, word, field, buy_type, index_field, price_field, parts):
    spec = "Canvas/Specs/Specs%d" % i
    out = []
    for n, (name, price) in enumerate(parts):
        path = "%s/%sBuy%d" % (spec, word, n)
        out.append(obj("%sBuy%d" % (word, n), active=False, components=[panel([900, 430, 356, 150])] + buy_clip(),
                       children=[
            obj("Text", components=[label("%s: %d credits" % (name, price), [916, 442, 324, 40], 24)]),
            button_obj("Buy", "Buy", [916, 500, 150, 56],
                       [{"type": buy_type, index_field: n, price_field: price,
                         "mySpecs": {"ref": spec, "component": "CarLockedNew"}}]),
            button_obj("Close", "Close", [1090, 500, 150, 56],
                       [{"type": "OnClickMsg", "ReceiverGO": {"ref": path}, "msg": "Leave"}],
                       color="0.35,0.4,0.5,1", text_color=TEXT)]))
    return out


def upgrade_menu(i, car):
    spec = "Canvas/Specs/Specs%d" % i
    up = spec + "/Upgrades"
    h = car["handling"]
    rows = []
    for k, (title, flag, rating) in enumerate((("Top speed", "isSpeed", h["maxspeed"]),
                                               ("Engine speed", "isRPM", 7000))):
        y = 250 + k * 110
        row = "%s/%s" % (up, flag)
        field = "SpeedLabel" if flag == "isSpeed" else "RPM_Label"
        rows.append(obj(flag, children=[
            obj("Title", components=[label(title, [270, y, 260, 48], 28, align="left")]),
            obj("Rating", components=[label(str(rating), [540, y, 120, 48], 30, COPPER)]),
            obj("Buy", components=[panel([680, y, 180, 56], "copper", 14), {"type": "Button", "rect": [680, y, 180, 56]},
                                   {"type": "UpgradeCar", "CarName": car["name"], flag: True,
                                    "DefaultSpeed": h["maxspeed"], "DefaultRPM": 7000,
                                    "Pricelabel": {"ref": row + "/Buy/Price", "component": "Label"},
                                    field: {"ref": row + "/Rating", "component": "Label"},
                                    "myButton": {"ref": row + "/Buy", "component": "Button"},
                                    "BuySound": {"asset": "audio/purchase"},
                                    "DenySound": {"asset": "audio/beep"},
                                    "Prompt": {"ref": up + "/Short"}},
                                   {"type": "AudioSource", "group": "interface"}],
                children=[obj("Price", components=[label("750", [680, y, 180, 56], 26, DARK)])])]))
    return obj("Upgrades", active=False, components=[panel([240, 150, 640, 400])], children=[
        obj("Heading", components=[label("Upgrades: " + car["name"], [260, 168, 600, 56], 34)]),
        obj("Hint", components=[label("Three upgrades each; the price rises by 200.", [260, 440, 600, 30], 20, DIM)]),
        # What a tap on an upgrade the wallet cannot pay for says; its button writes the text.
        obj("Short", active=False, components=[label("", [260, 486, 410, 48], 22, [1, 0.55, 0.45, 1], "left")])]
        + rows + [button_obj("Back", "Done", [680, 486, 180, 48],
                             [{"type": "UpgradeBack", "UpgradeMenu": {"ref": up},
                               "MainBottom": {"ref": "Canvas/BottomBar"},
                               "ExitButton": {"ref": "Canvas/Exit"}}])])


def spec_panel(i, car):
    spec = "Canvas/Specs/Specs%d" % i
    show = "Showroom/Upright/" + car["name"] + "/"
    comp = {"type": "CarLockedNew", "CarName": car["name"], "CarPrice": car["price"],
            "myCarIndex": i, "BuyMenu": {"ref": spec + "/BuyMenu"},
            "myToggle": {"ref": "Canvas/Cars/Car%d" % i, "component": "Toggle"},
            "UpgradeMenu": {"ref": spec + "/Upgrades"}, "Prompt": {"ref": spec + "/Prompt"},
            "Body": {"asset": paint(car["color"])}, "Colors": palette(car),
            "Paintwork": [{"ref": show + n, "component": "MeshRenderer"} for n in ("Body", "Hood")]
            + paintwork(show)}
    # The price belongs to the offer: it comes and goes with the buy panel, so an owned car's
    # card shows none.
    children = [
        obj("Name", components=[label(car["name"], [916, 104, 324, 52], 38, COPPER)]),
        obj("Stats", components=[label(stats(car), [916, 160, 324, 110], 22, DIM, "topLeft")]),
        obj("BuyMenu", active=False, components=buy_clip(), children=[
            obj("Price", components=[label("%d credits" % car["price"], [916, 276, 324, 36], 26)]),
            button_obj("Buy", "Buy for %d" % car["price"], [916, 320, 324, 60],
                       [{"type": "OnClickMsg", "ReceiverGO": {"ref": spec}, "msg": "BuyOrSelect"}],
                       size=28)]),
    ]
    for word, field, buy, idx, pf, parts in (("Kit", "KitBuyMenu", "BuyKit", "KitIndex", "KitPrice", KITS),
                                             ("Rim", "RimsBuyMenu", "BuyRim", "RimIndex", "RimPrice", RIMS),
                                             ("Tire", "TiresBuyMenu", "BuyTires", "TireIndex", "TirePrice", TIRES),
                                             ("Spoiler", "SpoilersBuyMenu", "BuySpoiler", "SpoilerIndex",
                                              "SpoilerPrice", SPOILERS)):
        children += family_buy_panels(i, car, word, field, buy, idx, pf, parts)
        comp[field] = refs(spec + "/", ["%sBuy%d" % (word, n) for n in range(len(parts))])
    comp["BodyKits"] = refs(show + "Kits/", ["Kit%d" % n for n in range(len(KITS))])
    comp["Rims"] = refs(show + "Rims/", ["Rim%d" % n for n in range(len(RIMS))])
    comp["Tires"] = refs(show + "Tires/", ["Tire%d" % n for n in range(len(TIRES))])
    comp["Spoilers"] = refs(show + "Spoilers/", ["Spoiler%d" % n for n in range(len(SPOILERS))])
    children.append(upgrade_menu(i, car))
    children.append(obj("Prompt", active=False, components=[
        panel([340, 260, 600, 240], "0.16,0.1,0.08,0.97"),
        label("", [370, 290, 540, 110], 28),
        {"type": "GetMoney", "myPrice": car["price"], "TotalMoney": {"ref": "Canvas/TopBar/Money", "component": "Label"}}],
        children=[button_obj("OK", "OK", [540, 420, 200, 56], [{"type": "ClosePopUp", "PopUp": {"ref": spec + "/Prompt"}}])]))
    return obj("Specs%d" % i, active=False, components=[panel([900, 92, 356, 320]), comp], children=children)


def buy_clip():
    """The clip "BuyMenu" that brings a buy panel in from below, and the slide that moves the
    panel's widgets with it; played backwards it takes the panel out again."""
    return [{"type": "Animation", "playAutomatically": False, "clips": [
        {"name": "BuyMenu", "length": 0.3, "keys": [{"time": 0, "position": [0, 60, 0]},
                                                    {"time": 0.3, "position": [0, 0, 0]}]}]},
            {"type": "PanelSlide", "Clip": "BuyMenu"}]


def specs_refs():
    return refs("Canvas/Specs/", ["Specs%d" % i for i in range(len(CARS))])


def nav(name, text, rect, other, next_obj, flag, clip=None):
    """A garage menu button: leaves `other` for `next_obj` and tells the back button which
    panel is open; `clip` flies the camera to the panel's view."""
    extra = [{"type": "OnClickCars", "OtherObj": {"ref": other}, "NextObj": {"ref": next_obj},
              "ExitButton": {"ref": "Canvas/Exit"}, "BackButton": {"ref": "Canvas/Back"}, flag: True}]
    if clip:
        extra.append({"type": "CamAnim", "Anim": clip})
    return button_obj(name, text, rect, extra)


def bar(name, children, width=1080, active=False):
    return obj(name, active=active, components=[panel([0, 664, width, 136], "0.06,0.08,0.13,0.9", 0)],
               children=children)


def main_bar():
    """The garage's main panel: always on the car raced (the stored selection), so what is
    customised or upgraded here is an owned car."""
    return bar("BottomBar", [
        obj("Driving", components=[label("Your car", [16, 680, 150, 40], 22, DIM, "left")]),
        obj("CarName", components=[
            label("", [170, 680, 400, 40], 26, COPPER, "left"),
            {"type": "GetCarName", "isPlayer": True, "CarNames": [c["name"] for c in CARS],
             "CarLabel": {"ref": "Canvas/BottomBar/CarName", "component": "Label"}}]),
        nav("Cars", "Cars", [16, 732, 230, 52], "Canvas/BottomBar", "Canvas/Cars", "isCars"),
        nav("Custom", "Customise", [262, 732, 230, 52], "Canvas/BottomBar", "Canvas/Custom",
            "isCustom", "CamToCustom"),
        button_obj("Upgrades", "Upgrades", [508, 732, 230, 52], [
            {"type": "showUpgrades", "MainBottom": {"ref": "Canvas/BottomBar"}, "mySpecs": specs_refs(),
             "ExitButton": {"ref": "Canvas/Exit"}}]),
        button_obj("View", "Free view", [754, 732, 230, 52], [
            {"type": "ShowCarView", "BottomBar": {"ref": "Canvas/BottomBar"}, "ExitButton": {"ref": "Canvas/Exit"},
             "BackButton": {"ref": "Canvas/ViewBack"}, "Specs": {"ref": "Canvas/Specs"}, "TopBar": {"ref": "Canvas/TopBar"}}]),
    ], width=1280, active=True)


def car_list():
    cars = []
    for i, car in enumerate(CARS):
        rect = [16 + i * 156, 676, 148, 44]
        cars.append(obj("Car%d" % i, components=[
            {"type": "Toggle", "rect": rect, "group": 1},
            # The tap goes to the button; the car's panel checks the toggle when it is selected.
            {"type": "Button", "rect": rect},
            label(car["name"], [rect[0] + 44, rect[1], rect[2] - 44, rect[3]], 15, TEXT, "left"),
            {"type": "SelectCar", "myIndex": i, "carManager": {"ref": "Garage", "component": "CarManager"}}]))
    return bar("Cars", cars + [
        button_obj("Previous", "<", [16, 732, 110, 52], [{"type": "OnClickMsg", "ReceiverGO": {"ref": "Garage"}, "msg": "Back"}], size=30),
        button_obj("Next", ">", [136, 732, 110, 52], [{"type": "OnClickMsg", "ReceiverGO": {"ref": "Garage"}, "msg": "fwd"}], size=30),
        obj("Hint", components=[label("Back returns to the car you race.", [270, 738, 600, 40], 22, DIM, "left")]),
    ], width=1280)


# The part panels of the customisation menu: (panel, button text, condition flag, camera clip,
# browse button, index field, parts, extra fields).
FAMILY_MENUS = [("Kits", "Body kits", "isKits", "CamToKits", "ShowKit", "KitIndex", KITS, None),
                ("Rims", "Rims", "isRims", "CamToRims", "ShowRim", "RimIndex", RIMS, None),
                ("Tires", "Tires", "isTires", "CamToRims", "ShowTires", "TireIndex", TIRES, None),
                ("Spoilers", "Spoilers", "isSpoiler", "CamToSpoiler", "ShowRim", "RimIndex", SPOILERS,
                 {"isSpoiler": True})]


def custom_menu():
    buttons = [nav(name, text, [16 + k * 200, 732, 190, 52], "Canvas/Custom", "Canvas/" + name, flag, clip)
               for k, (name, text, flag, clip, _, _, _, _) in enumerate(FAMILY_MENUS)]
    buttons.append(nav("Paint", "Paint", [816, 732, 190, 52], "Canvas/Custom", "Canvas/Paint", "isPaint"))
    return bar("Custom", [obj("Title", components=[label("Customise", [16, 676, 300, 44], 28, COPPER, "left")])]
               + buttons)


def part_menu(name, title, kind, index_field, parts, extra=None):
    row = [obj("Title", components=[label(title, [16, 676, 300, 44], 28, COPPER, "left")])]
    for n, (part, price) in enumerate(parts):
        text = "%s  %s" % (part, "free" if price == 0 else str(price))
        c = {"type": kind, index_field: n, "mySpecs": specs_refs()}
        if extra:
            c.update(extra)
        row.append(button_obj("Part%d" % n, text, [16 + n * 262, 732, 250, 52], [c],
                              color="0.95,0.80,0.45,1", size=22))
    return bar(name, row)


def paint_menu():
    swatches = []
    names = [("Stock", CARS[0]["color"])] + PALETTE
    for k, (name, c) in enumerate(names):
        rect = [20 + k * 128, 684, 116, 64]
        path = "Canvas/Paint/Swatch%d" % k
        # The swatch takes its colour from the palette of the car on show when the menu opens;
        # its frame shows while that colour is the car's paint.
        swatches.append(obj("Swatch%d" % k, components=[
            image("texture/panel?color=1,1,1,1&radius=12&size=64", rect, list(c) + [1]),
            {"type": "Toggle", "rect": rect, "group": 2},
            {"type": "Button", "rect": rect},
            label(name, [rect[0], rect[1] + 68, rect[2], 26], 18),
            {"type": "SelectColor", "myColorIndex": k, "mySpecs": specs_refs(),
             "myToggle": {"ref": path, "component": "Toggle"},
             "Swatch": {"ref": path, "component": "Image"}, "Mark": {"ref": path + "/Mark"}}],
            children=[obj("Mark", active=False, components=[
                image("texture/panel?color=0,0,0,0&radius=14&border=5&borderColor=white&size=64",
                      [rect[0] - 5, rect[1] - 5, rect[2] + 10, rect[3] + 10])])]))
    return bar("Paint", swatches)


def back_button():
    panels = {"Cars": "Canvas/Cars", "ColorsGO": "Canvas/Paint", "CustomGO": "Canvas/Custom",
              "KitsGO": "Canvas/Kits", "RimsGo": "Canvas/Rims", "TiresGo": "Canvas/Tires",
              "SpoilerGO": "Canvas/Spoilers", "ExitButton": "Canvas/Exit", "OtherObj": "Canvas/BottomBar"}
    c = {"type": "BackButton"}
    for field, path in panels.items():
        c[field] = {"ref": path}
    c["CarInUse"] = refs("Showroom/Upright/", [car["name"] for car in CARS])
    c["CarSpecs"] = specs_refs()
    return button_obj("Back", "Back", [1100, 740, 160, 52], [c], active=False)


# The disc under the cars turns slowly on its own. The cars stay still with it: their turn
# belongs to the free view's drag, which a second spin on the same object would fight. The
# inlaid strips show the disc's turn; there is no collider anywhere on it.
def turntable():
    strips = [box("Strip%d" % i, (6.2, 0.006, 0.08), (0, 0.022, 0),
                  "material/standard?color=0.85,0.6,0.32&gloss=0.8", [0, 45 * i, 0])
              for i in range(4)]
    return obj("Turntable", (0, 0.02, 0), components=[
        {"type": "MeshRenderer", "mesh": "mesh/cylinder?segments=48&radius=3.4&height=0.04",
         "materials": ["material/standard?color=0.55,0.33,0.16&gloss=0.7"]},
        {"type": "Rotator", "rotateSpeed": 6}], children=strips)


def garage_scene():
    specs = specs_refs()
    canvas = obj("Canvas", children=[
        obj("TopBar", components=[panel([0, 0, 1280, 80], "0.06,0.08,0.13,0.95", 0)], children=[
            obj("Title", components=[label("Garage", [210, 12, 300, 56], 40, COPPER, "left")]),
            obj("XPIcon", components=[image("texture/icon/star?color=copper", [720, 20, 40, 40])]),
            obj("XP", components=[label("0", [768, 16, 180, 48], 30, TEXT, "left")]),
            obj("CoinIcon", components=[image("texture/icon/coin?color=copper", [990, 20, 40, 40])]),
            obj("Money", components=[label("0", [1038, 16, 220, 48], 30, TEXT, "left")])]),
        button_obj("Exit", "Menu", [24, 14, 160, 52], [{"type": "LoadViaLoading", "LevelName": "NewMenu"}]),
        main_bar(), car_list(), custom_menu()]
        + [part_menu(name, title, kind, field, parts, extra)
           for name, title, _, _, kind, field, parts, extra in FAMILY_MENUS]
        + [paint_menu(),
           obj("Specs", children=[spec_panel(i, car) for i, car in enumerate(CARS)]),
           back_button(),
           obj("ViewBack", active=False, children=[
               obj("Hint", components=[label("Drag to turn the car", [440, 20, 400, 44], 26, TEXT)]),
               button_obj("Done", "Done", [24, 730, 200, 56], [
                   {"type": "BackFromView", "CamPos": {"ref": "CamPos"}, "CamParent": {"ref": "CamRig"},
                    "BottomBar": {"ref": "Canvas/BottomBar"}, "ExitButton": {"ref": "Canvas/Exit"},
                    "BackButton": {"ref": "Canvas/ViewBack"}, "Specs": {"ref": "Canvas/Specs"},
                    "TopBar": {"ref": "Canvas/TopBar"}}])]),
           ])
    show = [showroom_model(car) for car in CARS]
    objects = [
        camera_rig(),
        obj("CamPos"),
        obj("Sun", rotation=[50, -30, 0], components=[{"type": "Light", "lightType": "Directional",
                                                      "intensity": 1.0, "color": [1, 0.96, 0.9, 1]}]),
        obj("Fill", (-4, 4, -3), components=[{"type": "Light", "lightType": "Point", "range": 16,
                                              "intensity": 0.7, "color": [0.6, 0.7, 1, 1]}]),
        obj("Floor", components=[{"type": "MeshRenderer", "mesh": "mesh/plane?size=40",
                                  "materials": ["material/standard?color=0.16,0.17,0.2&gloss=0.3"]}]),
        turntable(),
        # The carousel root comes before every object that reads "SelectedIndex" (the canvas, the
        # car manager), so its CenterMe has stored the first car's index by the time they do.
        obj("Showroom", (0, 0.05, 0), [-90, 0, 0], [
            {"type": "SwipeScript", "speed": 10},
            {"type": "CenterMe", "Cars": refs("Showroom/Upright/", [c["name"] for c in CARS])}],
            [obj("Upright", rotation=[90, 0, 0], children=show)]),
        canvas,
        obj("CreditManager", components=[{"type": "CreditManager",
                                          "MoneyLabel": {"ref": "Canvas/TopBar/Money", "component": "Label"},
                                          "XP": {"ref": "Canvas/TopBar/XP", "component": "Label"}}]),
        obj("Garage", components=[{"type": "CarManager",
                                   "CarInUse": refs("Showroom/Upright/", [c["name"] for c in CARS]),
                                   "CarSpecs": specs}]),
        # The menu music comes with the launch and carries on here; opened on its own, the
        # garage brings the one music object, which stands down when another is already playing.
        {"prefab": "MusicManager"},
    ]
    return {"objects": objects}


# ---------------------------------------------------------------- the classic garage

CLASSES = ["Street", "Street", "Coupe", "Coupe", "Sport", "Sport", "Super", "Super"]


def sheet(i, car):
    h = car["handling"]
    return "%s\nClass      %s\nTop speed  %d km/h\nEngine     %d Nm\nWeight     %d kg" % (
        car["name"], CLASSES[i], h["maxspeed"], h.get("engineTorque", 420), h.get("mass", 1200))


def swatch(c):
    return {"asset": "texture/panel?color=%s&radius=18&border=4&borderColor=white&size=96" % col(c, 1)}


def classic_car(i, car):
    """One car of the classic garage: the same name, price, index, figures and palette as the
    garage's, so a colour chosen on either screen is the colour raced."""
    return {"prefab": "LegacyGarageCar", "name": car["name"], "active": False,
            "transform": {"rotation": [0, 215, 0]},
            "set": {"CarLocked.CarName": car["name"], "CarLocked.CarPrice": car["price"],
                    "CarLocked.CarIndex": i, "CarLocked.SpecText": sheet(i, car),
                    "CarLocked.Colors": palette(car),
                    "CarLocked.ColorButtons": [swatch(c[:3]) for c in palette(car)],
                    "Body:MeshRenderer.materials": [{"asset": paint(car["color"])}]}}


def classic_garage(scene):
    """The classic garage's cars (the rest of its scene is kept as it is), and a drag that turns
    the car on show."""
    for o in scene["objects"]:
        if o["name"] != "Cars":
            continue
        o["children"] = [classic_car(i, car) for i, car in enumerate(CARS)]
        o["components"] = [c for c in o["components"] if c["type"] != "touchRotateMouse"]
        o["components"].append({"type": "touchRotateMouse", "Speed": 60, "divider": 400})
    return scene


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    write(os.path.join(PREFABS, "PlayerCars.json"), holder("PlayerCar", "PlayerCars", True))
    write(os.path.join(PREFABS, "RivalCars.json"), holder("RivalCar", "RivalCars", False))
    write(os.path.join(SCENES, "Garage.json"), garage_scene())
    menu = os.path.join(SCENES, "Menu.json")
    write(menu, classic_garage(json.load(open(menu))))


if __name__ == "__main__":
    main()
