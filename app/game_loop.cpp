#include "app/game_loop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

#include "app/display.h"
#include "app/editor_view.h"
#include "app/record_session.h"
#include "app/input_mapping.h"
#include "app/input_script.h"
#include "app/screenshot.h"
#include "app/tv_picture.h"
#include "app/script_runner.h"
#include "app/ui_renderer.h"
#include "direction/regia_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/draw_list.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"

namespace app {

namespace {

constexpr const char* kGameName = "quizshow";

// Headless there is no SDL event loop to turn Ctrl-C into a quit, so the
// signal is caught here and the run ends in order (settings flushed).
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int) { g_stopSignal = 1; }

// SDL and its libraries for the length of a run.
class SdlLibraries {
 public:
  explicit SdlLibraries(bool video) {
    // Headless needs no subsystem: the software renderer draws into memory.
    if (SDL_Init(video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0)
      throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
      eng::Log::Warning(std::string("PNG images unavailable: ") + IMG_GetError());
  }
  ~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
};

// The settings file in the user's data folder, installed into the game's
// engine and flushed when the run ends, however it ends. It outlives the
// engine, whose scenes may still write settings as they are torn down.
class SettingsSession {
 public:
  explicit SettingsSession(const std::string& dataDirOverride) {
    if (auto dir = eng::DataDir::Resolve(kGameName, dataDirOverride))
      store_.emplace(eng::DataDir::SettingsFile(*dir));
    else
      eng::Log::Warning("settings will not be kept: no data folder");
  }
  ~SettingsSession() {
    if (store_) store_->Flush();
  }
  SettingsSession(const SettingsSession&) = delete;
  SettingsSession& operator=(const SettingsSession&) = delete;

  void InstallInto(eng::Engine& engine) {
    if (store_) eng::Settings::Of(engine).Use(&*store_);
  }

