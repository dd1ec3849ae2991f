// The TV episode's broadcast graphics checked on the UI model (rectangles and
// measured text, not pixels) at three screen sizes, at every moment the
// episode shows something new: no two sibling graphics overlap unless one is
// meant to sit on the other, nothing leaves the box it sits in or reaches
// into the strip along the bottom, no text leaves its box, and no wrapped
// line breaks inside a word. The monitor captions and the podium names, labels
// in the studio, are held to the same text rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_producer.h"

namespace {

using eng::Label;
using eng::Object;
using eng::Rect;
using eng::Vec2;

constexpr float kDt = 1.0f / 64;
constexpr float kSlack = 0.5f;  // pixels: edges that touch do not overlap

// Sibling pairs, by object name, where the first is meant to lie under the
// second: a backing under its text, a field's placeholder where its text goes.
struct MeantToOverlap {
  const char* under;
  const char* over;  // null: every sibling
};
constexpr MeantToOverlap kMeantToOverlap[] = {
    {"Sfondo", nullptr},        // the scoreboard card's background
    {"Fondo", nullptr},         // a scoreboard row's background
    {"Border", nullptr},        // an answer box's frame
    {"Body", nullptr},          // the face of an answer box, clue or row
    {"Fascia", "Question"},     // the question band under the question
    {"Fascia", "Prompt"},       // the ordering game's band under its prompt
    {"Fascia", "Titolo"},       // the scoreboard's title band
    {"Targa", "Heading"},       // the plate under a game's name
    {"Placeholder", "Text"},    // an input field's hint, hidden once typed in
};

bool MeantTo(const std::string& a, const std::string& b) {
  for (const MeantToOverlap& m : kMeantToOverlap)
    if ((a == m.under && (!m.over || b == m.over)) || (b == m.under && (!m.over || a == m.over))) return true;
  return false;
}

std::string Describe(const Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f %.1fx%.1f)", r.x, r.y, r.w, r.h);
  return text;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.Right() <= outer.Right() + kSlack &&
         inner.Bottom() <= outer.Bottom() + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.Right() - kSlack && b.x < a.Right() - kSlack && a.y < b.Bottom() - kSlack && b.y < a.Bottom() - kSlack;
}

const Label* LabelOn(const Object& o) {
  const Label* l = o.GetComponent<Label>();
  return l && l->enabled() ? l : nullptr;
}

// Whether the object draws anything itself: an enabled graphic that is not
// an empty text.
bool Draws(const Object& o) {
  for (const auto& c : o.Components()) {
    const auto* g = dynamic_cast<const eng::Graphic*>(c.get());
    if (!g || !g->enabled()) continue;
    const auto* l = dynamic_cast<const Label*>(g);
    if (!l || !l->Text().empty()) return true;
  }
  return false;
}

// Whether the object or anything active below it draws.
bool Shows(const Object& o) {
  if (!o.ActiveInHierarchy()) return false;
  if (Draws(o)) return true;
  for (const Object* c : o.Children())
    if (Shows(*c)) return true;
  return false;
}

class LayoutCheck {
 public:
  LayoutCheck(eng::Engine& engine, std::string moment) : engine_(engine), moment_(std::move(moment)) {}

  // A screen canvas's tree: every shown object within `area` and within its
  // parent's box, siblings apart, texts in their boxes.
  void Tree(const Object& root, const Rect& area) {
    for (const Object* c : root.Children())
      if (Shows(*c)) Visit(*c, area);
  }

  // A label in the studio: its text within its box, no word broken.
  void StudioLabel(const Label& label) {
    const eng::RectTransform* rt = label.rectTransform();
    if (!rt) {
      Fail(label.object()->Path() + ": no box to fit its text in");
      return;
    }
    const Rect box = rt->LocalRect();
    TextFits(label, label.TextBounds(), box, label.DrawnFontSize(), box.w);
  }

  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void Visit(const eng::Object& o, const Rect& parent) {
    const Rect box = eng::FrameOf(o).rect;
    if (o.GetComponent<eng::RectTransform>() && Draws(o) && !Inside(box, parent))
      Fail(o.Path() + " " + Describe(box) + " leaves the box it sits in " + Describe(parent));
    if (const Label* l = LabelOn(o); l && !l->Text().empty()) {
      const eng::UiFrame frame = eng::FrameOf(o);
      TextFits(*l, l->ScreenTextBounds(), box, l->DrawnFontSize(frame) * frame.scale.y, box.w);
    }
    std::vector<const eng::Object*> shown;
    for (const eng::Object* c : o.Children())
      if (Shows(*c)) shown.push_back(c);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Rect a = eng::FrameOf(*shown[i]).rect, b = eng::FrameOf(*shown[j]).rect;
        if (Overlap(a, b) && !MeantTo(shown[i]->name, shown[j]->name))
          Fail(shown[i]->Path() + " " + Describe(a) + " overlaps " + shown[j]->name + " " + Describe(b));
      }
    // A container without a box of its own (a page) passes its parent's on.
    const Rect inner = o.GetComponent<eng::RectTransform>() ? box : parent;
    for (const eng::Object* c : shown) Visit(*c, inner);
  }

  // `bounds` the measured text and `box` its rectangle, in the same units;
  // `fontSize` the size it is drawn at and `wrapWidth` where it wraps.
  void TextFits(const Label& l, const Rect& bounds, const Rect& box, float fontSize, float wrapWidth) {
    const std::string who = l.object()->Path() + " \"" + l.Text() + "\"";
    if (!Inside(bounds, box)) Fail(who + ": text " + Describe(bounds) + " outside its box " + Describe(box));
    if (!l.wrap) return;
    const eng::TextMeasure& measure = eng::TextMeasure::Of(engine_);
    std::istringstream words(l.Text());
    for (std::string word; words >> word;)
      if (measure.Measure(word, {fontSize, l.bold, 0}).x > wrapWidth + kSlack)
        Fail(who + ": \"" + word + "\" breaks inside itself at " + std::to_string(fontSize));
  }

  void Fail(const std::string& what) { failures_.push_back(moment_ + ": " + what); }

  eng::Engine& engine_;
  std::string moment_;
  std::vector<std::string> failures_;
};

