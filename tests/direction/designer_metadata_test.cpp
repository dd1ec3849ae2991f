// What the designer view shows of every component type of the game: each
// heading, tooltip, bound, hidden field and menu caption the components'
// descriptions give, read back from the registry and compared character for
// character with the table below (written from those descriptions, not from
// the registrations). Every registered type of the game's folders is named
// here, with its expectations or as having none.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace {

// The first four kinds are read from a FieldMeta, so they apply to a field or to a member inside
// one. Menu is different: a command belongs to the type, and its row is looked up by caption. A
// new kind needs a case in the first test's switch, and a check in the second test if
// registrations must not carry it unlisted.
enum class What { Heading, Tooltip, Bounds, Hidden, Menu };

// One row states one fact, so a field with three facts has three rows: lampiAlSecondo of
// LuciStrobo has one for the heading "Ritmo", one for its tooltip and one for the bounds "0.5 to
// 30". Rows are brace-initialised in member order, and type and field are both strings, so
// swapping those two members would still compile while the rows looked up the wrong names.
struct Expect {
  // Serves twice: as the key for the registry lookup in the first test and for comparison with
  // TypeInfo::name in the second. The two have to agree letter for letter, otherwise a type found
  // by the first test counts as uncovered in the second and fails there for having metadata at
  // all.
  const char* type;
  // Names such as labesCategoriaDomanda and playerNamelabel are written as they are registered.
  // Tidying one up here alone makes Find return null, and the first test stops at that row.
  const char* field;  // "field" or "field.member"; the caption for a menu command
  // Chooses which lookup and comparison the row gets. The same type and field may appear again
  // under another kind, so a row is identified by all three values together, and the second test's
  // listed matches on exactly those.
  What what;
  // Left as "" for Hidden and Menu rows, where only presence is checked and the text is not read.
  const char* text;  // heading, tooltip or bounds as Bounds::Text() writes them
};

