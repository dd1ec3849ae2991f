/*
 * Turns an engine's canvases into flat lists of draw items and reports whether anything differs
 * from the previous extraction. Extract gathers the root canvases, collects the tints of their
 * controls, then walks each canvas with UiDrawWalk, which overwrites the old list in place and
 * compares as it goes. World-space canvases and labels outside a canvas follow, each compared with
 * its stored entry. The walks share tints_, so the screen walk has to end before a world canvas is
 * extracted. Item names come from NameOf, which caches interned ids in the proxies that Attach
 * makes and Detach frees.
 */
#include "engine/ui/ui_producer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_kind.h"

namespace eng {

using ui_walk::Clip;
using ui_walk::ForEachOfKind;
using ui_walk::HasGraphic;

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Scales the alpha already there instead of replacing it: 0.5 under a group alpha of 0.5 gives
// 0.25.
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

thread_local std::vector<Canvas*> t_roots;  // reused: walks allocate nothing once warm
thread_local std::vector<Canvas*> t_worldRoots;

}  // namespace

// Fills the producer's items in place, noting whether any differs from last frame's.
class UiDrawWalk {
 public:
  // Writes into `out` in place from its start, noting whether anything differs.
  UiDrawWalk(UiProducer& p, RenderWorld& world, Engine& engine, std::vector<UiItem>& out)
      : p_(p), world_(world), out_(out) {
    // Looked up once per walk, so every label is tested against the same focused field.
    focused_ = EventSystem::Of(engine).Focused();
  }

  // Drops what is left of the previous contents; true when anything changed.
  bool Finish() {
    // Put appends when it runs past the end, so count_ can only be equal to or below the size
    // here. A shorter list is a change even if every item written matched.
    if (count_ != out_.size()) {
      out_.resize(count_);
      changed_ = true;
    }
    return changed_;
  }

  // The kind bits alone choose the static_cast, so a component's bits must agree with its real
  // type. A graphic with none of the three kinds lists nothing.
  void Graphic(eng::Graphic& g, const UiFrame& frame, float alpha, bool, const Clip& clip) {
    clip_ = &clip;
    UiItem item;
    item.rect = frame.rect;
    item.color = Shade(g, alpha);
    const uint32_t bits = g.KindBits();
    if (bits & ui_kind::kImage) {
      auto& image = static_cast<Image&>(g);
      item.kind = UiItemKind::Image;
      item.name = p_.NameOf(g, world_);
      item.imageType = image.imageType;
      item.fillMethod = image.fillMethod;
      item.fillOrigin = static_cast<int8_t>(image.fillOrigin);
      item.fillClockwise = image.fillClockwise;
      item.fillAmount = image.EffectiveFill();
    } else if (bits & ui_kind::kRawImage) {
      auto& raw = static_cast<RawImage&>(g);
      item.kind = UiItemKind::RawImage;
      item.name = p_.NameOf(g, world_);
      item.uvRect = raw.uvRect;
      item.repeat = raw.repeat;
    } else if (bits & ui_kind::kLabel) {
      auto& label = static_cast<Label&>(g);
      item.kind = UiItemKind::Text;
      item.name = p_.NameOf(g, world_);
      item.fontSize = label.DrawnFontSize(frame) * frame.scale.y;
      item.alignment = label.alignment;
      item.bold = label.bold;
      item.wrap = label.wrap;
      Put(item);
      // Put after the text so that the caret is drawn on top of it.
      Caret(label, frame, alpha);
      return;
    } else {
      return;
    }
    Put(item);
  }