 private:
  std::optional<eng::SettingsStore> store_;
};

// Measures real frame times, and keeps a window that is not synced to the
// display (a virtual display, say) from spinning far faster than it refreshes.
class FrameClock {
 public:
  explicit FrameClock(SDL_Window* window) : last_(SDL_GetPerformanceCounter()) {
    SDL_DisplayMode mode;
    if (window && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
      minFrame_ = 1.0 / mode.refresh_rate;
  }
  // Seconds since the previous call (or construction), at most kMaxRealDt.
  double Tick() {
    double elapsed = Since(last_);
    if (elapsed < minFrame_) {
      SDL_Delay(static_cast<Uint32>((minFrame_ - elapsed) * 1000));
      elapsed = Since(last_);
    }
    last_ = SDL_GetPerformanceCounter();
    return std::min(elapsed, kMaxRealDt);
  }

 private:
  static double Since(Uint64 then) {
    return static_cast<double>(SDL_GetPerformanceCounter() - then) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  Uint64 last_;
  double minFrame_ = 1.0 / 60.0;
};

class Game {
 public:
  Game(const Options& options, Display& display, std::vector<ScriptCommand> script)
      : options_(options), display_(display), script_(std::move(script)), settings_(options.dataDir) {
    eng::Resources::Of(engine_).SetRoot(options_.contentDir);
    settings_.InstallInto(engine_);
    // The device closes with the engine, before the SDL libraries shut down.
    eng::AudioSystem::Of(engine_).Init(!display_.headless());
    if (options_.edit) engine_.SetMode(eng::Engine::Mode::Edit);  // before anything loads: the scene comes up at rest
    if (options_.seed) eng::Random::Seed(*options_.seed);         // before anything draws a number
    engine_.screenSize = display_.PixelSize();
    engine_.scenes().SetSceneFolder(std::filesystem::path(options_.contentDir) / "scenes");
    renderer_.emplace(engine_, display_.renderer(), std::filesystem::path(options_.contentDir) / "images");
    picture_.emplace(display_.renderer(), *renderer_);
    editorView_.emplace(display_.renderer());
    // A window draws every frame, so every frame extracts; offscreen only the frames saved do.
    engine_.render().autoExtract = !display_.headless();
    if (!display_.headless()) SDL_StartTextInput();
  }
  ~Game() {
    if (!display_.headless()) SDL_StopTextInput();
  }

  // Throws SceneError. A recording run without --scene plays the stored current episode.
  void LoadScene() {
    const bool stored = !options_.recordDir.empty() && !options_.sceneGiven;
    engine_.scenes().LoadSceneNow(stored ? CurrentEpisodeScene(engine_) : options_.scene);
  }
  // Throws std::runtime_error when the folder cannot be made.
  void Record(const std::string& folder) { record_.emplace(engine_, folder); }
  // Once the scene is loaded: false when it has no director that can start.
  bool BeginRecording() { return record_->Begin(); }
  // Why a --record run failed; empty when it did not.
  std::string RecordError() const { return record_ ? record_->Error() : std::string(); }
  std::string TvScenes() { return app::TvScenes(engine_.scenes().SceneFolder()); }

  // Returns false when a screenshot could not be saved.
  bool Run(bool scriptQuits) {
    const bool fixed = options_.dt.has_value() || display_.headless();
    const double fixedDt = options_.dt.value_or(kHeadlessDefaultDt);
    const bool unbounded = display_.headless() && !options_.frames && !scriptQuits && !record_;
    if (unbounded)
      eng::Log::Info("headless run without --frames or a script that quits: stopping when the episode ends, "
                     "or after " + std::to_string(static_cast<int>(kHeadlessCapSeconds)) +
                     " s of game time with no episode underway");
    FrameClock clock(display_.window());
    for (int64_t frame = 1;; ++frame) {
      PollEvents();
      if (g_stopSignal) engine_.Quit();
      for (const ScriptCommand& c : script_.TakeDue(engine_.time().unscaledTime))
        if (!ToConsole(c)) RunCommand(c, engine_, shots_);
      const double dt = fixed ? fixedDt : clock.Tick();
      engine_.Step(static_cast<float>(dt));
      if (record_) record_->AfterFrame();
      const bool last = engine_.QuitRequested() || (record_ && record_->Done()) ||
                        (options_.frames && frame >= *options_.frames) || (unbounded && HeadlessRunOver());
      if (last && record_) record_->End();
      if (last && !options_.screenshotFile.empty()) shots_.push_back(options_.screenshotFile);
      // Offscreen, only frames someone will look at are drawn; in a window,
      // only frames that differ from the one on screen.
      if (!display_.headless() || !shots_.empty()) {
        if (engine_.render().packet().frame != engine_.time().frameCount || !engine_.render().packet().world)
          engine_.render().Extract(engine_.time().frameCount, engine_.screenSize);
        if (!shots_.empty() || NeedsDrawing()) DrawFrame();
      }
      if (last) return shotsOk_;
    }
  }

 private:
  // A headless run that nothing else ends: over once its scene's episode has
  // ended, or at the cap while no episode is running or about to start.
  bool HeadlessRunOver() {
    eng::Scene* scene = engine_.scenes().Active();
    if (scene != watchedScene_) {  // the director is looked for once a scene
      watchedScene_ = scene;
      director_ = scene ? direction::RegiaController::FindIn(*scene) : nullptr;
    }
    const direction::RegiaController* director = director_.get();
    const bool running = director && director->EpisodeRunning();
    episodeSeen_ = episodeSeen_ || running;
    if (running || (director && director->StartPending())) return false;
    return episodeSeen_ || engine_.time().unscaledTime >= kHeadlessCapSeconds;
  }

  bool NeedsDrawing() const {
    return redraw_ || consoleDrawn_ != console_.version() ||
           renderer_->Changed(engine_.render().packet(), engine_.time().unscaledTime);
  }

  void DrawFrame() {
    renderer_->Clear();
    // The studio and the people in it as filmed, then the UI over the picture.
    picture_->Draw(engine_.render().packet(), engine_.time().unscaledTime);
    renderer_->DrawPacket(engine_.render().packet(), engine_.time().unscaledTime);
    editorView_->Draw(engine_.render().packet());  // edit mode's markers, over the picture
    if (console_.IsOpen()) renderer_->DrawConsole(console_);
    consoleDrawn_ = console_.version();
    redraw_ = false;
    for (const std::string& file : shots_) shotsOk_ = SaveScreenshot(display_.renderer(), file) && shotsOk_;
    shots_.clear();
    display_.Present();
  }

  // Typed text and keys of a script go where a person's would: to the console while it is open.
  bool ToConsole(const ScriptCommand& c) {
    if (c.kind == ScriptCommand::Kind::Text) return console_.Handle(eng::InputEvent::Typed(c.text), engine_);
    if (c.kind == ScriptCommand::Kind::Key) return console_.Handle(eng::InputEvent::Pressed(c.key), engine_);
    return false;
  }

  void PollEvents() {
    if (display_.headless()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        engine_.Quit();
      } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                   event.window.event == SDL_WINDOWEVENT_RESTORED)) {
        redraw_ = true;  // the window lost what it showed
      } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        picture_->ForgetTargets();  // the monitors' textures lost what they held
        redraw_ = true;
      } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        engine_.screenSize = display_.PixelSize();
        redraw_ = true;
      } else if (auto input = MapInput(event, display_.WindowSize())) {
        if (!console_.Handle(*input, engine_)) engine_.PushInput(*input);
      }
    }
  }

  const Options& options_;
  Display& display_;
  InputScript script_;
  SettingsSession settings_;  // before the engine: the store outlives it
  eng::Engine engine_;
  eng::Console console_;  // F1 opens it
  bool redraw_ = true;       // the window needs a full picture whatever changed
  uint64_t consoleDrawn_ = 0;
  // Declared after the engine so it goes first: the UI stops measuring with
  // its fonts before the scenes are torn down.
  std::optional<UiRenderer> renderer_;
  std::optional<TvPicture> picture_;
  std::optional<EditorView> editorView_;
  std::optional<RecordSession> record_;  // a --record run; goes before the engine
  eng::Scene* watchedScene_ = nullptr;
  eng::Ref<direction::RegiaController> director_;  // of watchedScene_
  bool episodeSeen_ = false;  // an episode of this run has been running
  std::vector<std::string> shots_;
  bool shotsOk_ = true;
};

}  // namespace