// clang-format off
const Expect kExpected[] = {
    // Quiz games and score displays.
    {"QuizGameController", "gametime", What::Heading, "Settings"},
    {"QuizGameController", "introPanel", What::Heading, "Elements"},
    {"QuizGameController", "introMusicSource", What::Heading, "Audio"},
    {"ColpoSeccoController", "questions", What::Heading, "Domande"},
    {"ColpoSeccoController", "questionText", What::Heading, "Elements"},
    {"TreIndiziController", "entries", What::Heading, "Indizi"},
    {"TreIndiziController", "clue2Panel", What::Heading, "Elements"},
    {"LineaGiustaController", "entries", What::Heading, "Sequenze"},
    {"LineaGiustaController", "promptText", What::Heading, "Elements"},
    {"PunteggioController", "punteggioTime", What::Heading, "Settings"},
    {"PunteggioController", "playerNameLabel", What::Heading, "Elements"},
    {"PunteggioMultigiocatore", "concorrente1Label", What::Heading, "Concorrenti"},
    {"PunteggioMultigiocatore", "colpoSeccoRow", What::Heading, "Giochi"},
    {"PunteggioMultigiocatore", "totaleConcorrente1", What::Heading, "Totale"},
    // Game flow.
    {"QuizController", "episodioList", What::Heading, "Setttings"},
    {"QuizController", "playerNamelabel", What::Heading, "Panels"},
    {"EpisodioController", "episodio", What::Heading, "Info"},
    {"EpisodioController", "mainPanel", What::Heading, "Minigiochi"},
    {"PanelController", "fadeInDuration", What::Heading, "Fade"},
    {"PanelController", "startOpen", What::Heading, "Stato iniziale"},
    {"MainmenuController", "mainPanel", What::Heading, "Panels"},
    {"MainmenuController", "siglaInizialeSource", What::Heading, "Audio"},
    {"IntroController", "panelsRoot", What::Heading, "Elements"},
    {"IntroController", "puntate", What::Heading, "Puntate"},
    {"OptionPanelController", "audioMixer", What::Heading, "Audio"},
    {"OptionPanelController", "defaultMusicVolume", What::Bounds, "0 to 1"},
    {"OptionPanelController", "defaultFxVolume", What::Bounds, "0 to 1"},
    {"OptionPanelController", "musicSlider", What::Heading, "Elements"},
    {"OptionPanelController", "sardinianButton", What::Heading, "Lingua"},
    {"OptionPanelController", "deleteDataButton", What::Heading, "Cancella dati"},
    // Studio root and its spotlight controller.
    {"TvStudioController", "logo", What::Tooltip, "Logo a LED dello studio. Vuoto: lo cerca da solo fra i figli."},
    {"TvStudioController", "monitor", What::Tooltip, "Rig delle canvas dei monitor dello studio. Vuoto: lo cerca da solo fra i figli, poi nelle scene caricate."},
    {"TvStudioController", "Find Lights", What::Menu, ""},
    {"TvStudioController", "faretti.masterIntensity", What::Tooltip, "Multiplies every light: 0 = all off, 1 = material emission, more = brighter."},
    {"TvStudioController", "faretti.masterIntensity", What::Bounds, "slider 0 to 10"},
    {"TvStudioController", "faretti.spotlightName", What::Tooltip, "Children whose name starts with this are the spotlights."},
    {"TvStudioController", "faretti.defaultIntensity", What::Heading, "Defaults for the methods"},
    {"TvStudioController", "faretti.defaultIntensity", What::Tooltip, "Intensity of a light that is simply on (TurnOn, FadeIn, and where the animations settle when they end)."},
    {"TvStudioController", "faretti.defaultIntensity", What::Bounds, "minimum 0"},
    {"TvStudioController", "faretti.animationIntensity", What::Tooltip, "Intensity the lights reach while an animation lights them."},
    {"TvStudioController", "faretti.animationIntensity", What::Bounds, "minimum 0"},
    {"TvStudioController", "faretti.defaultColor", What::Tooltip, "Colour the lights go back to with ResetColors and StopAllEffects."},
    {"TvStudioController", "faretti.fadeTime", What::Bounds, "minimum 0"},
    {"TvStudioController", "faretti.flickerTime", What::Bounds, "minimum 0"},
    {"TvStudioController", "faretti.oneByOneStep", What::Heading, "Preset: lights one by one"},
    {"TvStudioController", "faretti.oneByOneStep", What::Tooltip, "Seconds between one light and the next."},
    {"TvStudioController", "faretti.oneByOneStep", What::Bounds, "minimum 0.01"},
    {"TvStudioController", "faretti.oneByOneLoop", What::Tooltip, "None = runs once and the lights stay on. Restart = when all are on, they all switch off and it starts again from the first. Yoyo = on from the first, off from the last, and again."},
    {"TvStudioController", "faretti.oneByOneFlicker", What::Tooltip, "Each light flickers while switching on."},
    {"TvStudioController", "faretti.runningStep", What::Heading, "Preset: running light"},
    {"TvStudioController", "faretti.runningStep", What::Tooltip, "Seconds each light stays on before the next one takes over."},
    {"TvStudioController", "faretti.runningStep", What::Bounds, "minimum 0.01"},
    {"TvStudioController", "faretti.runningLoop", What::Tooltip, "None = runs once. Restart = after the last light starts again from the first. Yoyo = goes back and forth."},
    {"TvStudioController", "faretti.runningLastStaysOn", What::Tooltip, "None only: leave the last light on when the run ends."},
    {"TvStudioController", "faretti.palette", What::Heading, "Preset: colours"},
    {"TvStudioController", "faretti.palette", What::Tooltip, "Colours used by the colour cycle and the random colours."},
    {"TvStudioController", "faretti.colorBlendTime", What::Tooltip, "Seconds to blend from one colour to the next."},
    {"TvStudioController", "faretti.colorBlendTime", What::Bounds, "minimum 0"},
    {"TvStudioController", "faretti.colorHoldTime", What::Tooltip, "Seconds a colour stays before the next one."},
    {"TvStudioController", "faretti.colorHoldTime", What::Bounds, "minimum 0"},
    {"TvStudioController", "faretti.lights", What::Heading, "Lights (filled automatically)"},
    // Studio light element.
    {"TvStudioLight", "intensity", What::Bounds, "slider 0 to 10"},
    {"TvStudioLight", "color", What::Tooltip, "Colour of the light. Brightness comes from intensity, so keep it a plain (non-HDR) colour."},
    {"TvStudioLight", "colorInitialized", What::Hidden, ""},
    // LED sign.
    {"LogoLedController", "masterIntensity", What::Tooltip, "Multiplies every letter: 0 = sign off, 1 = material emission, more = brighter."},
    {"LogoLedController", "masterIntensity", What::Bounds, "slider 0 to 10"},
    {"LogoLedController", "lightSuffix", What::Tooltip, "Children whose name ends with this are the lights."},
    {"LogoLedController", "defaultIntensity", What::Heading, "Defaults for the methods"},
    {"LogoLedController", "defaultIntensity", What::Tooltip, "Intensity of a letter that is simply on (TurnOn, FadeIn, and where the animations settle when they end)."},
    {"LogoLedController", "defaultIntensity", What::Bounds, "minimum 0"},
    {"LogoLedController", "animationIntensity", What::Tooltip, "Intensity the letters reach while an animation lights them (blink, flicker, one by one, running light)."},
    {"LogoLedController", "animationIntensity", What::Bounds, "minimum 0"},
    {"LogoLedController", "fadeTime", What::Bounds, "minimum 0"},
    {"LogoLedController", "flickerTime", What::Bounds, "minimum 0"},
    {"LogoLedController", "exclamationKeyword", What::Heading, "Preset: exclamation marks blink"},
    {"LogoLedController", "exclamationKeyword", What::Tooltip, "Letters whose name contains this are the exclamation marks."},
    {"LogoLedController", "exclamationBlinks", What::Tooltip, "How many times they blink. 0 = forever, until StopAllEffects."},
    {"LogoLedController", "exclamationBlinks", What::Bounds, "minimum 0"},
    {"LogoLedController", "exclamationInterval", What::Tooltip, "Seconds off and seconds on for each blink."},
    {"LogoLedController", "exclamationInterval", What::Bounds, "minimum 0.01"},
    {"LogoLedController", "oneByOneStep", What::Heading, "Preset: letters one by one"},
    {"LogoLedController", "oneByOneStep", What::Tooltip, "Seconds between one letter and the next."},
    {"LogoLedController", "oneByOneStep", What::Bounds, "minimum 0.01"},
    {"LogoLedController", "oneByOneLoop", What::Tooltip, "None = runs once and the sign stays on. Restart = when all are on, they all switch off and it starts again from the first. Yoyo = on from the first, off from the last, and again."},
    {"LogoLedController", "oneByOneFlicker", What::Tooltip, "Each letter flickers like a neon tube while switching on."},
    {"LogoLedController", "runningStep", What::Heading, "Preset: running light"},
    {"LogoLedController", "runningStep", What::Tooltip, "Seconds each letter stays on before the next one takes over."},
    {"LogoLedController", "runningStep", What::Bounds, "minimum 0.01"},
    {"LogoLedController", "runningLoop", What::Tooltip, "None = runs once. Restart = after the last letter starts again from the first. Yoyo = goes back and forth."},
    {"LogoLedController", "runningLastStaysOn", What::Tooltip, "None only: leave the last letter on when the run ends."},
    {"LogoLedController", "letters", What::Heading, "Lights (filled automatically)"},
    {"LogoLedController", "Find Letters", What::Menu, ""},
    {"LogoLedLetter", "intensity", What::Bounds, "slider 0 to 10"},
    // Studio monitors.
    {"TalvorinMonitorCanvasRig", "defaultLabelText", What::Heading, "Settings"},
    {"TalvorinMonitorCanvasRig", "labesCategoriaDomanda", What::Heading, "Labels"},
    {"TalvorinMonitorCanvasRig", "monitorCameras", What::Heading, "Elements"},
    {"TalvorinMonitorCanvasRig", "velocitaLabel", What::Tooltip, "Velocità delle scritte, in unità del contenitore al secondo"},
    {"TalvorinMonitorCanvasRig", "muoviLabelAllAvvio", What::Tooltip, "Avvia il movimento delle scritte quando parte il Play"},
    {"TalvorinMonitorCanvasRig", "durataFadeCategoria", What::Tooltip, "Durata del fade in della categoria, in secondi"},
    {"TalvorinMonitorCanvasRig", "Avvia movimento label", What::Menu, ""},
    {"TalvorinMonitorCanvasRig", "Ferma movimento label", What::Menu, ""},
    {"TalvorinMonitorCanvasRig", "Aggiorna monitor", What::Menu, ""},
    // Strobes.
    {"LuciStrobo", "luci", What::Tooltip, "Luci da far lampeggiare. Possono stare in qualsiasi punto della scena."},
    {"LuciStrobo", "lampiAlSecondo", What::Heading, "Ritmo"},
    {"LuciStrobo", "lampiAlSecondo", What::Tooltip, "Lampi al secondo."},
    {"LuciStrobo", "lampiAlSecondo", What::Bounds, "0.5 to 30"},
    {"LuciStrobo", "durataAccesa", What::Tooltip, "Parte di ogni lampo in cui la luce resta accesa (0.5 = metà acceso, metà spento)."},
    {"LuciStrobo", "durataAccesa", What::Bounds, "0.05 to 1"},
    {"LuciStrobo", "sfasate", What::Tooltip, "Ogni luce lampeggia per conto suo invece che tutte insieme."},
    {"LuciStrobo", "lampiSaltati", What::Tooltip, "Probabilità che un lampo venga saltato: rende il ritmo meno meccanico."},
    {"LuciStrobo", "lampiSaltati", What::Bounds, "0 to 0.9"},
    {"LuciStrobo", "intensita", What::Heading, "Luce"},
    {"LuciStrobo", "intensita", What::Bounds, "minimum 0"},
    {"LuciStrobo", "intensitaSpenta", What::Tooltip, "Intensità tra un lampo e l'altro: 0 = spenta del tutto."},
    {"LuciStrobo", "intensitaSpenta", What::Bounds, "minimum 0"},
    {"LuciStrobo", "modalitaColore", What::Heading, "Colore"},
    {"LuciStrobo", "velocitaArcobaleno", What::Tooltip, "Arcobaleno continuo: giri di colore al secondo."},
    {"LuciStrobo", "velocitaArcobaleno", What::Bounds, "minimum 0"},
    // Pan-and-zoom picture.
    {"KenBurnsEffect", "clampToEdges", What::Heading, "Framings"},
    {"KenBurnsEffect", "clampToEdges", What::Tooltip, "Keep the image edges outside its starting area (no empty borders while panning)."},
    {"KenBurnsEffect", "from.zoom", What::Bounds, "minimum 1"},
    {"KenBurnsEffect", "to.zoom", What::Bounds, "minimum 1"},
    {"KenBurnsEffect", "timingMode", What::Heading, "Timing"},
    {"KenBurnsEffect", "timingMode", What::Tooltip, "Duration: every movement lasts the same seconds (short moves look slow, long moves fast).\nSpeed: the image always moves at the same speed, so each movement lasts as long as its distance needs."},
    {"KenBurnsEffect", "duration", What::Tooltip, "Duration mode: seconds for one movement from 'from' to 'to'."},
    {"KenBurnsEffect", "duration", What::Bounds, "minimum 0.01"},
    {"KenBurnsEffect", "speed", What::Tooltip, "Speed mode: how fast the image moves. 0.05 = it crosses 5% of the picture (or adds 0.05 zoom) per second. Lower = slower."},
    {"KenBurnsEffect", "speed", What::Bounds, "minimum 0.001"},
    {"KenBurnsEffect", "easing", What::Tooltip, "Shape of each movement over time. Use a straight line (Linear) for a constant speed, the default curve starts and ends gently."},
    {"KenBurnsEffect", "startDelay", What::Tooltip, "Seconds to wait after Play before the image starts moving."},
    {"KenBurnsEffect", "startDelay", What::Bounds, "minimum 0"},
    {"KenBurnsEffect", "loopDelay", What::Tooltip, "Loop / PingPong: seconds the image holds still between one cycle and the next."},
    {"KenBurnsEffect", "loopDelay", What::Bounds, "minimum 0"},
    {"KenBurnsEffect", "randomize", What::Heading, "Random"},
    {"KenBurnsEffect", "randomize", What::Tooltip, "On every Play (and every loop) pick random framings within the ranges below."},
    {"KenBurnsEffect", "randomZoomRange", What::Bounds, "minimum 1, max at least min"},
    {"KenBurnsEffect", "randomFocusRange", What::Tooltip, "Random focus stays within this margin from the image centre (0 = centre only, 0.5 = anywhere)."},
    {"KenBurnsEffect", "randomFocusRange", What::Bounds, "0 to 0.5"},
    {"KenBurnsEffect", "randomLoopLength", What::Tooltip, "Loop mode: number of random framings that repeat in a cycle (last one flows back into the first). 0 = always new framings."},
    {"KenBurnsEffect", "randomLoopLength", What::Bounds, "minimum 0"},
    {"KenBurnsEffect", "randomSeed", What::Hidden, ""},
    {"KenBurnsEffect", "onComplete", What::Heading, "Events"},
    {"KenBurnsEffect", "Reset Image", What::Menu, ""},
    {"KenBurnsEffect", "New Random Loop", What::Menu, ""},
    {"KenBurnsEffect", "Always Different Random Loop", What::Menu, ""},
    {"KenBurnsEffect", "Preview From", What::Menu, ""},
    {"KenBurnsEffect", "Preview To", What::Menu, ""},
    // Scrolling picture.
    {"RawImageScroller", "speed", What::Tooltip, "Scroll speed in textures per second. (0.1, 0) = moves right, one full texture every 10 seconds. Negative values reverse the direction."},
    {"RawImageScroller", "tiling", What::Bounds, "minimum 0.01"},
    {"RawImageScroller", "randomSpeed", What::Heading, "Random speed"},
    {"RawImageScroller", "randomSpeed", What::Tooltip, "Every few seconds pick a new random speed within the ranges below (the 'speed' field above is ignored)."},
    {"RawImageScroller", "speedRangeX", What::Tooltip, "Min / max speed on X. Use a negative min to allow both directions."},
    {"RawImageScroller", "speedRangeX", What::Bounds, "max at least min"},
    {"RawImageScroller", "speedRangeY", What::Tooltip, "Min / max speed on Y. Use a negative min to allow both directions."},
    {"RawImageScroller", "speedRangeY", What::Bounds, "max at least min"},
    {"RawImageScroller", "changeInterval", What::Tooltip, "Seconds between one random speed and the next."},
    {"RawImageScroller", "changeInterval", What::Bounds, "minimum 0.1"},
    {"RawImageScroller", "transitionTime", What::Tooltip, "Seconds to blend smoothly into the new speed (0 = instant change)."},
    {"RawImageScroller", "transitionTime", What::Bounds, "0 to changeInterval"},
    // Faces.
    {"CharacterAudioLipSync", "audioSource", What::Tooltip, "Vuoto: cerca un AudioSource nei figli."},
    {"CharacterAudioLipSync", "renderers", What::Tooltip, "Vuoto: cerca tutte le mesh nei figli, anche inattivi."},
    {"CharacterAudioLipSync", "intensity", What::Heading, "Livello"},
    {"CharacterAudioLipSync", "intensity", What::Bounds, "0 to 1"},
    {"CharacterAudioLipSync", "gain", What::Tooltip, "Amplifica il volume letto. Alzalo se la bocca si apre poco."},
    {"CharacterAudioLipSync", "gain", What::Bounds, "minimum 0"},
    {"CharacterAudioLipSync", "noiseThreshold", What::Tooltip, "Sotto questo volume la bocca resta chiusa (rumore di fondo, respiri)."},
    {"CharacterAudioLipSync", "noiseThreshold", What::Bounds, "0 to 0.1"},
    {"CharacterAudioLipSync", "autoGain", What::Tooltip, "Adatta il guadagno al picco recente della voce: utile se le clip hanno volumi diversi."},
    {"CharacterAudioLipSync", "attackSeconds", What::Heading, "Morbidezza"},
    {"CharacterAudioLipSync", "attackSeconds", What::Tooltip, "Secondi per aprire la bocca: basso = scatta sulle sillabe."},
    {"CharacterAudioLipSync", "attackSeconds", What::Bounds, "minimum 0.001"},
    {"CharacterAudioLipSync", "releaseSeconds", What::Tooltip, "Secondi per chiuderla: un po' più lento, sembra più naturale."},
    {"CharacterAudioLipSync", "releaseSeconds", What::Bounds, "minimum 0.001"},
    {"CharacterAudioLipSync", "roundBand", What::Heading, "Bande di frequenza (Hz)"},
    {"CharacterAudioLipSync", "shapes.maxWeight", What::Bounds, "0 to 100"},
    {"CharacterLipSync", "renderers", What::Tooltip, "Vuoto: cerca tutte le mesh nei figli, anche inattivi."},
    {"CharacterLipSync", "intensity", What::Bounds, "0 to 1"},
    {"CharacterLipSync", "smoothingSeconds", What::Bounds, "minimum 0.001"},
    {"CharacterLipSync", "openShape", What::Heading, "Movimento dal volume (non riconosce i fonemi)"},
    {"CharacterLipSync", "maximumOpening", What::Bounds, "0 to 100"},
    {"CharacterLipSync", "gain", What::Bounds, "minimum 0"},
    {"CharacterLipSync", "noiseThreshold", What::Bounds, "0 to 0.2"},
    {"CharacterLipSync", "rhubarbJson", What::Heading, "Rhubarb: forme fonetiche da JSON"},
    {"CharacterLipSync", "audioOffsetSeconds", What::Tooltip, "Secondo dell'AudioSource corrispondente al tempo 0 del JSON. Per l'analisi 20-60 del progetto: 20 se usi l'audio completo, 0 se usi il ritaglio."},
    {"CharacterLipSync", "audioOffsetSeconds", What::Bounds, "minimum 0"},
    {"CharacterLipSync", "visemes.shapes.weight", What::Bounds, "0 to 100"},
    {"CharacterEmotions", "renderers", What::Tooltip, "Lascia vuoto per trovare automaticamente le mesh nei figli, anche inattivi."},
    {"CharacterEmotions", "intensity", What::Bounds, "0 to 1"},
    {"CharacterEmotions", "transitionSeconds", What::Bounds, "minimum 0"},
    {"CharacterEmotions", "controlMouth", What::Tooltip, "Disattivalo per non toccare mai le forme usate dal lip sync (Mouth_Open, visemi). Sorriso, broncio ecc. restano attivi."},
    {"CharacterEmotions", "presets.shapes.weight", What::Bounds, "0 to 100"},
    {"CharacterAutoBlink", "renderers", What::Tooltip, "Lascia vuoto per trovare automaticamente le mesh nei figli, anche inattivi."},
    {"CharacterAutoBlink", "minInterval", What::Heading, "Frequenza"},
    {"CharacterAutoBlink", "minInterval", What::Tooltip, "Secondi fra un battito e l'altro, scelti a caso in questo intervallo."},
    {"CharacterAutoBlink", "minInterval", What::Bounds, "minimum 0.1"},
    {"CharacterAutoBlink", "maxInterval", What::Bounds, "minimum 0.1"},
    {"CharacterAutoBlink", "doubleBlinkChance", What::Tooltip, "Probabilità che il battito sia doppio."},
    {"CharacterAutoBlink", "doubleBlinkChance", What::Bounds, "0 to 1"},
    {"CharacterAutoBlink", "closedWeight", What::Heading, "Forma del battito"},
    {"CharacterAutoBlink", "closedWeight", What::Bounds, "0 to 100"},
    {"CharacterAutoBlink", "closeSeconds", What::Bounds, "minimum 0.01"},
    {"CharacterAutoBlink", "holdSeconds", What::Bounds, "minimum 0"},
    {"CharacterAutoBlink", "openSeconds", What::Bounds, "minimum 0.01"},
    {"CharacterEyeCopy", "sorgente", What::Tooltip, "L'occhio buono, da cui leggere: l'altro lo copia."},
    {"CharacterEyeCopy", "copiaRotazione", What::Tooltip, "Copia la rotazione dell'osso dell'occhio."},
    {"CharacterEyeCopy", "copiaBlendshape", What::Tooltip, "Copia i pesi delle blendshape di sguardo."},
    {"CharacterEyeCopy", "occhioSinistro", What::Heading, "Riferimenti (vuoti = automatici)"},
    {"CharacterEyeCopy", "occhioSinistro", What::Tooltip, "Vuoto: preso dall'Animator umanoide nei figli."},
    {"CharacterEyeCopy", "occhioDestro", What::Tooltip, "Vuoto: preso dall'Animator umanoide nei figli."},
    {"CharacterEyeCopy", "renderers", What::Tooltip, "Vuoto: tutte le mesh nei figli, anche inattive, che hanno le blendshape di sguardo."},
    {"CharacterEyeCopy", "Aggiorna riferimenti", What::Menu, ""},
    {"BlendshapeMultipliers", "renderers", What::Tooltip, "Lascia vuoto per trovare automaticamente le mesh nei figli, anche inattivi."},
    {"BlendshapeMultipliers", "mouth", What::Heading, "Moltiplicatori per zona"},
    {"BlendshapeMultipliers", "mouth", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "visemes", What::Tooltip, "Forme V_* del lip sync (Rhubarb)"},
    {"BlendshapeMultipliers", "visemes", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "jaw", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "brows", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "eyes", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "cheeks", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "nose", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "overrides", What::Heading, "Singole forme (hanno la precedenza sulla zona)"},
    {"BlendshapeMultipliers", "overrides.multiplier", What::Bounds, "0 to 3"},
    {"BlendshapeMultipliers", "maximumWeight", What::Tooltip, "Peso massimo dopo la moltiplicazione. Oltre 100 la forma viene estrapolata."},
    {"BlendshapeMultipliers", "maximumWeight", What::Bounds, "100 to 200"},
    {"BlendshapeEmphasis", "browEmphasis", What::Heading, "Expression tuning"},
    // Arms and dancers.
    {"ArmIK", "leftArm", What::Heading, "Arms"},
    {"ArmIK", "leftArm.positionWeight", What::Bounds, "0 to 1"},
    {"ArmIK", "leftArm.rotationWeight", What::Bounds, "0 to 1"},
    {"ArmIK", "leftArm.hintWeight", What::Bounds, "0 to 1"},
    {"ArmIK", "rightArm.positionWeight", What::Bounds, "0 to 1"},
    {"ArmIK", "rightArm.rotationWeight", What::Bounds, "0 to 1"},
    {"ArmIK", "rightArm.hintWeight", What::Bounds, "0 to 1"},
    {"ArmIK", "blendSpeed", What::Heading, "Blend"},
    {"BalleriniController", "startDelay", What::Heading, "Variazioni casuali"},
    {"BalleriniController", "startDelay", What::Tooltip, "Ritardo casuale (secondi) prima di iniziare ad applaudire."},
    {"BalleriniController", "speedChangeInterval", What::Tooltip, "Ogni quanti secondi (casuali) la velocità viene leggermente cambiata. 0 = mai."},
    {"BalleriniController", "clapOnEnable", What::Heading, "Comportamento"},
    {"BalleriniController", "clapOnEnable", What::Tooltip, "Applaudono appena l'oggetto viene attivato."},
    {"BalleriniController", "loop", What::Tooltip, "Se attivo applaudono in loop finché l'oggetto resta attivo, altrimenti un solo applauso."},
    {"BalleriniCameraController", "camere", What::Tooltip, "Camere fra cui scegliere."},
    {"BalleriniCameraController", "durataMinima", What::Heading, "Tempi"},
    {"BalleriniCameraController", "durataMinima", What::Tooltip, "Secondi minimi e massimi su ogni camera prima di cambiare."},
    {"BalleriniCameraController", "durataMinima", What::Bounds, "minimum 0.1"},
    {"BalleriniCameraController", "durataMassima", What::Bounds, "minimum 0.1"},
    // Direction and recording.
    {"RegiaController", "episodio", What::Heading, "Info"},
    {"RegiaController", "episodio", What::Tooltip, "Dati della puntata: concorrenti, domande e punteggi"},
    {"RegiaController", "timelineFasi", What::Heading, "Contenuto"},
    {"RegiaController", "fadePanel", What::Heading, "Elementi"},
    {"RegiaController", "avviaAllaPartenza", What::Heading, "Avvio"},
    {"RegiaController", "ritardoAvvio", What::Tooltip, "Secondi di attesa dopo l'inizio del gioco prima di avviare la Timeline."},
    {"RegiaController", "ritardoAvvio", What::Bounds, "minimum 0"},
    {"Autorecorder", "puntate", What::Tooltip, "Puntate da registrare, nell'ordine"},
    {"Autorecorder", "indicePuntataCorrente", What::Tooltip, "Indice nella lista della puntata corrente"},
    {"PuntataTimeline", "director", What::Heading, "Settings"},
    {"PuntataTimeline", "anticipoApplausi", What::Tooltip, "Secondi di anticipo con cui partono gli applausi rispetto alla fine del blocco"},
    {"PuntataTimeline", "inizio", What::Tooltip, "Secondo della timeline in cui parte la prima fase"},
    {"PuntataTimeline", "pausa", What::Tooltip, "Secondi di pausa fra un blocco e il successivo"},
    {"PuntataTimeline", "conduttore", What::Heading, "Attori"},
    {"PuntataTimeline", "conduttore.segnaposto", What::Tooltip, "Punto della scena in cui l'attore inizia ogni clip, guardando verso la sua freccia blu (Z)"},
    {"PuntataTimeline", "conduttore.idle", What::Tooltip, "Riempiono, in ordine e a ciclo, i tratti della traccia senza animazioni"},
    {"PuntataTimeline", "concorrenteUno.segnaposto", What::Tooltip, "Punto della scena in cui l'attore inizia ogni clip, guardando verso la sua freccia blu (Z)"},
    {"PuntataTimeline", "concorrenteUno.idle", What::Tooltip, "Riempiono, in ordine e a ciclo, i tratti della traccia senza animazioni"},
    {"PuntataTimeline", "concorrenteDue.segnaposto", What::Tooltip, "Punto della scena in cui l'attore inizia ogni clip, guardando verso la sua freccia blu (Z)"},
    {"PuntataTimeline", "concorrenteDue.idle", What::Tooltip, "Riempiono, in ordine e a ciclo, i tratti della traccia senza animazioni"},
    {"PuntataTimeline", "gruppoConduttore", What::Heading, "Contenitori"},
    {"PuntataTimeline", "cameraConduttore", What::Heading, "Telecamere"},
    {"PuntataTimeline", "cameraConcorrenteUno", What::Tooltip, "Inquadra solo il concorrente uno"},
    {"PuntataTimeline", "cameraConcorrenteDue", What::Tooltip, "Inquadra solo il concorrente due"},
    {"PuntataTimeline", "cameraConcorrenti", What::Tooltip, "Inquadra entrambi i concorrenti"},
    {"PuntataTimeline", "regia.restaNeiSilenzi", What::Tooltip, "Durante i silenzi resta sull'ultima camera; se disattivo, nei silenzi la traccia resta vuota"},
    {"PuntataTimeline", "regia.evitaSovrapposizioni", What::Tooltip, "Riempie solo i tratti della traccia non occupati da vcamere non legate all'audio"},
    {"PuntataTimeline", "regia.smussatura", What::Tooltip, "Media mobile sull'energia audio, in secondi"},
    {"PuntataTimeline", "regia.sogliaSilenzioDb", What::Tooltip, "Sotto questo livello (dB) una traccia è considerata zitta"},
    {"PuntataTimeline", "regia.margineCambioDb", What::Tooltip, "Quanti dB una voce deve superare quella in onda per prenderle la camera"},
    {"PuntataTimeline", "regia.anticipoStacco", What::Tooltip, "Secondi di anticipo dello stacco rispetto alla nuova voce"},
    {"PuntataTimeline", "regia.pausaMinima", What::Tooltip, "Silenzi più corti di questi secondi non interrompono l'inquadratura"},
    {"PuntataTimeline", "regia.inquadraturaMinima", What::Tooltip, "Inquadrature più corte di questi secondi vengono assorbite da quella precedente"},
    {"PuntataTimeline", "audioConduttore", What::Heading, "Fonti audio"},
    {"PuntataTimeline", "audioEffetti", What::Tooltip, "Riproduce tutti gli effetti sonori della puntata, applausi compresi"},
    {"PuntataTimeline", "applausi", What::Heading, "Audioclips"},
    {"PuntataTimeline", "signalReceiver", What::Heading, "Elementi puntata"},
    {"PuntataTimeline", "Svuota fasi", What::Menu, ""},
    {"PuntataTimeline", "Svuota stacchetti", What::Menu, ""},
    {"PuntataTimeline", "Leggi ancore dallo studio", What::Menu, ""},
    {"PuntataTimeline", "Cerca attori e ballerini", What::Menu, ""},
    {"PuntataTimeline", "Cerca telecamere", What::Menu, ""},
};
// clang-format on