  // Default track, fill and handle for the parts without a graphic.
  void Slider(eng::Slider& s, const UiFrame& frame, float alpha, bool, const Clip& clip) {
    clip_ = &clip;
    const bool ownGraphic = HasGraphic(s.object());
    const float n = s.NormalizedValue();
    const Color tint = WithAlpha(s.Tint(), alpha);
    auto part = [&](UiItemKind kind, Rect r) {
      UiItem item;
      item.kind = kind;
      item.rect = r;
      item.color = tint;
      item.fillAmount = n;
      Put(item);
    };
    const Rect r = frame.rect;
    if (!ownGraphic) part(UiItemKind::SliderTrack, r);
    RectTransform* fill = s.fillRect.get();
    // A part with its own graphic is drawn by that graphic and skipped here. Without a rect object
    // the part is computed: for a slider at x 100, 200 wide and 10 high, with n = 0.25, the fill
    // is 50 wide and the handle is a 10 x 10 square from x 145, centred on the value at 150.
    if (!fill || !HasGraphic(fill->object()))
      part(UiItemKind::SliderFill, fill ? fill->WorldRect() : Rect{r.x, r.y, r.w * n, r.h});
    RectTransform* handle = s.handleRect.get();
    if (!handle || !HasGraphic(handle->object()))
      part(UiItemKind::SliderHandle, handle ? handle->WorldRect() : Rect{r.x + r.w * n - r.h * 0.5f, r.y, r.h, r.h});
  }

  // The tints of the controls' target graphics, found before drawing (a
  // control may sit below or beside the graphic it tints).
  void CollectTints(Object& o) {
    ForEachOfKind<Selectable>(o, ui_kind::kSelectable, [&](Selectable& s) {
      if (!s.enabled()) return;
      if (eng::Graphic* g = s.targetGraphic.get()) {
        auto [it, fresh] = p_.tints_.try_emplace(g, s.Tint());
        // Several controls may share one target graphic; their tints multiply, so two of 0.5 leave
        // 0.25.
        if (!fresh) it->second = Multiply(it->second, s.Tint());
      }
    });
    for (int i = 0; i < o.ChildCount(); ++i)
      if (Object* child = o.Child(i); child->ActiveInHierarchy()) CollectTints(*child);
  }

 private:
  // Under a mask an item carries the mask's rectangle, and one wholly
  // outside it is left out.
  void Put(UiItem item) {
    // Tested before anything is written: a hidden item must not advance count_, or the list would
    // keep a stale entry in its place.
    if (clip_ && clip_->on) {
      if (clip_->Hides(item.rect)) return;
      item.clipped = true;
      item.clip = clip_->rect;
    }
    // Slots left from the last frame are reused and written only when they differ, so an unchanged
    // UI copies nothing into the list and leaves changed_ false.
    if (count_ < out_.size()) {
      if (!(out_[count_] == item)) {
        out_[count_] = item;
        changed_ = true;
      }
    } else {
      out_.push_back(item);
      changed_ = true;
    }
    ++count_;
  }

  Color Shade(const eng::Graphic& g, float alpha) const {
    Color c = g.color;
    // Most useful when no control tints anything: the lookup per graphic is then skipped.
    if (!p_.tints_.empty())
      if (auto it = p_.tints_.find(&g); it != p_.tints_.end()) c = Multiply(c, it->second);
    return WithAlpha(c, alpha);
  }

  // The focused field's caret after its text.
  void Caret(const Label& label, const UiFrame& frame, float alpha) {
    if (!focused_ || focused_->textComponent.get() != &label || !focused_->IsInteractable()) return;
    const Rect text = label.ScreenTextBounds();
    const float line = 1.2f * label.DrawnFontSize(frame) * frame.scale.y;
    // With text of several lines the caret is one line high and stands at the last line: font size
    // 20 at scale 1 gives a line of 24, so text 48 high gets a caret over its lower 24. Shorter
    // text limits the caret to its own height.
    const float h = text.h > 0 ? std::min(text.h, line) : line;
    // The integer division gives the row of the alignment: values 0-2 give 0, 3-5 give 0.5 and 6-8
    // give 1.
    const float row = static_cast<float>(static_cast<int>(label.alignment) / 3) * 0.5f;  // 0 top .. 1 bottom
    // Empty text has no height, so the caret is shifted up from text.y by its row: not at all for
    // top, half its height for middle, all of it for bottom.
    const float y = text.h > 0 ? text.Bottom() - h : text.y - h * row;
    UiItem caret;
    caret.kind = UiItemKind::Caret;
    caret.rect = {text.Right(), y, std::max(1.0f, 2 * frame.scale.x), h};
    caret.color = WithAlpha(label.color, alpha);
    Put(caret);
  }

