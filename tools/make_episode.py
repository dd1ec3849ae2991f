#!/usr/bin/env python3
"""Write the TV-episode scene "episodio_1" and its timeline from the scenes
they are made of, so the episode stays in step with them:

  content/scenes/Studio.json      the studio set (lights, sign, monitors, ...)
  content/scenes/Personaggi.json  the host, the two contestants, the dancers
  content/scenes/Puntata.json     the three quiz games and their gong

The demo starters of those scenes (their StartEvent objects) are left out:
in the episode the timeline drives everything. Roots that two scenes share a
name with are renamed, and every path that names them follows. Added here:
the two-contestant scoreboard, the EpisodioController, the director "Regia"
with its TimelinePlayer and the timeline "episodio_1_timeline", and the
edit-time episode tools "Strumenti" with the actors' start markers. The quiz
games keep their objects but are laid out again as TV graphics for the frame
(tv_games), and they and the scoreboard are hidden at rest, as the episode
shows them one at a time.

The timeline replays a short recorded episode of "puntata_1": the voice lines
made by tools/make_voices.py, every EpisodioController step of the three quiz
games, light, sign and monitor commands, the dancers' clapping at the jingles
with camera cuts, emotions and blinks.

Usage: python3 tools/make_episode.py [content_dir]
"""

import copy
import json
import os
import sys
import wave

from make_studio import look_at

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")

# The cameras the timeline cuts between (paths in the episode), and the
# dancers' director, whose cameras are on air while it is.
WIDE_CAMERA = "Camere/Camera (Totale)"
CONTESTANTS_CAMERA = "Camere/Camera (Concorrenti)"
SPEAKER_CAMERAS = {"Presentatore": "Camere/Camera (Conduttore)", "Concorrente1": "Camere/Camera (Concorrente 1)",
                   "Concorrente2": "Camere/Camera (Concorrente 2)"}
DANCERS_DIRECTOR = "Regia Ballerini"


def load(name):
    with open(os.path.join(ROOT, "scenes", name + ".json"), encoding="utf-8") as f:
        return json.load(f)["objects"]