// What the viewer sees of the graphics: the shown objects and their texts.
std::string Picture(const Object& o) {
  if (!Shows(o)) return {};
  std::string out = o.name;
  if (const Label* l = LabelOn(o)) out += "=" + l->Text();
  out += "{";
  for (const Object* c : o.Children()) out += Picture(*c);
  return out + "}";
}

struct ScreenSize {
  float w, h;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class EpisodeGraphicsLayout : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(EpisodeGraphicsLayout, FitsAtEveryNewGraphic) {
  const ScreenSize size = GetParam();
  eng::Random::Seed(11);
  eng::Engine engine;
  engine.screenSize = {size.w, size.h};
  eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
  const Object* canvas = scene.Find("Canvas");
  const Object* strip = scene.Find("Schermo/Nastro");
  ASSERT_TRUE(canvas && strip);
  std::vector<const Label*> studioLabels;
  for (const char* path : {"Studio/Monitor/Canvas Monitor 1/Cornice/Categoria",
                           "Studio/Monitor/Canvas Monitor 2/Cornice/Categoria",
                           "Studio/Monitor/Canvas Monitor 3/Cornice/Categoria", "Studio/Podio 1/Nome",
                           "Studio/Podio 2/Nome"}) {
    const Object* o = scene.Find(path);
    ASSERT_NE(o, nullptr) << path;
    studioLabels.push_back(o->GetComponent<Label>());
  }
  auto* player = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>();
  const Rect above = {0, 0, size.w, eng::FrameOf(*strip).rect.y};

  std::vector<std::string> failures;
  std::set<std::string> gamesChecked;
  std::string last;
  int moments = 0;
  for (int frame = 1; frame <= 64 * 105; ++frame) {
    engine.Step(kDt);
    std::string picture = Picture(*canvas);
    for (const Label* l : studioLabels) picture += "|" + l->Text();
    if (picture == last) continue;
    last = picture;
    ++moments;
    char moment[64];
    std::snprintf(moment, sizeof moment, "%.0fx%.0f at %.3f s", size.w, size.h, player->time());
    LayoutCheck check(engine, moment);
    check.Tree(*canvas, above);
    for (const Label* l : studioLabels) check.StudioLabel(*l);
    failures.insert(failures.end(), check.failures().begin(), check.failures().end());
    for (const Object* game : canvas->Children())
      if (game->ActiveInHierarchy()) gamesChecked.insert(game->name);
  }
  EXPECT_GE(moments, 30) << "the questions, clues, rows and scores each come as a new picture";
  EXPECT_EQ(gamesChecked, (std::set<std::string>{"LineaGiusta", "Tabellone", "TreIndizi", "ZuzizEzuvu"}));
  // The same fault shows at many moments: the first few tell it.
  for (size_t i = 0; i < failures.size() && i < 25; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " faults";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EpisodeGraphicsLayout,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{720, 1280}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(static_cast<int>(info.param.w)) + "x" +
                                  std::to_string(static_cast<int>(info.param.h));
                         });

// Edit mode shows the set at rest: none of the panels play would hide until
// the episode shows them, and the podium names and scores.
TEST(EpisodeGraphicsAtRest, EditModeShowsTheSetWithoutTheGamePanels) {
  eng::Engine engine;
  engine.SetMode(eng::Engine::Mode::Edit);
  engine.scenes().LoadSceneNow("episodio_1");
  std::vector<std::string> texts;
  for (const eng::DrawItem& item : eng::BuildDrawList(engine))
    if (item.kind == eng::DrawKind::Text) texts.push_back(item.text);
  EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
  std::vector<std::string> studio;
  for (const eng::WorldLabelItem& label : eng::UiProducer::Of(engine).WorldLabels())
    studio.push_back(engine.render().strings().Get(label.text));
  EXPECT_EQ(studio, (std::vector<std::string>{"Bonaria", "0", "Efis", "0"}));
}

}  // namespace
