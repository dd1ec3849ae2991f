#!/usr/bin/env python3
"""Writes the studio set's content: content/scenes/Studio.json and the two
pictures it shows (content/images/fondale.png, content/images/motivo.png).

World units: x right, y up; the front view spans about x -8..8, y -4.5..4.5.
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


def label(text, size, color=(1, 1, 1, 1), alignment=4, bold=False):
    return {"type": "Label", "text": text, "fontSize": size, "color": list(color), "alignment": alignment,
            "bold": bold, "raycastTarget": False}


def renderer(material):
    return {"type": "Renderer", "sharedMaterial": material}


def call(target, type_, op, arg=None):
    c = {"target": target, "type": type_, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


S = "Studio"
spots = [obj(f"Faro Soffitto {i + 1}", [renderer("Faro")], position=(-7 + 2 * i, 3.9, 0)) for i in range(8)]

word = "SAPIENTZIA"
letters = [obj(f"L{i + 1:02d}_{ch}_Colore", [renderer("Lettera")], position=(-3.25 + 0.65 * i, 2.5, 0),
               scale=(0.5, 0.7, 0.1)) for i, ch in enumerate(word)]
letters.append(obj("L11_Esclamativo_Colore", [renderer("LetteraEsclamativo")], position=(-3.25 + 0.65 * len(word), 2.5, 0),
                   scale=(0.22, 0.7, 0.1)))

monitors, cameras, canvases = [], [], []
for i, (x, text) in enumerate([(-5.2, "Benènnidos"), (0, "Sapientzia"), (5.2, "In direta")]):
    n = i + 1
    monitors.append(obj(f"Monitor {n}", [renderer("Struttura"), {"type": "RenderTexture", "width": 480, "height": 270}],
                        position=(x, 0.55, 0), scale=(2.6, 1.46, 0.1)))
    cameras.append(obj(f"Camera Monitor {n}", [{"type": "Camera", "targetTexture": f"{S}/Monitor/Monitor {n}"}],
                       position=(x, 0.55, -3)))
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
            obj("Categoria", [rect((0.5, 0.5), (0.5, 0.5), size=(260, 70)), label(text, 44, (1, 0.92, 0.3, 1), bold=True)]),
        ]),
    ]))

rig = {"type": "TalvorinMonitorCanvasRig", "velocitaLabel": 60, "durataFadeCategoria": 1.5,
       "labesCategoriaDomanda": [f"{S}/Monitor/Canvas Monitor {n}/Cornice/Categoria" for n in (1, 2, 3)],
       "monitorCameras": [f"{S}/Monitor/Camera Monitor {n}" for n in (1, 2, 3)],
       "monitorCanvases": [f"{S}/Monitor/Canvas Monitor {n}" for n in (1, 2, 3)],
       "monitorTextures": [f"{S}/Monitor/Monitor {n}" for n in (1, 2, 3)]}

podiums = []
for n, (x, name) in enumerate([(-3.6, "Bonaria"), (3.6, "Efis")], 1):
    podiums.append(obj(f"Podio {n}", [renderer("Struttura")], [
        obj("Nome", [label(name, 30, bold=True)], position=(0, 0.35, 0)),
        obj("Punteggio", [label("0", 40, (1, 0.85, 0.2, 1), bold=True)], position=(0, -0.35, 0)),
    ], position=(x, -2.7, 0), scale=(1.9, 1.3, 1)))

strobe_lights = [obj(f"Luce Strobo {n + 1}", [{"type": "Light", "intensity": 0, "color": [1, 1, 1, 1]}],
                     position=(x, y, 0)) for n, (x, y) in enumerate([(-7.4, 1.6), (-7.4, -0.6), (7.4, 1.6), (7.4, -0.6)])]

props = [
    obj("Girandola", [renderer("Faro"), {"type": "Generic_SimpleRotate", "rotZ": True, "rotZSpeed": 90}],
        position=(-6.3, -3.3, 0), scale=(0.9, 0.18, 0.1)),
    obj("Girandola 2", [renderer("Faro"), {"type": "Generic_SimpleRotate", "rotZ": True, "rotZSpeed": -60}],
        position=(6.3, -3.3, 0), scale=(0.9, 0.18, 0.1)),
    obj("Boa", [renderer("Struttura"), {"type": "Generic_WaterBob", "bobbingHeight": 0.25, "bobbingSpeed": 2,
                                         "rotationAmount": 12}], position=(0, -3.4, 0), scale=(1.2, 0.5, 0.5)),
    obj("Carrello", [renderer("Struttura"), {"type": "Generic_SimpleTranslate", "moveX": True, "moveXSpeed": 0.05}],
        position=(1.8, -3.6, 0), scale=(0.5, 0.3, 0.3)),
]

studio = obj(S, [{
    "type": "TvStudioController",
    "faretti": {"runningStep": 0.25, "oneByOneStep": 0.25, "oneByOneLoop": 2},
    "conduttoreAnchor": f"{S}/Ancore/Conduttore",
    "concorrente1AnchorAnchor": f"{S}/Ancore/Concorrente 1",
    "concorrente2AnchorAnchor": f"{S}/Ancore/Concorrente 2",
    "balleriniAnchorAnchor": [f"{S}/Ancore/Ballerino 1", f"{S}/Ancore/Ballerino 2"],
    "concorrenteUnoPodioLabel": f"{S}/Podio 1/Nome",
    "concorrenteUnoPodioPunteggioLabel": f"{S}/Podio 1/Punteggio",
    "concorrenteDuePodioLabel": f"{S}/Podio 2/Nome",
    "concorrenteDuePodioPunteggioLabel": f"{S}/Podio 2/Punteggio",
}], [
    obj("Faretti", children=spots),
    obj("Logo", [{"type": "LogoLedController", "oneByOneLoop": 2, "oneByOneStep": 0.2, "exclamationBlinks": 0}],
        letters, position=(0, 0, 0)),
    obj("Monitor", [rig], monitors + cameras + canvases),
    obj("Ancore", children=[obj("Conduttore", position=(0, -2.2, 0)), obj("Concorrente 1", position=(-3.6, -2.2, 0)),
                            obj("Concorrente 2", position=(3.6, -2.2, 0)), obj("Ballerino 1", position=(-5.6, -2.2, 0)),
                            obj("Ballerino 2", position=(5.6, -2.2, 0))]),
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

scene = {"objects": [studio, pictures, regia]}
(ROOT / "content/scenes/Studio.json").write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
images = ROOT / "content/images"
images.mkdir(exist_ok=True)
png(images / "fondale.png", 640, 360, fondale)
png(images / "motivo.png", 128, 64, motivo)