// Types of the game whose descriptions give no heading, tooltip, bound or
// menu command.
const std::set<std::string> kWithout = {"ButtonAnswer",           "LocalizationManager",  "LogoRegiaController",
                                        "QuizGameScoreLink",      "Generic_SimpleRotate", "Generic_SimpleTranslate",
                                        "Generic_WaterBob",       "AudioOutputTap",       "HandsGesture",
                                        "AudioSourceWavRecorder", "AudioSourceWavTap"};

// The value the designer sees under `name`: a field, or a member inside one.
const eng::FieldMeta* Find(const eng::TypeInfo& type, const std::string& name) {
  // A plain field name such as "intensity" ends here. FieldInfo converts to FieldMeta, so a field
  // and a member of a field come back as the same type and the caller can check both alike. The
  // pointer is borrowed from the type's description; the caller does not own it.
  if (const eng::FieldInfo* f = type.FindField(name)) return f;
  // Reached with a dotted name. Comparing one character more than the field's name makes the dot
  // part of the match: for "faretti.masterIntensity" and the field faretti, the first 8 characters
  // must be "faretti.", and substr(8) leaves "masterIntensity" to look for. Without the dot, a
  // field whose name merely begins the same way would match too. A match also means name is long
  // enough for substr. Only the first part is split off, so "visemes.shapes.weight" needs a member
  // whose own name is "shapes.weight".
  for (const eng::FieldInfo* f : type.AllFields())
    if (name.compare(0, f->name.size() + 1, f->name + ".") == 0)
      for (const eng::FieldMeta& m : f->members)
        if (m.name == name.substr(f->name.size() + 1)) return &m;
  // Reached when no field has the name, and also when the field before the dot exists but has no
  // such member. Null is the only signal, so the caller has to test it before reading.
  return nullptr;
}

}  // namespace

