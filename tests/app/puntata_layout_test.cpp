// The single-player scene's longest texts on a portrait screen, checked on
// the UI model (rectangles, and text measured with the window's fonts): an
// answer of one long word stays whole in its box, and a long player name
// stays clear of the title.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ui_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measure.h"

namespace {

constexpr float kSlack = 0.5f;  // pixels

struct Screen {
  float w, h;
};

// The label's text in screen pixels at the size it is drawn at, and its box.
struct Fitted {
  eng::Rect text, box;
  float pixelSize;
};

Fitted Fit(eng::Object& o, const std::string& text) {
  auto* label = o.GetComponent<eng::Label>();
  label->SetText(text);
  label->ForceMeshUpdate();
  const eng::UiFrame frame = eng::FrameOf(o);
  return {label->ScreenTextBounds(), frame.rect, label->DrawnFontSize(frame) * frame.scale.y};
}

bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.Right() <= outer.Right() + kSlack;
}

TEST(PuntataLayout, LongTextsStayInTheirBoxesOnEveryScreen) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const Screen size : {Screen{1280, 720}, Screen{1024, 768}, Screen{720, 1280}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    eng::Engine engine;
    engine.screenSize = {size.w, size.h};
    // The window's measurer, on a memory surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto ui = std::make_unique<app::UiRenderer>(engine, renderer, std::filesystem::path(QS_CONTENT_DIR) / "images");
    eng::Scene& scene = engine.scenes().LoadSceneNow("Puntata");
    engine.Step(1.0f / 64);
    const eng::TextMeasure& measure = eng::TextMeasure::Of(engine);

    for (int i = 0; i < 4; ++i) {
      eng::Object* answer = scene.Find("Canvas/ZuzizEzuvu/Game/Answers/Answer" + std::to_string(i) + "/Text");
      ASSERT_NE(answer, nullptr);
      const Fitted f = Fit(*answer, "Sos Mamuthones");
      const bool bold = answer->GetComponent<eng::Label>()->bold;
      EXPECT_LE(measure.Measure("Mamuthones", {f.pixelSize, bold, 0}).x, f.box.w + kSlack)
          << "the word breaks inside itself at " << f.pixelSize;
    }

    eng::Object* title = scene.Find("Canvas/TopBar/Header/Title");
    eng::Object* player = scene.Find("Canvas/TopBar/Player");
    ASSERT_TRUE(title && player);
    const Fitted t = Fit(*title, "Quiz de Sardigna");
    const Fitted p = Fit(*player, "Maria Giuanna Serra");
    EXPECT_TRUE(Inside(t.text, t.box)) << "title " << t.text.x << ".." << t.text.Right();
    EXPECT_TRUE(Inside(p.text, p.box)) << "player " << p.text.x << ".." << p.text.Right();
    EXPECT_LE(t.text.Right(), p.text.x + kSlack);
    engine.scenes().UnloadAll();
    ui.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  TTF_Quit();
}

}  // namespace