  UiProducer& p_;
  RenderWorld& world_;
  std::vector<UiItem>& out_;
  size_t count_ = 0;
  bool changed_ = false;
  InputField* focused_ = nullptr;
  const Clip* clip_ = nullptr;  // of the graphic or slider being drawn
};

UiProducer& UiProducer::Of(Engine& engine) { return *engine.render().Producer<UiProducer>(); }

// Tints are collected from all the screen canvases before the first is drawn, so a control may
// tint a graphic in another canvas or one drawn earlier than itself.
bool UiProducer::Extract(RenderWorld& world) {
  ui_walk::RootCanvases(engine_, t_roots, &t_worldRoots);
  UiDrawWalk walk(*this, world, engine_, items_);
  tints_.clear();
  for (Canvas* c : t_roots) walk.CollectTints(*c->object());
  for (Canvas* c : t_roots) ui_walk::WalkCanvas(*c, walk);
  // Finish stands first because it also cuts off leftover items; after a true rebuild_ it would be
  // short-circuited away. The two calls below come before `changed` for the same reason.
  bool changed = walk.Finish() || rebuild_;
  changed = ExtractWorldCanvases(t_worldRoots) || changed;
  changed = ExtractWorldLabels(world) || changed;
  rebuild_ = false;
  return changed;
}

bool UiProducer::ExtractWorldCanvases(const std::vector<Canvas*>& canvases) {
  bool changed = false;
  size_t n = 0;
  for (Canvas* canvas : canvases) {
    const Camera* camera = canvas->worldCamera.get();
    // A canvas without a camera takes no slot, so n counts only the entries in use.
    if (!camera) continue;
    if (n == worldCanvases_.size()) worldCanvases_.emplace_back();
    WorldCanvasItems& entry = worldCanvases_[n++];
    ExtractCanvas(*canvas, scratch_);
    // The ids are compared too: when canvases are added or removed, a slot can pass to another
    // canvas with equal items.
    if (entry.camera != camera->Id() || entry.canvas != canvas->Id() || entry.items != scratch_) {
      entry.camera = camera->Id();
      entry.canvas = canvas->Id();
      // Swapping hands the old buffer to scratch_ for the next canvas, and no items are copied.
      // ExtractCanvas clears it before use.
      entry.items.swap(scratch_);
      // The counter is shared by all entries and is not reset by Invalidate, so a rebuilt entry
      // cannot repeat an earlier version.
      entry.version = ++worldVersion_;
      changed = true;
    }
  }
  if (n != worldCanvases_.size()) {
    worldCanvases_.resize(n);
    changed = true;
  }
  return changed;
}

bool UiProducer::ExtractWorldLabels(RenderWorld& world) {
  bool changed = false;
  size_t n = 0;
  for (Label* label : looseLabels_) {
    if (Canvas::RootObjectOf(*label->object())) continue;  // moved under a canvas since
    WorldLabelItem item;
    item.order = label->object()->Id();
    item.position = label->object()->transform.position();
    item.text = NameOf(*label, world);
    item.fontSize = label->DrawnFontSize();
    if (const RectTransform* rt = label->rectTransform()) item.box = rt->LocalRect().Size();
    item.bold = label->bold;
    // A label without a RectTransform has a zero box and hence no width to wrap at.
    item.wrap = label->wrap && item.box.x > 0;
    item.color = label->color;
    if (n == worldLabels_.size()) {
      worldLabels_.push_back(item);
      changed = true;
    } else if (!(worldLabels_[n] == item)) {
      worldLabels_[n] = item;
      changed = true;
    }
    ++n;
  }
  // Labels skipped or detached leave surplus entries at the end, since the kept ones are packed
  // from the front.
  if (n != worldLabels_.size()) {
    worldLabels_.resize(n);
    changed = true;
  }
  return changed;
}