// Covers one direction, from the table to the registry: whatever a row states must be registered.
// Bounds, hidden marks and menu commands registered without a row are left to the second test. An
// ASSERT ends the whole test at its row, so the rows after it go unchecked in that run.
TEST(DesignerMetadata, EveryHeadingTooltipBoundAndCaptionIsRegisteredVerbatim) {
  // Rows do not depend on each other. The type is looked up afresh for each one, so the grouping
  // by type and the order of the table serve only the reader.
  for (const Expect& e : kExpected) {
    const eng::TypeInfo* type = eng::Registry::Get().Find(e.type);
    // Fatal, because the next steps dereference type. A renamed or unregistered type therefore
    // reports only its first row: losing LuciStrobo stops the test at its "luci" row, and the rows
    // below wait until the name is found again.
    ASSERT_NE(type, nullptr) << e.type;
    // Names the row in the failure messages below, for example "ArmIK leftArm.positionWeight". The
    // first part is made a std::string because two char pointers cannot be added.
    const std::string where = std::string(e.type) + " " + e.field;
    // Menu rows must leave before the field lookup. Their second value is a caption such as "Find
    // Lights", which is no field name, so Find would return null and the fatal check after it
    // would end the test at the first menu row.
    if (e.what == What::Menu) {
      // The caption is the lookup key, so finding the command is the whole comparison: if no
      // command is registered under that caption, the lookup gives null and the row fails. The
      // failure is recorded and the loop goes on. The command itself is not run.
      EXPECT_NE(type->FindMenu(e.field), nullptr) << where;
      continue;
    }
    // Handles both spellings of a field: "gain" is found directly, "from.zoom" through the field
    // from and its member zoom. From here on the switch need not know which it was.
    const eng::FieldMeta* m = Find(*type, e.field);
    // Fatal for the same reason as the check on the type: the cases below read through m.
    ASSERT_NE(m, nullptr) << where;
    // Each row checks only its own kind, so a field that lost its tooltip but kept its bounds
    // fails one row and passes the other. The comparisons use EXPECT, which lets one run list
    // every mismatch it meets.
    switch (e.what) {
      case What::Heading:
        // The heading is a string object, so this compares characters, not the address of the
        // literal. Capitals, punctuation and spelling all count: "Elements" and "Elementi" are
        // different headings, and both occur in the table.
        EXPECT_EQ(m->heading, e.text) << where;
        break;
      case What::Tooltip:
        // Long texts have to match to the last byte. Accented letters are compared as encoded, so
        // "Velocità" must be stored the same way on both sides, and the line break inside the
        // timingMode tooltip of KenBurnsEffect is part of the expected text.
        EXPECT_EQ(m->tooltip, e.text) << where;
        break;
      case What::Bounds:
        // Comparing the rendered text checks the numbers and the kind of limit at once: "slider 0
        // to 10" differs from "0 to 10", and "minimum 1" from "minimum 1, max at least min". It
        // also ties the table to the wording of Text(): changing how a limit is phrased breaks the
        // rows of that form even when the numbers stay the same.
        EXPECT_EQ(m->bounds.Text(), e.text) << where;
        break;
      case What::Hidden:
        // A flag has no text to compare. The opposite case, a field hidden without a row, is
        // caught by the second test.
        EXPECT_TRUE(m->hidden) << where;
        break;
      // Not reached, since menu rows have left the loop body through continue. The case keeps
      // every enumerator named in the switch, so a compiler that warns about unhandled values can
      // point at a kind added later.
      case What::Menu:
        break;
    }
  }
}