def retarget(node, old, new):
    """Every text in `node` that is the path `old` or starts with `old/`."""
    if isinstance(node, dict):
        return {k: retarget(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [retarget(v, old, new) for v in node]
    if isinstance(node, str) and (node == old or node.startswith(old + "/")):
        return new + node[len(old):]
    return node


def rename_root(objects, old, new):
    objects = [retarget(o, old, new) for o in objects]
    for o in objects:
        if o["name"] == old:
            o["name"] = new
    return objects


def without_starters(objects):
    """Drops StartEvent components and objects left with nothing."""
    out = []
    for o in objects:
        comps = [c for c in o.get("components", []) if c["type"] != "StartEvent"]
        if not comps and not o.get("children"):
            continue
        o = dict(o)
        o["components"] = comps
        out.append(o)
    return out


def component(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def node(name, components=(), children=(), active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def rect(amin, amax, size=(0, 0), pos=(0, 0)):
    return component("RectTransform", anchorMin=list(amin), anchorMax=list(amax), pivot=[0.5, 0.5],
                     anchoredPosition=list(pos), sizeDelta=list(size))


def label(name, text, size, amin, amax, color=(1, 1, 1, 1), bold=False, up=True):
    if up:
        amin, amax = flipped(amin, amax)
    return node(name, [rect(amin, amax), component("Label", text=text, fontSize=size, color=list(color), alignment=4,
                                                    bold=bold, raycastTarget=False)])


def flipped(amin, amax):
    """Anchors written bottom-up, as UI anchors grow downwards."""
    return (amin[0], 1 - amax[1]), (amax[0], 1 - amin[1])


def rt(amin, amax, pivot, size, pos=(0, 0)):
    return component("RectTransform", anchorMin=list(amin), anchorMax=list(amax), pivot=list(pivot),
                     anchoredPosition=list(pos), sizeDelta=list(size))


def inset(left, top, right, bottom, amin=(0, 0), amax=(1, 1)):
    """The anchors' box less fixed margins (canvas units, y down)."""
    return rt(amin, amax, (0.5, 0.5), (-(left + right), -(top + bottom)), ((left - right) / 2, (top - bottom) / 2))


def band(height, bottom, margin):
    """A strip across the frame, `bottom` units above its lower edge."""
    return rt((0, 1), (1, 1), (0.5, 1), (-2 * margin, height), (0, -bottom))


def fitted(n, min_size, **fields):
    """The label of node `n` shrinks to fit its box, down to `min_size`."""
    for c in n["components"]:
        if c["type"] == "Label":
            c.update(bestFit=True, minFontSize=min_size, **fields)
    return n


def scoreboard():
    """Canvas/Tabellone: a full-frame card with the names, a row per quiz game
    and the totals (laid out bottom-up below, flipped for the UI's downward
    y). Names and scores shrink to fit their cells."""
    base = "Canvas/Tabellone"
    gold = (1.0, 0.85, 0.3, 1)
    rows, fields = [], {}
    for i, (key, title) in enumerate([("colpoSeccoRow", "Zuziz Ezuvu"), ("treIndiziRow", "Dav Arured"),
                                      ("lineaGiustaRow", "Dozod Ededez")]):
        y1 = 0.64 - 0.15 * i
        name = "Riga" + str(i + 1)
        rows.append(node(name, [rect(*flipped((0.03, y1 - 0.13), (0.97, y1)))], [
            node("Fondo", [rect((0, 0), (1, 1)), component("Image", color=[0.12, 0.16, 0.38, 0.9],
                                                             raycastTarget=False)]),
            fitted(label("Gioco", title, 30, (0.03, 0), (0.44, 1)), 14, alignment=3),
            fitted(label("Uno", "0", 36, (0.47, 0), (0.71, 1), gold, True), 14),
            fitted(label("Due", "0", 36, (0.74, 0), (0.98, 1), gold, True), 14)]))
        fields[key] = {"container": f"{base}/{name}", "valueConcorrente1": f"{base}/{name}/Uno",
                       "valueConcorrente2": f"{base}/{name}/Due"}
    children = [node("Sfondo", [rect((0, 0), (1, 1)), component("Image", color=[0.04, 0.05, 0.18, 0.94],
                                                                  raycastTarget=False)]),
                node("Fascia", [rect(*flipped((0, 0.84), (1, 1))), component("Image", color=[0.98, 0.8, 0.25, 1],
                                                                               raycastTarget=False)]),
                fitted(label("Titolo", "Punteggio", 44, (0.03, 0.85), (0.97, 0.99), (0.05, 0.06, 0.2, 1), True), 16),
                fitted(label("Nome1", "", 30, (0.5, 0.67), (0.74, 0.82), bold=True), 12),
                fitted(label("Nome2", "", 30, (0.77, 0.67), (1.0, 0.82), bold=True), 12)] + rows + [
                fitted(label("Totale", "Totale", 34, (0.06, 0.03), (0.47, 0.16), gold, True), 14, alignment=3),
                fitted(label("Totale1", "0", 44, (0.5, 0.03), (0.74, 0.16), gold, True), 14),
                fitted(label("Totale2", "0", 44, (0.77, 0.03), (1.0, 0.16), gold, True), 14)]
    board = component("PunteggioMultigiocatore", concorrente1Label=f"{base}/Nome1", Concorrente2Label=f"{base}/Nome2",
                      totaleConcorrente1=f"{base}/Totale1", totaleConcorrente2=f"{base}/Totale2", **fields)
    # Centred in the frame, as wide as it is less a margin, hidden at rest.
    return node("Tabellone", [rt((0, 0.5), (1, 0.5), (0.5, 0.5), (-80, 560)), component("CanvasGroup"), board],
                children, active=False)


# --- the quiz games as broadcast graphics ---------------------------------
# The games keep the objects and paths their controllers name; only their
# boxes change, into graphics stacked from the bottom of the TV frame: each a
# strip across the frame (so portrait and landscape both fit) with its texts
# shrinking to fit. Sizes are canvas units of the 1280x720 reference.

STRIP = 36   # the scrolling strip along the bottom of the frame (Schermo/Nastro)
MARGIN = 14  # between the graphics and the frame's edges
GAP = 8      # between stacked graphics
PANEL = [0.02, 0.03, 0.12, 0.9]  # the backing of a band of text


def below(n, path):
    for name in path.split("/"):
        n = next(c for c in n.get("children", []) if c["name"] == name)
    return n


def place(n, path, box):
    """Gives the object at `path` below `n` the RectTransform `box`."""
    o = below(n, path) if path else n
    o["components"] = [box if c["type"] == "RectTransform" else c for c in o["components"]]
    return o


def fit(n, path, min_size, **fields):
    return fitted(below(n, path), min_size, **fields)


def backing(name, box, color=PANEL):
    return node(name, [box, component("Image", color=list(color), raycastTarget=False)])


def on_page(game, *extra):
    """The game's page "Game": the extra backings first, under the texts."""
    page = below(game, "Game")
    page["children"] = list(extra) + page["children"]
    return page


def heading_row(page, bottom, has_heading):
    """The game's name at the left and its timer at the right, one row."""
    height = 48
    place(page, "TimerBox", rt((1, 1), (1, 1), (1, 1), (170, height), (-MARGIN, -bottom)))
    fit(page, "TimerBox/Timer", 16, fontSize=38)
    if has_heading:
        place(page, "Heading", rt((0, 1), (0, 1), (0, 1), (380, height), (MARGIN, -bottom)))
        fit(page, "Heading", 16, fontSize=34, bold=True, alignment=4)
    return bottom + height


def tv_zuziz(game):
    """Zuziz Ezuvu: four answer boxes two by two, the question band above
    them, the timer above the band's right end."""
    answers_h, question_h = 2 * 60 + 10, 104
    question_at = MARGIN + answers_h + GAP
    page = on_page(game, backing("Fascia", band(question_h, question_at, MARGIN)))
    place(page, "Answers", band(answers_h, MARGIN, MARGIN))
    cells = [((0, 0), (0.5, 0.5)), ((0.5, 0), (1, 0.5)), ((0, 0.5), (0.5, 1)), ((0.5, 0.5), (1, 1))]
    for i, (amin, amax) in enumerate(cells):
        a = "Answers/Answer%d" % i
        left, right = (0, 5) if amin[0] == 0 else (5, 0)
        top, bottom = (0, 5) if amin[1] == 0 else (5, 0)
        place(page, a, inset(left, top, right, bottom, amin, amax))
        place(page, a + "/Badge", rt((0, 0.5), (0, 0.5), (0.5, 0.5), (42, 42), (30, 0)))
        fit(page, a + "/Badge/Letter", 12, fontSize=28)
        place(page, a + "/Text", inset(62, 6, 14, 6))
        fit(page, a + "/Text", 14)
    place(page, "Question", band(question_h - 12, question_at + 6, MARGIN + 16))
    fit(page, "Question", 16, fontSize=34)
    heading_row(page, question_at + question_h + GAP, False)


def tv_dav(game):
    """Dav Arured: the typed answer and its button at the bottom, the three
    clue boxes above, the game's name and the timer on top."""
    answer_h, clue_h = 60, 60
    clues_at = MARGIN + answer_h + GAP
    clues_h = 3 * clue_h + 2 * GAP
    top = clues_at + clues_h + GAP
    page = on_page(game, backing("Targa", rt((0, 1), (0, 1), (0, 1), (380, 48), (MARGIN, -top))))
    place(page, "Answer", rt((0, 1), (0.7, 1), (0.5, 1), (-(MARGIN + 4), answer_h), ((MARGIN - 4) / 2, -MARGIN)))
    for field in ("Text", "Placeholder"):
        place(page, "Answer/" + field, inset(16, 6, 16, 6))
        fit(page, "Answer/" + field, 14, fontSize=32, wrap=False)
    place(page, "Confirm", rt((0.7, 1), (1, 1), (0.5, 1), (-(MARGIN + 4), answer_h), ((4 - MARGIN) / 2, -MARGIN)))
    fit(page, "Confirm/Label", 14, fontSize=34)
    place(page, "Clues", band(clues_h, clues_at, MARGIN))
    for i in range(3):
        c = "Clues/Clue%d" % (i + 1)
        a, b = i / 3, (i + 1) / 3
        place(page, c, inset(0, 0 if i == 0 else GAP * 2 / 3, 0, 0 if i == 2 else GAP * 2 / 3, (0, a), (1, b)))
        place(page, c + "/Body", inset(3, 3, 3, 3))
        place(page, c + "/Text", inset(14, 4, 14, 4))
        fit(page, c + "/Text", 14, fontSize=28)
    heading_row(page, top, True)


def tv_dozod(game):
    """Dozod Ededez: "Conferma" at the bottom, the four rows with their arrows
    above it, the prompt band above them, the game's name and the timer on
    top."""
    confirm_h, row_h = 52, 50
    rows_at = MARGIN + confirm_h + GAP
    rows_h = 4 * row_h + 3 * 6
    prompt_at = rows_at + rows_h + GAP
    prompt_h = 60
    top = prompt_at + prompt_h + GAP
    page = on_page(game, backing("Fascia", band(prompt_h, prompt_at, MARGIN)),
                   backing("Targa", rt((0, 1), (0, 1), (0, 1), (380, 48), (MARGIN, -top))))
    place(page, "Confirm", rt((0.5, 1), (0.5, 1), (0.5, 1), (280, confirm_h), (0, -MARGIN)))
    fit(page, "Confirm/Label", 14, fontSize=34)
    place(page, "Rows", band(rows_h, rows_at, MARGIN))
    for i in range(4):
        r = "Rows/Row%d" % i
        a, b = i / 4, (i + 1) / 4
        place(page, r, inset(0, 0 if i == 0 else 3, 0, 0 if i == 3 else 3, (0, a), (1, b)))
        place(page, r + "/Number", rt((0, 0), (0, 1), (0.5, 0.5), (48, 0), (28, 0)))
        fit(page, r + "/Number", 12, fontSize=30)
        place(page, r + "/Label", inset(60, 2, 2 * 44 + 3 * 8, 2))
        fit(page, r + "/Label", 14, fontSize=28)
        for arrow, x in (("Up", -82), ("Down", -30)):
            place(page, r + "/" + arrow, rt((1, 0.5), (1, 0.5), (0.5, 0.5), (44, 40), (x, 0)))
            fit(page, r + "/" + arrow + "/Label", 12, fontSize=28)
    place(page, "Prompt", band(prompt_h - 8, prompt_at + 4, MARGIN + 16))
    fit(page, "Prompt", 14, fontSize=30)
    heading_row(page, top, True)


def tv_games(games):
    """Each game's root covers the frame above the strip, hidden at rest;
    the controllers show one at a time."""
    for g in games:
        g["components"][0] = rt((0, 0), (1, 1), (0.5, 0.5), (0, -STRIP), (0, -STRIP / 2))
        g["active"] = False
        for c in g["components"]:
            if c["type"].endswith("Controller"):
                c["randomOrder"] = False  # a replay shows the items as they were recorded
    tv_zuziz(next(g for g in games if g["name"] == "ZuzizEzuvu"))
    tv_dav(next(g for g in games if g["name"] == "TreIndizi"))
    tv_dozod(next(g for g in games if g["name"] == "LineaGiusta"))


def sound_length(name):
    with wave.open(os.path.join(ROOT, "sounds", name + ".wav")) as w:
        return w.getnframes() / w.getframerate()


# --- the recorded episode, second by second --------------------------------

def signal(t, type_, op, arg=None):
    s = {"time": round(t, 3), "type": type_, "op": op}
    if arg is not None:
        s["arg"] = arg
    return s


def episode_timeline():
    regia, studio, logo, dancers, cameras, on_stage = [], [], [], [], [], []
    faces = {"Presentatore": [], "Concorrente1": [], "Concorrente2": []}
    voices = {"Presentatore": [], "Concorrente1": [], "Concorrente2": []}
    shots = []  # (time, camera): each camera is on air until the next cut

    def cut(t, camera):
        shots.append((round(max(t, 0), 3), camera))

    def say(t, who, line):
        clip = "voce_" + line
        length = sound_length(clip)
        # The speaker's camera, a moment before the first word.
        cut(t - 0.3, SPEAKER_CAMERAS[who])
        voices[who].append({"start": round(t, 3), "end": round(t + length, 3), "asset": clip})
        return t + length

    def jingle(t, length=4.0, filmed_from=None):
        # On stage a moment before they clap, off again after; filmed by
        # their own cameras, which their director cuts between while on air
        # (enabling it puts one on air).
        on_stage.append({"start": round(max(t - 0.25, 0), 3), "end": round(t + length + 0.5, 3)})
        on_air = t - 0.25 if filmed_from is None else filmed_from
        cut(on_air, DANCERS_DIRECTOR)
        dancers.append(signal(t, "BalleriniController", "StartClap"))
        if t + length / 2 > on_air + 0.5:  # not on top of the cut that put them on air
            cameras.append(signal(t + length / 2, "BalleriniCameraController", "Cambia"))
        dancers.append(signal(t + length, "BalleriniController", "StopClap"))
        studio.append(signal(t, "TvStudioController", "FarettiPlayColorCycle"))
        logo.append(signal(t, "LogoRegiaController", "PlayRunningLight"))

    E = "EpisodioController"

    def quiz_game(t, answerers, lead_in, on_correct):
        """One question per answerer: `lead_in(t)` stages it and gives the
        seconds until the answer is spoken; the answer is revealed, then
        `on_correct(t, who)`, the next question; at the end the scores under a
        jingle and the step to the next game. Returns the time after it."""
        for i, who in enumerate(answerers):
            cut(t, CONTESTANTS_CAMERA)  # the question, and both of them
            t = say(t + lead_in(t), who, "ep_risposta_" + who.lower()) + 0.5
            regia.append(signal(t, E, "ShowCorrectAnswer"))
            on_correct(t, who)
            t += 2.5
            if i < len(answerers) - 1:
                regia.append(signal(t, E, "NextQuestion"))
        regia.append(signal(t, E, "ShowPunteggio"))
        jingle(t + 0.5, 3.0)
        cut(t + 4, WIDE_CAMERA)  # the dancers have left
        t += 5
        regia.append(signal(t, E, "UpdateCurrentGameIndex"))
        return t

    # Opening: the whole studio as the lights come up, the sign, the dancers,
    # the host's welcome.
    cut(0, WIDE_CAMERA)
    studio.append(signal(0, "TvStudioController", "FarettiFadeInAll"))
    logo.append(signal(0, "LogoRegiaController", "FadeInAll"))
    logo.append(signal(0.5, "LogoRegiaController", "PlayExclamationBlink"))
    jingle(0.5, filmed_from=2.5)
    faces["Presentatore"].append(signal(1, "CharacterEmotions", "SetEmotion", "Felicita"))
    t = say(5, "Presentatore", "ep_benvenuto") + 0.5
    faces["Concorrente1"].append(signal(t - 1, "CharacterAutoBlink", "BlinkNow"))

    # Zuziz Ezuvu: three questions, each answered and revealed.
    logo.append(signal(t, "LogoRegiaController", "MonitorCategoriaStoria"))
    t = say(t, "Presentatore", "ep_zuziz") + 0.5
    regia.append(signal(t, E, "StartColpoSecco"))

    def cheer(t, who):
        faces[who].append(signal(t, "CharacterEmotions", "SetEmotion", "Felicita"))
        studio.append(signal(t, "TvStudioController", "FarettiFlickerAll"))

    t = quiz_game(t, ["Concorrente1", "Concorrente2", "Concorrente1"], lambda t: 2.5, cheer)

    # Dav Arured: the clues come one by one, then the answer.
    logo.append(signal(t, "LogoRegiaController", "MonitorCategoriaGeografia"))
    t = say(t + 0.5, "Presentatore", "ep_dav") + 0.5
    regia.append(signal(t, E, "StartQuizGame", 1))

    def two_clues(t):
        regia.append(signal(t + 3, E, "ShowNextClue"))
        regia.append(signal(t + 6, E, "ShowNextClue"))
        faces["Concorrente2"].append(signal(t + 6, "CharacterAutoBlink", "BlinkNow"))
        return 7

    t = quiz_game(t, ["Concorrente2", "Concorrente1"], two_clues, lambda t, who: None)

    # Dozod Ededez: one ordering, revealed.
    logo.append(signal(t, "LogoRegiaController", "MonitorCategoriaScientzia"))
    t = say(t + 0.5, "Presentatore", "ep_dozod") + 0.5
    regia.append(signal(t, E, "StartLineaGiusta"))
    cut(t, WIDE_CAMERA)
    t = say(t + 4, "Concorrente1", "ep_ordine") + 1
    regia.append(signal(t, E, "ShowCorrectAnswer"))
    faces["Concorrente1"].append(signal(t, "CharacterEmotions", "SetEmotion", "Sorpresa"))
    t += 3
    regia.append(signal(t, E, "ShowPunteggio"))
    cut(t, CONTESTANTS_CAMERA)
    faces["Presentatore"].append(signal(t, "CharacterEmotions", "SetEmotion", "Felicita"))

    # Closing: the farewell under the jingle, lights down.
    t = say(t + 1, "Presentatore", "ep_saluti") + 0.5
    jingle(t, 4.0)
    cut(t + 4, WIDE_CAMERA)  # the studio again as the lights go down
    studio.append(signal(t + 4, "TvStudioController", "FarettiFadeOutAll"))
    logo.append(signal(t + 4, "LogoRegiaController", "FadeOutAll"))
    duration = round(t + 5, 3)

    def track(name, kind, key, items):
        items = sorted(items, key=lambda s: s["time" if kind == "signal" else "start"])
        return {"name": name, "kind": kind, key: items}

    tracks = [track("Regia", "signal", "signals", regia), track("Studio", "signal", "signals", studio),
              track("Regia Studio", "signal", "signals", logo), track("Ballerini", "signal", "signals", dancers),
              track("Regia Ballerini", "signal", "signals", cameras)]
    for who in faces:
        tracks.append(track(who, "signal", "signals", faces[who]))
        tracks.append(track("Voce " + who, "audio", "clips", voices[who]))
    tracks.append({"name": "Palco Ballerini", "kind": "activation", "clips": on_stage})
    shot_tracks, shot_bindings = camera_tracks(shots, duration)
    tracks += shot_tracks
    # The first spotlight breathes with the opening, an animated field.
    tracks.append({"name": "Faro Soffitto 1", "kind": "animation", "clips": [
        {"start": 0, "end": 4, "curves": [{"type": "TvStudioLight", "field": "intensity",
                                           "keys": [[0, 0], [2, 1.5], [4, 1]]}]}]})
    bindings = [{"track": "Regia", "target": "Regia"}, {"track": "Studio", "target": "Studio"},
                {"track": "Regia Studio", "target": "Regia Studio"}, {"track": "Ballerini", "target": "Ballerini"},
                {"track": "Regia Ballerini", "target": "Regia Ballerini"},
                {"track": "Palco Ballerini", "target": "Ballerini"},
                {"track": "Faro Soffitto 1", "target": "Studio/Faretti/Faro Soffitto 1"}]
    for who in faces:
        bindings.append({"track": who, "target": who})
        bindings.append({"track": "Voce " + who, "target": who + "/Voce"})
    bindings += shot_bindings
    return {"duration": duration, "tracks": tracks}, bindings


def camera_tracks(shots, duration):
    """An activation track per camera (and one for the dancers' director)
    from the cuts: each is on air from its cut to the next, the last to the
    end, so exactly one is live at a time."""
    shots = sorted(shots, key=lambda s: s[0])  # stable: of two cuts at one time the later stands
    clips = {}
    ends = [t for t, _ in shots[1:]] + [duration + 1]
    for (start, camera), end in zip(shots, ends):
        if end <= start:
            continue  # cut again at once
        runs = clips.setdefault(camera, [])
        if runs and runs[-1]["end"] == start:
            runs[-1]["end"] = round(end, 3)
        else:
            runs.append({"start": start, "end": round(end, 3)})
    tracks, bindings = [], []
    for camera in [WIDE_CAMERA, CONTESTANTS_CAMERA, *SPEAKER_CAMERAS.values(), DANCERS_DIRECTOR]:
        name = "In onda " + camera.split("/")[-1]
        tracks.append({"name": name, "kind": "activation", "clips": clips.get(camera, [])})
        bindings.append({"track": name, "target": camera})
    return tracks, bindings


def cut_list(timeline):
    """The cuts as (timeline time, camera), in order: for the notes and tests."""
    cuts = [(c["start"], t["name"][len("In onda "):]) for t in timeline["tracks"]
            if t["name"].startswith("In onda ") for c in t["clips"]]
    return sorted(cuts)


# --- the cast on the set, and the cameras ------------------------------------

def find(objects, name):
    return next(o for o in objects if o["name"] == name)


# A rig's front is its +z (its eyes sit there), so each actor turns to the
# audience, the contestants and the dancers a little towards the centre.
FACING = {"Conduttore": 180, "Concorrente 1": 165, "Concorrente 2": 195, "Ballerino 1": 165, "Ballerino 2": 195}


def placed(o, anchors, anchor, offset=(0, 0, 0)):
    o["position"] = [round(a + d, 3) for a, d in zip(anchors[anchor]["position"], offset)]
    o["rotation"] = [0, FACING[anchor], 0]


def stage_cast(people, studio):
    """Each actor where the studio's anchor for it stands (the host centre
    stage, the contestants behind their podiums), the dancers in a pair at
    each side, their director off until the timeline puts it on air."""
    ancore = {c["name"]: c for c in find(find(studio, "Studio")["children"], "Ancore")["children"]}
    for who, anchor in (("Presentatore", "Conduttore"), ("Concorrente1", "Concorrente 1"),
                        ("Concorrente2", "Concorrente 2")):
        placed(find(people, who), ancore, anchor)
        dress(find(people, who), who)
    group = find(people, "Ballerini")
    group["position"] = [0, 0, 0]
    dress(group, "Ballerina")
    pairs = ["Ballerino 1", "Ballerino 1", "Ballerino 2", "Ballerino 2"]
    for dancer, anchor, offset in zip(group["children"], pairs, [(-0.6, 0, 0.3), (0.6, 0, -0.3)] * 2):
        placed(dancer, ancore, anchor, offset)
    find(people, DANCERS_DIRECTOR)["active"] = False
    cameras = find(people, "Camere")
    cameras["children"] = episode_cameras(ancore, head_height(find(people, "Presentatore")))
    # The main camera (no target texture) stands where the wide shot does: it
    # films the set when no virtual camera is on air, in edit mode too.
    wide = cameras["children"][0]
    cameras["children"].insert(0, {"name": "Camera Principale", "position": wide["position"],
                                   "rotation": wide["rotation"], "components": [{"type": "Camera"}]})


# Each actor's look, as the material of its mesh: the clothes' colour
# ("_Color"), skin, hair, an accent (tie, trim) and a shirt, with the hair
# style, the cut of the clothes and the extras as keywords. The host in a
# suit apart from the contestants; the dancers alike.
LOOKS = {
    "Presentatore": ({"_Color": [0.1, 0.12, 0.3, 1], "_SkinColor": [0.93, 0.78, 0.64, 1],
                      "_HairColor": [0.2, 0.14, 0.1, 1], "_AccentColor": [0.8, 0.1, 0.15, 1],
                      "_ShirtColor": [0.97, 0.97, 0.95, 1]}, ["HAIR_SHORT", "OUTFIT_SUIT"]),
    "Concorrente1": ({"_Color": [0.1, 0.55, 0.55, 1], "_SkinColor": [0.96, 0.82, 0.7, 1],
                      "_HairColor": [0.55, 0.22, 0.1, 1], "_AccentColor": [0.95, 0.85, 0.4, 1]},
                     ["HAIR_LONG", "OUTFIT_BLOUSE", "EARRINGS"]),
    "Concorrente2": ({"_Color": [0.85, 0.6, 0.15, 1], "_SkinColor": [0.8, 0.62, 0.48, 1],
                      "_HairColor": [0.12, 0.1, 0.1, 1]}, ["HAIR_CURLY", "OUTFIT_SWEATER", "BEARD", "GLASSES"]),
    "Ballerina": ({"_Color": [0.8, 0.2, 0.55, 1], "_SkinColor": [0.95, 0.8, 0.68, 1],
                   "_HairColor": [0.88, 0.74, 0.42, 1], "_AccentColor": [1.0, 0.85, 0.3, 1]},
                  ["HAIR_BUN", "OUTFIT_DRESS"]),
}


def look_material(who):
    return "Aspetto_" + who


def write_looks():
    for who, (colors, keywords) in LOOKS.items():
        with open(os.path.join(ROOT, "materials", look_material(who) + ".json"), "w", encoding="utf-8") as f:
            json.dump({"colors": colors, "keywords": keywords}, f)
            f.write("\n")


def dress(actor, who):
    """Every mesh of the actor wears its look."""
    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "SkinnedMesh":
                c["sharedMaterial"] = look_material(who)
        for child in o.get("children", []):
            walk(child)
    walk(actor)


def head_height(actor):
    skeleton = next(c for c in actor["children"] if c["name"] == "Scheletro")
    return next(c for c in skeleton["children"] if c["name"] == "Testa")["position"][1]


def episode_cameras(ancore, head):
    """The virtual cameras: the whole set, the host's close-up, each
    contestant behind the podium, both contestants, and the dancers' three.
    Only the wide shot is live when the scene loads."""
    def at(anchor, up=0.0):
        p = ancore[anchor]["position"]
        return (p[0], p[1] + up, p[2])

    def camera(name, position, target, fov, active=False):
        o = {"name": name, "position": [round(v, 3) for v in position], "rotation": look_at(position, target),
             "components": [{"type": "VirtualCamera", "priority": 10, "fieldOfView": fov}]}
        if not active:
            o["active"] = False
        return o

    host = at("Conduttore", head)
    one, two = at("Concorrente 1"), at("Concorrente 2")
    left, right = at("Ballerino 1"), at("Ballerino 2")
    return [
        camera("Camera (Totale)", (0, 4.4, -11.5), (0, 2.0, 2.5), 42, active=True),
        camera("Camera (Conduttore)", (host[0] + 0.3, host[1] + 0.05, host[2] - 1.7),
               (host[0], host[1] - 0.08, host[2]), 28),
        camera("Camera (Concorrente 1)", (one[0] + 1.3, 1.7, one[2] - 3.4), (one[0], 1.05, one[2]), 32),
        camera("Camera (Concorrente 2)", (two[0] - 1.3, 1.7, two[2] - 3.4), (two[0], 1.05, two[2]), 32),
        camera("Camera (Concorrenti)", (0, 2.6, -7.5), (0, 1.15, 0.6), 40),
        # From beside the side walls, looking in past the pair: the podiums stay out of frame.
        camera("Ballerini1", (left[0] - 1.8, 1.7, left[2] - 4.7), (left[0], 1.1, left[2]), 34),
        camera("Ballerini2", (right[0] + 1.8, 1.7, right[2] - 4.7), (right[0], 1.1, right[2]), 34),
        camera("Ballerini3", (0, 3.8, -7.0), (0, 1.2, 2.2), 52),
    ]


# The studio's anchors and the start markers the episode tools keep beside
# them, as PuntataTimeline.LeggiAncoreDalloStudio names and places them.
MARKERS = [("Conduttore", "Ancora Conduttore"), ("Concorrente 1", "Ancora Concorrente Uno"),
           ("Concorrente 2", "Ancora Concorrente Due"), ("Ballerino 1", "Ancora Ballerino 1"),
           ("Ballerino 2", "Ancora Ballerino 2")]


def episode_tools(studio):
    """The edit-time "Strumenti" (PuntataUtility and PuntataTimeline) and the
    start markers under the studio's "Ancore", each where its anchor stands
    (its sibling there, so the same local pose is the same world pose)."""
    root = next(o for o in studio if o["name"] == "Studio")
    ancore = next(c for c in root["children"] if c["name"] == "Ancore")
    anchors = {c["name"]: c for c in ancore["children"]}
    for anchor, marker in MARKERS:
        m = {"name": marker}
        for key in ("position", "rotation"):
            if key in anchors[anchor]:
                m[key] = anchors[anchor][key]
        ancore["children"].append(m)
    path = "Studio/Ancore/"

    def actor(file_name, marker):
        return {"nomeFile": file_name, "segnaposto": path + marker}

    timeline = component("PuntataTimeline", director="Regia",
                         conduttore=actor("Marco", "Ancora Conduttore"),
                         concorrenteUno=actor("Giulia", "Ancora Concorrente Uno"),
                         concorrenteDue=actor("Luca", "Ancora Concorrente Due"),
                         ballerini=[{"segnaposto": path + "Ancora Ballerino 1"},
                                    {"segnaposto": path + "Ancora Ballerino 2"}, {}, {}],
                         cameraConduttore=SPEAKER_CAMERAS["Presentatore"],
                         cameraConcorrenteUno=SPEAKER_CAMERAS["Concorrente1"],
                         cameraConcorrenteDue=SPEAKER_CAMERAS["Concorrente2"], cameraConcorrenti=CONTESTANTS_CAMERA)
    return node("Strumenti", [component("PuntataUtility"), timeline])


def main():
    studio = rename_root(without_starters(load("Studio")), "Regia", "Regia Studio")
    people = rename_root(without_starters(load("Personaggi")), "Regia", DANCERS_DIRECTOR)
    stage_cast(people, studio)
    puntata = load("Puntata")

    # Every character's mouth follows its voice as the timeline plays it.
    for o in people:
        if o["name"] in ("Presentatore", "Concorrente2"):
            o["components"] = [c for c in o["components"] if c["type"] != "CharacterLipSync"]
            o["components"].append(component("CharacterAudioLipSync", audioSource=o["name"] + "/Voce"))

    canvas = copy.deepcopy(next(o for o in puntata if o["name"] == "Canvas"))
    games = [c for c in canvas["children"] if c["name"] in ("ZuzizEzuvu", "TreIndizi", "LineaGiusta")]
    tv_games(games)
    canvas["children"] = games + [scoreboard()]
    audio = next(o for o in puntata if o["name"] == "Audio")
    localization = next(o for o in puntata if o["name"] == "Localization")

    timeline, bindings = episode_timeline()
    regia = node("Regia", [
        component("TimelinePlayer", timeline="episodio_1_timeline", bindings=bindings),
        component("RegiaController", episodio="puntata_1", avviaAllaPartenza=True, ritardoAvvio=1),
        component("EpisodioController", episodio="puntata_1", punteggioController="Canvas/Tabellone",
                  colpoSeccoController="Canvas/ZuzizEzuvu", treIndiziController="Canvas/TreIndizi",
                  lineaGiustaController="Canvas/LineaGiusta"),
    ])
    tools = episode_tools(studio)
    write_looks()
    scene = {"objects": [localization, regia] + studio + people + [audio, canvas, tools]}
    os.makedirs(os.path.join(ROOT, "timelines"), exist_ok=True)
    with open(os.path.join(ROOT, "scenes", "episodio_1.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "timelines", "episodio_1_timeline.json"), "w", encoding="utf-8") as f:
        json.dump(timeline, f, ensure_ascii=False, indent=1)
        f.write("\n")
    # The quiz games' table entries for the labels this scene holds.
    with open(os.path.join(ROOT, "localization", "localization_Puntata.json"), encoding="utf-8") as f:
        puntata_table = json.load(f)
    texts = set()

    def collect(n):
        if isinstance(n, dict):
            if n.get("type") == "Label" and isinstance(n.get("text"), str):
                texts.add(n["text"])
            for v in n.values():
                collect(v)
        elif isinstance(n, list):
            for v in n:
                collect(v)

    collect(scene)
    table = {k: v for k, v in puntata_table.items() if k in texts}
    table["Totale"] = {"it": "Totale", "sc": "Totale"}
    with open(os.path.join(ROOT, "localization", "localization_episodio_1.json"), "w", encoding="utf-8") as f:
        json.dump(dict(sorted(table.items())), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("episodio_1: %.1f s, %d tracks" % (timeline["duration"], len(timeline["tracks"])))
    for t, camera in cut_list(timeline):
        print("  cut at %6.2f s: %s" % (t, camera))


if __name__ == "__main__":
    main()