void UiProducer::ExtractCanvas(const Canvas& canvas, std::vector<UiItem>& out) {
  out.clear();
  // `out` is already cleared, so a disabled or inactive canvas gives an empty list and not its old
  // items.
  if (!canvas.enabled() || !canvas.object()->ActiveInHierarchy()) return;
  UiDrawWalk walk(*this, engine_.render(), engine_, out);
  // Drops the tints of the walk before; only controls inside this canvas count here.
  tints_.clear();
  walk.CollectTints(*canvas.object());
  ui_walk::WalkCanvas(const_cast<Canvas&>(canvas), walk);
  walk.Finish();
}

void UiProducer::Invalidate(RenderWorld& world) {
  // Forget the items and every graphic's interned name: all is made again.
  // The proxies stay (their graphics hold the handles) with their names unknown.
  items_.clear();
  items_.shrink_to_fit();
  worldCanvases_.clear();
  worldLabels_.clear();
  // Each proxy gives back its string before it is reset; resetting first would lose the id to
  // release. With textKnown false, NameOf interns again at the next draw.
  for (GraphicProxy& p : proxies_.EditAll()) {
    world.strings().Release(p.name);
    p = {};
  }
  // Needed when the UI is empty both before and after: no item would differ, yet the extraction
  // must report a change.
  rebuild_ = true;
}

void UiProducer::Attach(Graphic& graphic) {
  // Makes a second call harmless: without it a repeat would create another proxy and list a loose
  // label twice.
  if (graphic.producer_ == this && proxies_.Get(graphic.proxy_)) return;
  graphic.proxy_ = proxies_.Create();
  graphic.producer_ = this;
  // A label outside any canvas is drawn in the world; kept by scene order.
  if ((graphic.KindBits() & ui_kind::kLabel) && !Canvas::RootObjectOf(*graphic.object())) {
    auto* label = static_cast<Label*>(&graphic);
    // A binary search for the insertion point keeps looseLabels_ sorted by entity id, the order in
    // which ExtractWorldLabels emits them.
    const auto at = std::lower_bound(looseLabels_.begin(), looseLabels_.end(), label->object()->Id(),
                                     [](const Label* l, uint64_t id) { return l->object()->Id() < id; });
    looseLabels_.insert(at, label);
  }
}

void UiProducer::Detach(Graphic& graphic) {
  // A graphic not attached here, or already detached, is left alone, so its name is not released
  // twice.
  if (graphic.producer_ != this) return;
  if (const GraphicProxy* p = proxies_.Get(graphic.proxy_)) engine_.render().strings().Release(p->name);
  proxies_.Free(graphic.proxy_);
  graphic.producer_ = nullptr;
  // Removes the label whether or not it was loose; the list must not keep a pointer to a label
  // that stopped drawing.
  if (graphic.KindBits() & ui_kind::kLabel) std::erase(looseLabels_, static_cast<Label*>(&graphic));
}

// The graphic's sprite, texture or text as an interned id, interned again
// only when it changed.
TextId UiProducer::NameOf(Graphic& g, RenderWorld& world) {
  Attach(g);  // a graphic drawn before its OnEnable (none should be) gets its proxy now
  const GraphicProxy& p = *proxies_.Get(g.proxy_);
  const uint32_t bits = g.KindBits();
  GraphicProxy next = p;
  if (bits & ui_kind::kLabel) {
    const auto& label = static_cast<const Label&>(g);
    // Labels compare a version number, which avoids building or comparing the drawn text. Images
    // and raw images have no version here and compare the string itself.
    if (p.textKnown && p.textVersion == label.TextVersion()) return p.name;
    next = {world.strings().Acquire(label.DrawnText()), label.TextVersion(), true};
  } else {
    const std::string& want =
        (bits & ui_kind::kImage) ? static_cast<const Image&>(g).sprite : static_cast<const RawImage&>(g).texture;
    if (p.textKnown && world.strings().Get(p.name) == want) return p.name;
    next = {world.strings().Acquire(want), 0, true};
  }
  world.strings().Release(p.name);  // after Acquire: an unchanged text keeps its id
  proxies_.Set(g.proxy_, next);
  return next.name;
}

}  // namespace eng