// True when a field or member carries at least one of the four facts a row can state about it. A
// FieldInfo can be passed as well, as it is a FieldMeta. Menu commands are not seen here because
// they hang on the type; the second test checks type->menu separately.
bool Describes(const eng::FieldMeta& m) {
  // One fact is enough: a field with only a tooltip describes something, and so does one with no
  // text but a hidden mark. Limits are asked for through Any(), so the answer does not rest on how
  // Text() would word them.
  return !m.heading.empty() || !m.tooltip.empty() || m.bounds.Any() || m.hidden;
}

// No registration carries a bound, hidden mark or menu command the
// descriptions do not give (a stale caption would run something nobody asked
// for), and every registered type is accounted for: in the table, or named
// as having none and carrying none.
TEST(DesignerMetadata, NothingBeyondTheTableAndEveryTypeIsCovered) {
  // Names of the types with at least one row; the set folds repeats, so the many KenBurnsEffect
  // rows leave one entry. A single row is enough to exempt the whole type from the stricter check
  // at the end of the loop.
  std::set<std::string> covered;
  for (const Expect& e : kExpected) covered.insert(e.type);
  // Tells whether the table has a row of this kind for this type and field. The text is not
  // compared, as the first test does that, so a wrong bound fails there and not in both. The outer
  // lambda needs no capture because kExpected has static storage. Each call scans the table from
  // the start.
  const auto listed = [](const std::string& type, const std::string& field, What what) {
    // All three parts must match. A row of another kind does not excuse a bound: controlMouth of
    // CharacterEmotions has only a Tooltip row, so a bound registered on it would fail. The field
    // must be spelt as in the table: dotted for a member, and the caption for a menu command.
    return std::any_of(std::begin(kExpected), std::end(kExpected),
                       [&](const Expect& e) { return e.what == what && type == e.type && field == e.field; });
  };
  // The opposite direction to the first test: it starts from what is registered, so a type added
  // to the registry is looked at without any change here. The engine's own types pass through the
  // same loop, and one that carries a heading, tooltip, bound, hidden mark or menu command needs
  // rows in the table like the game's types.
  for (const eng::TypeInfo* type : eng::Registry::Get().All()) {
    // Together with the first test this makes the two sets of captions equal: "Find Letters" must
    // be found on LogoLedController, and a second command registered there without a row would
    // fail here. It runs for uncovered types as well, where any command fails.
    for (const eng::MenuInfo& m : type->menu) EXPECT_TRUE(listed(type->name, m.caption, What::Menu)) << type->name;
    // Headings and tooltips are not asked about in this loop. For a type in the table they are
    // held only to the rows that the first test checks.
    for (const eng::FieldInfo& f : type->fields) {
      // Reads as "hidden implies a row". A visible field passes at once; randomSeed of
      // KenBurnsEffect is hidden and passes because its Hidden row exists. Dropping that row would
      // leave the first test green and fail here.
      EXPECT_TRUE(!f.hidden || listed(type->name, f.name, What::Hidden)) << type->name << "." << f.name;
      // The same form for limits on the field itself. Their value is not looked at: jaw of
      // BlendshapeMultipliers with limits other than 0 to 3 passes here and fails in the first
      // test.
      EXPECT_TRUE(!f.bounds.Any() || listed(type->name, f.name, What::Bounds)) << type->name << "." << f.name;
      // Member limits are looked up by dotted name, built the way the table writes it: field
      // leftArm and member hintWeight give "leftArm.hintWeight". When two fields have the same
      // members, each needs its own rows, as leftArm and rightArm have.
      for (const eng::FieldMeta& m : f.members)
        EXPECT_TRUE(!m.bounds.Any() || listed(type->name, f.name + "." + m.name, What::Bounds))
            << type->name << "." << f.name << "." << m.name;
    }
    // A type with rows is done at this point. The part below admits no description at all, so it
    // would fail such a type for the very headings and tooltips the table lists.
    if (covered.count(type->name)) continue;
    // Not in the table: it must describe nothing (the engine's own types, and kWithout).
    EXPECT_TRUE(type->menu.empty()) << type->name;
    // Unlike the loop above, this one also rejects headings and tooltips. The first heading given
    // to a type in kWithout, say HandsGesture, therefore fails here until the type gets its rows
    // in kExpected and leaves kWithout.
    for (const eng::FieldInfo& f : type->fields) {
      // The field is passed as its FieldMeta part, so only what is said about the field itself
      // counts; its members get their own calls.
      EXPECT_FALSE(Describes(f)) << type->name << "." << f.name;
      // The message names the field that holds the member, not the member itself, so with several
      // members each has to be looked at.
      for (const eng::FieldMeta& m : f.members) EXPECT_FALSE(Describes(m)) << type->name << "." << f.name;
    }
  }
  // That these types carry nothing was settled above: being outside covered, they had their menu
  // and fields checked for any description. What remains is to check that the list itself still
  // holds.
  for (const std::string& name : kWithout) {
    // A name that is no longer registered would otherwise go unnoticed, because the main loop
    // meets only types the registry holds.
    EXPECT_NE(eng::Registry::Get().Find(name), nullptr) << name;
    // A type belongs in one of the two lists. Adding a row for AudioOutputTap to kExpected without
    // taking the name out of kWithout fails at this line.
    EXPECT_FALSE(covered.count(name)) << name;
  }
}