int RunGame(const Options& given) {
  Options options = given;
  std::vector<ScriptCommand> script;
  if (!options.inputFile.empty()) {
    try {
      script = LoadInputScript(options.inputFile);
    } catch (const InputScriptError& e) {
      std::fprintf(stderr, "quizshow: %s\n", e.what());
      return 2;
    }
  }
  try {
    SdlLibraries sdl(!options.headless);
    Display display = options.headless ? Display::Offscreen(options.width, options.height)
                                       : Display::Window("quizshow", options.width, options.height);
    const bool scriptQuits = ScriptQuits(script);
    Game game(options, display, std::move(script));
    if (!options.recordDir.empty()) game.Record(options.recordDir);
    const bool recording = !options.recordDir.empty();
    try {
      game.LoadScene();
    } catch (const eng::SceneError& e) {
      std::fprintf(stderr, "quizshow: %s\n", e.what());
      if (recording) std::fprintf(stderr, "quizshow: TV scenes to record: %s\n", game.TvScenes().c_str());
      return 1;
    }
    if (recording && !game.BeginRecording()) {
      std::fprintf(stderr, "quizshow: %s\nquizshow: TV scenes to record: %s\n",
                   eng::EscapeForLog(game.RecordError()).c_str(), game.TvScenes().c_str());
      return 1;
    }
    if (options.headless) {
      std::signal(SIGINT, OnStopSignal);
      std::signal(SIGTERM, OnStopSignal);
    }
    if (!game.Run(scriptQuits)) {
      std::fprintf(stderr, "quizshow: a screenshot could not be saved\n");
      return 1;
    }
    if (const std::string error = game.RecordError(); !error.empty()) {
      std::fprintf(stderr, "quizshow: %s\n", eng::EscapeForLog(error).c_str());
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quizshow: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
