#!/usr/bin/env python3
"""Writes the studio set's content: content/scenes/Studio.json, the plain
materials of its set pieces (content/materials/) and the two pictures it
shows (content/images/fondale.png, content/images/motivo.png).

World units are metres, as the engine's space: left-handed, +x to the
audience's right, +y up, +z from the audience into the set, so a camera with
no rotation looks at the set. The floor's top is y = 0 and the back wall's
face is at z = 5; the sign and the three monitors hang on the wall, the
spotlights under a truss above the stage, the podiums stand in front of the
contestants, the host on a riser at the centre, the dancers' places at the
sides. A plain renderer is a box: its scale is its size.
Run from the repository root: python3 tools/make_studio.py
"""
import json
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def fondale(x, y):
    # A sunset over the sea with a headland: something worth panning over.
    w, h = 640, 360
    u, v = x / w, y / h
    if v < 0.55:
        t = v / 0.55
        r, g, b = 255 - 60 * t, 150 + 60 * t * (1 - t) * 4 - 40 * t, 90 + 120 * t
        sun = math.hypot(u - 0.62, v - 0.47) * 9
        if sun < 1:
            r, g, b = 255, 230 - 40 * sun, 120
    else:
        t = (v - 0.55) / 0.45
        wave = 0.5 + 0.5 * math.sin(u * 60 + v * 30)
        r, g, b = 30 + 20 * wave, 80 + 40 * wave * (1 - t), 140 - 40 * t
    if v > 0.35 and u < 0.35 and v > 0.55 - 0.6 * (0.35 - u) * (1 - u):
        r, g, b = 60 + 40 * u, 50 + 30 * v, 40
    return int(max(0, min(255, r))), int(max(0, min(255, g))), int(max(0, min(255, b))), 255


def motivo(x, y):
    # A tileable band of diamonds for the scroller.
    w, h = 128, 64
    dx, dy = abs((x % 64) - 32) / 32, abs(y - 32) / 32
    on = dx + dy < 0.8
    edge = abs(dx + dy - 0.8) < 0.08
    if edge:
        return 255, 230, 120, 255
    return (220, 60, 120, 255) if on else (25, 30, 70, 255)


