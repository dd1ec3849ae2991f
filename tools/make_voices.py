#!/usr/bin/env python3
"""Speak the characters' lines with espeak-ng and write, for each, a voice
clip (content/sounds/voce_<name>.wav, 16-bit mono) and a lip-sync cue file
(content/cues/cues_<name>.json) made from the synthesiser's own phoneme
timings, in the format the cue-file lip sync reads:
  {"metadata": {...}, "mouthCues": [{"start": s, "end": s, "value": "A".."H" | "X"}]}

Needs espeak-ng's library (libespeak-ng.so.1, Debian package libespeak-ng1);
the build does not: the outputs are committed. sox, when present, is not
needed either; measure the outputs with it (sox FILE -n stat).

Usage: python3 tools/make_voices.py [content_dir]
"""

import ctypes
import json
import os
import struct
import sys
import wave

# (name, espeak voice, text): the host and the two contestants.
LINES = [
    ("presentatore_1", "it", "Buonasera a tutti e benvenuti alla nostra puntata!"),
    ("presentatore_2", "it", "Prima domanda: quale fiume attraversa la città di Roma?"),
    ("concorrente1_1", "it+f3", "Il Tevere! Ne sono sicura."),
    ("concorrente2_1", "it+m3", "Mamma mia, che emozione. Proviamo!"),
    # The recorded episode "episodio_1" (tools/make_episode.py places them).
    ("ep_benvenuto", "it", "Buonasera e benvenuti! Stasera si sfidano Maria Giuanna Serra e Gavinu Ladu."),
    ("ep_zuziz", "it", "Cominciamo con Zuziz Ezuvu: quattro risposte, una sola è giusta."),
    ("ep_risposta_concorrente1", "it+f3", "Questa la so: è la risposta giusta!"),
    ("ep_risposta_concorrente2", "it+m3", "Dico questa, speriamo bene."),
    ("ep_dav", "it", "Ora Dav Arured: tre indizi per una sola risposta."),
    ("ep_dozod", "it", "E per finire Dozod Ededez: mettete tutto nel giusto ordine."),
    ("ep_ordine", "it+f3", "Ecco il mio ordine, ci ho pensato bene."),
    ("ep_saluti", "it", "Grazie a tutti e arrivederci alla prossima puntata!"),
]

# espeak-ng's C interface, the parts used here.
AUDIO_OUTPUT_SYNCHRONOUS = 2
INITIALIZE_PHONEME_EVENTS = 0x0001
EVENT_LIST_TERMINATED = 0
EVENT_PHONEME = 7
EVENT_END = 5
CHARS_UTF8 = 1


class Event(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("unique_identifier", ctypes.c_uint),
        ("text_position", ctypes.c_int),
        ("length", ctypes.c_int),
        ("audio_position", ctypes.c_int),
        ("sample", ctypes.c_int),
        ("user_data", ctypes.c_void_p),
        ("id", ctypes.c_char * 8),
    ]


CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int, ctypes.POINTER(Event))


def cue_letter(phoneme):
    """The mouth shape letter for an espeak-ng phoneme mnemonic."""
    p = phoneme.strip("'`,:;_!=%").lower()
    if not p:
        return "X"
    c = p[0]
    if c in "pbm":
        return "A"  # lips closed
    if c in "fv":
        return "G"  # lower lip on the teeth
    if c == "l":
        return "H"  # tongue up
    if c in "a":
        return "D"  # wide open
    if c in "e":
        return "C"  # open
    if c in "o":
        return "E"  # rounded
    if c in "uw":
        return "F"  # puckered
    if c in "i":
        return "B"  # teeth nearly shut
    return "B"  # other consonants


def speak(lib, voice, text):
    samples = []
    phonemes = []  # (sample index, mnemonic)

    def on_synth(wav, count, events):
        if wav and count > 0:
            samples.extend(wav[i] for i in range(count))
        i = 0
        while events[i].type != EVENT_LIST_TERMINATED:
            e = events[i]
            if e.type == EVENT_PHONEME:
                phonemes.append((e.sample, e.id.split(b"\0")[0].decode("ascii", "replace")))
            i += 1
        return 0

    cb = CALLBACK(on_synth)
    lib.espeak_SetSynthCallback(cb)
    if lib.espeak_SetVoiceByName(voice.encode()) != 0:
        sys.exit("make_voices: espeak-ng has no voice " + voice)
    data = text.encode("utf-8") + b"\0"
    lib.espeak_Synth(data, len(data), 0, 0, 0, CHARS_UTF8, None, None)
    lib.espeak_Synchronize()
    return samples, phonemes


def cues(phonemes, total, rate):
    out = []
    for k, (start, ph) in enumerate(phonemes):
        end = phonemes[k + 1][0] if k + 1 < len(phonemes) else total
        letter = cue_letter(ph)
        if end <= start:
            continue
        s, e = round(start / rate, 3), round(end / rate, 3)
        if out and out[-1]["value"] == letter and abs(out[-1]["end"] - s) < 1e-9:
            out[-1]["end"] = e  # one cue for a run of the same shape
        elif e > s and (not out or s >= out[-1]["end"]):
            out.append({"start": s, "end": e, "value": letter})
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    lib = ctypes.CDLL("libespeak-ng.so.1")
    rate = lib.espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, None, INITIALIZE_PHONEME_EVENTS)
    if rate <= 0:
        sys.exit("make_voices: espeak-ng did not start")
    os.makedirs(os.path.join(root, "sounds"), exist_ok=True)
    os.makedirs(os.path.join(root, "cues"), exist_ok=True)
    for name, voice, text in LINES:
        samples, phonemes = speak(lib, voice, text)
        wav_path = os.path.join(root, "sounds", "voce_" + name + ".wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(struct.pack("<%dh" % len(samples), *samples))
        doc = {
            "metadata": {"soundFile": "voce_" + name + ".wav", "duration": round(len(samples) / rate, 3), "text": text},
            "mouthCues": cues(phonemes, len(samples), rate),
        }
        with open(os.path.join(root, "cues", "cues_" + name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print("%s: %.2f s, %d cues" % (name, len(samples) / rate, len(doc["mouthCues"])))


if __name__ == "__main__":
    main()
