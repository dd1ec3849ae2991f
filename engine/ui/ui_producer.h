#pragma once
// UiProducer: the UI as a producer of the render world: once per frame it walks the
// canvases and brings its flat list of compact draw items up to date, in
// drawing order. An item carries no owned string: sprite, texture and text
// are interned ids (RenderWorld::strings()).
//
// Order: screen canvases of all loaded scenes by sortingOrder (ties in scene
// order; world-space canvases are left to whoever shows their camera), each tree depth first (an object before its children, children in
// order): later items are drawn on top. Only objects active in the
// hierarchy and enabled components draw.
//
// Colours already carry the combined CanvasGroup alpha and, for a control's
// target graphic, the control's state tint. Rectangles and font sizes are in
// screen pixels.
//
// Items by kind:
//   Image         rect in `color`; `name` the sprite (0: solid); imageType, fill*
//   RawImage      `name` the texture through `uvRect` (texture units); `repeat`
//   Text          `name` the text, laid out in rect with fontSize, alignment, bold, wrap
//   Caret         the focused input field's caret: a thin rect at the end of
//                 its text, in the text's colour (the front end blinks it)
//   SliderTrack,  a slider's default parts, for those the designer gave no
//   SliderFill,   graphic: the track (the slider's rect), the fill (from the
//   SliderHandle  left to the value) and the handle; fillAmount holds the
//                 slider's normalised value
//
// Below a RectMask an item is `clipped` to the mask's rectangle `clip`; one
// wholly outside it is not listed.
//
// Each enabled Graphic keeps a proxy here (its interned name and the text
// version it was interned at), made in OnEnable and freed in OnDisable, so
// an unchanged label is never interned or compared by text again.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas;
class Engine;
class Graphic;
class Object;

enum class UiItemKind : uint8_t { Image, RawImage, Text, Caret, SliderTrack, SliderFill, SliderHandle };

struct UiItem {
  UiItemKind kind = UiItemKind::Image;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  TextAlignment alignment = TextAlignment::TopLeft;
  int8_t fillOrigin = 0;
  bool fillClockwise = true;
  bool repeat = false;
  bool bold = false;
  bool wrap = false;
  bool clipped = false;  // drawn only inside `clip` (a RectMask above it)
  TextId name = 0;  // sprite, texture or text
  Rect rect;
  Color color;
  float fillAmount = 1;
  Rect uvRect{0, 0, 1, 1};
  float fontSize = 0;
  Rect clip;
  bool operator==(const UiItem&) const = default;
};

// What a world-space canvas shows on its camera's texture: its items as
// ExtractCanvas gives them, with a version bumped whenever they change.
struct WorldCanvasItems {
  uint64_t camera = 0;  // the entity id of the canvas's worldCamera
  uint64_t canvas = 0;  // the canvas's entity id
  uint64_t version = 0;  // never the same for different items
  std::vector<UiItem> items;
};

// A label outside any canvas, drawn where its object stands in the world.
struct WorldLabelItem {
  uint64_t order = 0;  // its object's entity id: scene order
  Vec3 position;
  TextId text = 0;
  float fontSize = 0;  // as drawn: fitted to `box` with bestFit
  Vec2 box;            // its RectTransform's size, in the units of fontSize; zero without one
  bool bold = false;
  bool wrap = false;
  Color color;
  bool operator==(const WorldLabelItem&) const = default;
};

class UiProducer : public RenderProducer {
 public:
  explicit UiProducer(Engine& engine) : engine_(engine) {}
  // The UI producer of an engine (installed when the engine is built).
  static UiProducer& Of(Engine& engine);

  bool Extract(RenderWorld& world) override;
  void Invalidate(RenderWorld& world) override;

  // The items of the last extraction, in drawing order (screen canvases).
  std::span<const UiItem> Items() const { return items_; }
  // The items of one canvas now, into `out` (a world-space canvas, drawn
  // on its camera's texture by whoever shows it).
  void ExtractCanvas(const Canvas& canvas, std::vector<UiItem>& out);
  // The world-space root canvases with a camera, in scene order.
  std::span<const WorldCanvasItems> WorldCanvases() const { return worldCanvases_; }
  // The enabled labels outside any canvas, in scene order.
  std::span<const WorldLabelItem> WorldLabels() const { return worldLabels_; }

  // Graphic's proxy, made when it starts drawing and freed when it stops.
  void Attach(Graphic& graphic);
  void Detach(Graphic& graphic);

 private:
  struct GraphicProxy {
    TextId name = 0;
    uint64_t textVersion = 0;
    bool textKnown = false;
    bool operator==(const GraphicProxy&) const = default;
  };
  friend class UiDrawWalk;
  TextId NameOf(Graphic& graphic, RenderWorld& world);

  bool ExtractWorldCanvases(const std::vector<Canvas*>& canvases);
  bool ExtractWorldLabels(RenderWorld& world);

  std::vector<UiItem> items_;
  std::vector<WorldCanvasItems> worldCanvases_;
  std::vector<UiItem> scratch_;        // a world canvas's items being compared
  std::vector<Label*> looseLabels_;    // enabled labels outside a canvas when enabled, by entity id
  std::vector<WorldLabelItem> worldLabels_;
  uint64_t worldVersion_ = 0;  // the last version given to a world canvas's items (never reused)
  bool rebuild_ = false;  // invalidated: the next extraction reports a change
  ProxyPool<GraphicProxy> proxies_;
  std::unordered_map<const Graphic*, Color> tints_;  // kept between frames for its buckets
  Engine& engine_;
};

}  // namespace eng