def obj(name, components=(), children=(), position=None, scale=None, rotation=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def fit(lab, min_size):
    """A label that shrinks to fit its box, down to `min_size`, breaking no word."""
    return dict(lab, bestFit=True, minFontSize=min_size)


def label(text, size, color=(1, 1, 1, 1), alignment=4, bold=False):
    return {"type": "Label", "text": text, "fontSize": size, "color": list(color), "alignment": alignment,
            "bold": bold, "raycastTarget": False}


def renderer(material, draw_tag=None):
    r = {"type": "Renderer", "sharedMaterial": material}
    if draw_tag:
        r["drawTag"] = draw_tag  # how a front end shows it ("Floor": the ground everything stands on)
    return r


def call(target, type_, op, arg=None):
    c = {"target": target, "type": type_, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


S = "Studio"


def look_at(position, target):
    """The rotation (pitch, yaw, 0) that turns an object's forward (+z) from
    `position` towards `target`: a positive pitch looks down, a positive yaw
    turns right (the engine's Euler order turns z, then x, then y)."""
    dx, dy, dz = (t - p for t, p in zip(target, position))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


# --- the layout, in metres --------------------------------------------------
# The floor's top is y = 0; the back wall's face is at z = WALL.
WALL = 5.0
TRUSS_Y, TRUSS_Z = 5.0, 1.0
MONITOR_Y, SIGN_Y = 2.55, 3.95  # centres, on the wall
HOST = (0, 0.12, 1.2)  # on the riser
CONTESTANTS = [(-3.6, 0, 0.6), (3.6, 0, 0.6)]
DANCERS = [(-6.4, 0, 2.2), (6.4, 0, 2.2)]  # the centre of each pair
PODIUM = {"size": (2.0, 1.1, 0.7), "z": -0.05}


WALL_HEIGHT = 7.2   # the lit wall; above it the studio goes up, dark, to its grid
STUDIO_HEIGHT = 12
FLOOR_Z = (-12, WALL)  # from behind the cameras to the back wall


def spans(start, end, count):
    """`count` equal spans of start..end as (centre, length)."""
    step = (end - start) / count
    return [(round(start + step * (i + 0.5), 3), round(step, 3)) for i in range(count)]


def set_pieces():
    """The floor, the back and side walls, the host's riser, the truss the
    lamps hang from (flown from the grid above) and that grid: plain boxes (a renderer's scale is its size). The walls
    and the truss come in panels, so each panel is drawn in its own depth
    order among what stands before it."""
    z0, z1 = FLOOR_Z
    pieces = [obj("Pavimento", [renderer("Pavimento", "Floor")], position=(0, -0.05, (z0 + z1) / 2),
                  scale=(18, 0.1, z1 - z0))]
    for n, (x, width) in enumerate(spans(-9, 9, 6), 1):
        pieces.append(obj(f"Parete {n}", [renderer("Parete")], position=(x, WALL_HEIGHT / 2, WALL + 0.1),
                          scale=(width, WALL_HEIGHT, 0.2)))
    for n, (x, width) in enumerate(spans(-9, 9, 3), 1):
        pieces.append(obj(f"Parete Alta {n}", [renderer("Soffitto")],
                          position=(x, (WALL_HEIGHT + STUDIO_HEIGHT) / 2, WALL + 0.1),
                          scale=(width, STUDIO_HEIGHT - WALL_HEIGHT, 0.2)))
    for side, x in (("Sx", -9.1), ("Dx", 9.1)):
        for n, (z, depth) in enumerate(spans(z0, z1, 6), 1):
            pieces.append(obj(f"Quinta {side} {n}", [renderer("Parete")], position=(x, WALL_HEIGHT / 2, z),
                              scale=(0.2, WALL_HEIGHT, depth)))
            pieces.append(obj(f"Quinta Alta {side} {n}", [renderer("Soffitto")],
                              position=(x, (WALL_HEIGHT + STUDIO_HEIGHT) / 2, z),
                              scale=(0.2, STUDIO_HEIGHT - WALL_HEIGHT, depth)))
    pieces.append(obj("Pedana", [renderer("Pedana")], position=(HOST[0], HOST[1] / 2, HOST[2]),
                      scale=(2.2, HOST[1], 1.6)))
    for n, (x, length) in enumerate(spans(-8.4, 8.4, 4), 1):
        pieces.append(obj(f"Americana {n}", [renderer("Struttura")], position=(x, TRUSS_Y, TRUSS_Z),
                          scale=(length, 0.25, 0.25)))
    for n, (x, length) in enumerate(spans(-8.4, 8.4, 4), 1):  # the grid higher up, unlit
        pieces.append(obj(f"Graticcio {n}", [renderer("Struttura")], position=(x, STUDIO_HEIGHT - 2.5, WALL - 2),
                          scale=(length, 0.2, 0.2)))
    return pieces


def spotlights():
    """Eight lamps under the truss, each aimed at its own spot of the stage
    (a lamp shines along its forward, +z)."""
    out = []
    for i in range(8):
        x = -7 + 2 * i
        p = (x, TRUSS_Y - 0.35, TRUSS_Z)
        target = (x * 0.55, 0, 0.9 if i % 2 else 2.4)
        out.append(obj(f"Faro Soffitto {i + 1}", [renderer("Faro"), {"type": "TvStudioLight"}], position=p,
                       rotation=look_at(p, target), scale=(0.35, 0.35, 0.5)))
    return out


def sign_letters():
    """The sign's letters across the wall above the monitors, local to "Logo"."""
    word = "SAPIENTZIA"
    step = 0.72
    x0 = -step * len(word) / 2
    letters = [obj(f"L{i + 1:02d}_{ch}_Colore", [renderer("Lettera"), {"type": "LogoLedLetter"}],
                   position=(round(x0 + step * i, 3), 0, 0), scale=(0.58, 0.85, 0.1)) for i, ch in enumerate(word)]
    letters.append(obj("L11_Esclamativo_Colore", [renderer("LetteraEsclamativo"), {"type": "LogoLedLetter"}],
                       position=(round(x0 + step * len(word), 3), 0, 0), scale=(0.24, 0.85, 0.1)))
    return letters


letters = sign_letters()
spots = spotlights()

monitors, cameras, canvases = [], [], []
for i, (x, text) in enumerate([(-5.4, "Benènnidos"), (0, "Sapientzia"), (5.4, "In direta")]):
    n = i + 1
    # Below the sign, on brackets half a metre out from the wall (so they are
    # nearer than the wall panels from every camera's height); each monitor's
    # camera 3 m in front of it.
    monitors.append(obj(f"Monitor {n}", [renderer("Struttura"), {"type": "RenderTexture", "width": 480, "height": 270}],
                        position=(x, MONITOR_Y, WALL - 0.5), scale=(2.6, 1.46, 0.1)))
    cameras.append(obj(f"Camera Monitor {n}", [{"type": "Camera", "targetTexture": f"{S}/Monitor/Monitor {n}"}],
                       position=(x, MONITOR_Y, WALL - 3.5)))
    backdrop = [obj("Sfondo", [rect((0, 0), (1, 1)), {"type": "Image", "color": [0.05, 0.08, 0.25, 1],
                                                      "raycastTarget": False}])]
    if n == 2:  # the middle monitor pans over a picture under its caption
        backdrop.append(obj("Fondale", [
            rect((0.5, 0.5), (0.5, 0.5), size=(480, 270)),
            {"type": "RawImage", "texture": "fondale", "raycastTarget": False},
            {"type": "KenBurnsEffect", "duration": 6, "loopMode": 2, "loopDelay": 0.5,
             "from": {"zoom": 1, "focus": [0.5, 0.5]}, "to": {"zoom": 1.6, "focus": [0.62, 0.55]}}]))
    canvases.append(obj(f"Canvas Monitor {n}", [
        {"type": "Canvas", "referenceResolution": [480, 270], "worldCamera": f"{S}/Monitor/Camera Monitor {n}"}],
        backdrop + [
        obj("Cornice", [rect((0, 0), (1, 1), size=(-24, -24))], [
            obj("Categoria", [rect((0.5, 0.5), (0.5, 0.5), size=(260, 70)), fit(label(text, 44, (1, 0.92, 0.3, 1), bold=True), 16)]),
        ]),
    ]))

rig = {"type": "TalvorinMonitorCanvasRig", "velocitaLabel": 60, "durataFadeCategoria": 1.5,
       "labesCategoriaDomanda": [f"{S}/Monitor/Canvas Monitor {n}/Cornice/Categoria" for n in (1, 2, 3)],
       "monitorCameras": [f"{S}/Monitor/Camera Monitor {n}" for n in (1, 2, 3)],
       "monitorCanvases": [f"{S}/Monitor/Canvas Monitor {n}" for n in (1, 2, 3)],
       "monitorTextures": [f"{S}/Monitor/Monitor {n}" for n in (1, 2, 3)]}

podiums = []
for n, ((x, _, z), name) in enumerate(zip(CONTESTANTS, ["Bonaria", "Efis"]), 1):
    w, h, d = PODIUM["size"]
    # In front of its contestant; the name and the score on the front face
    # (the children's places are in the podium's unit box).
    podiums.append(obj(f"Podio {n}", [renderer("Podio")], [
        obj("Nome", [rect((0.5, 0.5), (0.5, 0.5), size=(180, 40)), fit(label(name, 18, bold=True), 8)],
            position=(0, 0.22, -0.51)),
        obj("Punteggio", [label("0", 30, (1, 0.85, 0.2, 1), bold=True)], position=(0, -0.2, -0.51)),
    ], position=(x, h / 2, PODIUM["z"]), scale=(w, h, d)))

# On stands at the back corners, flanking the wall.
strobe_lights = [obj(f"Luce Strobo {n + 1}", [{"type": "Light", "intensity": 0, "color": [1, 1, 1, 1]}],
                     position=(x, y, WALL - 1.2)) for n, (x, y) in enumerate([(-7.6, 4.0), (-7.6, 1.4), (7.6, 4.0),
                                                                               (7.6, 1.4)])]

props = [
    # Pinwheels on the wall beside the outer monitors, a buoy at the front
    # corner of the stage, a cart creeping along the foot of the wall.
    obj("Girandola", [renderer("Faro"), {"type": "Generic_SimpleRotate", "rotZ": True, "rotZSpeed": 90}],
        position=(-7.4, MONITOR_Y, WALL - 0.4), scale=(1.1, 0.18, 0.1)),
    obj("Girandola 2", [renderer("Faro"), {"type": "Generic_SimpleRotate", "rotZ": True, "rotZSpeed": -60}],
        position=(7.4, MONITOR_Y, WALL - 0.4), scale=(1.1, 0.18, 0.1)),
    obj("Boa", [renderer("Struttura"), {"type": "Generic_WaterBob", "bobbingHeight": 0.25, "bobbingSpeed": 2,
                                         "rotationAmount": 12}], position=(-4.8, 0.35, -2.6), scale=(1.0, 0.45, 0.45)),
    obj("Carrello", [renderer("Struttura"), {"type": "Generic_SimpleTranslate", "moveX": True, "moveXSpeed": 0.05}],
        position=(-2.5, 0.15, WALL - 0.9), scale=(0.5, 0.3, 0.3)),
]


# The actors' places (where each stands; the episode turns them to face the
# audience).
anchors = [obj("Conduttore", position=HOST), obj("Concorrente 1", position=CONTESTANTS[0]),
           obj("Concorrente 2", position=CONTESTANTS[1]), obj("Ballerino 1", position=DANCERS[0]),
           obj("Ballerino 2", position=DANCERS[1])]

studio = obj(S, [{
    "type": "TvStudioController",
    # The lights stored, so they keep their authored colour: discovery at the
    # root's enable would run before the lights are enabled and read white.
    "faretti": {"runningStep": 0.25, "oneByOneStep": 0.25, "oneByOneLoop": 2, "defaultColor": [1, 0.94, 0, 1],
                "lights": [f"{S}/Faretti/{o['name']}" for o in spots]},
    "conduttoreAnchor": f"{S}/Ancore/Conduttore",
    "concorrente1AnchorAnchor": f"{S}/Ancore/Concorrente 1",
    "concorrente2AnchorAnchor": f"{S}/Ancore/Concorrente 2",
    "balleriniAnchorAnchor": [f"{S}/Ancore/Ballerino 1", f"{S}/Ancore/Ballerino 2"],
    "concorrenteUnoPodioLabel": f"{S}/Podio 1/Nome",
    "concorrenteUnoPodioPunteggioLabel": f"{S}/Podio 1/Punteggio",
    "concorrenteDuePodioLabel": f"{S}/Podio 2/Nome",
    "concorrenteDuePodioPunteggioLabel": f"{S}/Podio 2/Punteggio",
}], [
    obj("Scenografia", children=set_pieces()),
    obj("Faretti", children=spots),
    obj("Logo", [{"type": "LogoLedController", "oneByOneLoop": 2, "oneByOneStep": 0.2, "exclamationBlinks": 0,
                  "letters": [f"{S}/Logo/{o['name']}" for o in letters]}],
        letters, position=(0, SIGN_Y, WALL - 0.3)),
    obj("Monitor", [rig], monitors + cameras + canvases),
    obj("Ancore", children=anchors),
    *podiums,
    obj("Strobo", [{"type": "LuciStrobo", "luci": [f"{S}/Strobo/Luce Strobo {n}" for n in (1, 2, 3, 4)],
                    "lampiAlSecondo": 3, "sfasate": True, "intensita": 6, "modalitaColore": 2}], strobe_lights),
    obj("Attrezzi", children=props),
])

pictures = obj("Schermo", [{"type": "Canvas", "sortingOrder": 5}], [
    obj("Nastro", [rect((0, 1), (1, 1), size=(0, 36), pivot=(0.5, 1)),
                   {"type": "RawImage", "texture": "motivo", "uvRect": [0, 0, 10, 1], "raycastTarget": False},
                   {"type": "RawImageScroller", "speed": [0.15, 0], "tiling": [10, 1]}]),
])

regia = obj("Regia", [
    {"type": "LogoRegiaController"},
    {"type": "StartEvent", "onStart": [
        call(S, "TvStudioController", "FarettiPlayRunningLight"),
        call(S, "TvStudioController", "FarettiPlayColorCycle"),
        call("Regia", "LogoRegiaController", "PlayOneByOne"),
        call("Regia", "LogoRegiaController", "PlayExclamationBlink"),
        call("Regia", "LogoRegiaController", "MonitorCategoriaStoria"),
    ]},
])

# Flat colours of the set pieces (the lamps' and the letters' materials glow
# and are authored apart).
MATERIALS = {"Pavimento": [0.16, 0.13, 0.22, 1], "Parete": [0.09, 0.07, 0.17, 1], "Soffitto": [0.05, 0.04, 0.09, 1], "Pedana": [0.55, 0.45, 0.2, 1],
             "Podio": [0.12, 0.2, 0.55, 1]}


def main():
    scene = {"objects": [studio, pictures, regia]}
    (ROOT / "content/scenes/Studio.json").write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    for name, color in MATERIALS.items():
        (ROOT / "content/materials" / (name + ".json")).write_text(json.dumps({"colors": {"_Color": color}}) + "\n")
    images = ROOT / "content/images"
    images.mkdir(exist_ok=True)
    png(images / "fondale.png", 640, 360, fondale)
    png(images / "motivo.png", 128, 64, motivo)


if __name__ == "__main__":
    main()
