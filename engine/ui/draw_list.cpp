#include "engine/ui/draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace eng {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Root screen canvases of all loaded scenes in drawing order (world-space
// canvases are drawn by whoever shows their camera's texture).
std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->enabled() && Canvas::RootOf(*c->object()) == c && !c->IsWorldSpace()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// What the pointer can hit, in drawing order.
struct HitCandidate {
  Object* object;
  Rect rect;
};

// One depth-first pass over a canvas tree. It either fills draw items or
// hit candidates (or both), so the two always agree on order.
class Walker {
 public:
  Walker(std::vector<DrawItem>* draw, std::vector<HitCandidate>* hits) : draw_(draw), hits_(hits) {
    if (!draw_) return;  // hit testing needs no colours
    for (Selectable* s : FindObjectsOfType<Selectable>())
      if (Graphic* g = s->targetGraphic.get(); g && s->enabled()) {
        auto [it, fresh] = tints_.try_emplace(g, s->Tint());
        if (!fresh) it->second = Multiply(it->second, s->Tint());
      }
    if (Engine* e = Engine::Current()) focused_ = EventSystem::Of(*e).Focused();
  }

  void Tree(Object& root) {
    Visit(root, FrameOf(root), CanvasGroup::AlphaAt(root.Parent()), CanvasGroup::BlocksRaycastsAt(root.Parent()));
  }

 private:
  void Visit(Object& o, const UiFrame& frame, float parentAlpha, bool parentBlocks) {
    if (o.IsDestroyed()) return;  // already torn down (destroyed while being created)
    float alpha = parentAlpha;
    bool blocks = parentBlocks;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
      if (g->enabled()) {
        alpha *= Clamp01(g->alpha);
        blocks = blocks && g->blocksRaycasts;
      }
    for (auto& c : o.Components()) {
      if (!c->enabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get())) Emit(*g, frame, alpha, blocks);
      else if (auto* s = dynamic_cast<Slider*>(c.get())) SliderParts(*s, frame, alpha, blocks);
    }
    for (Object* child : o.Children()) {
      if (!child->ActiveInHierarchy()) continue;
      Visit(*child, ChildFrame(frame, *child), alpha, blocks);
    }
  }

  Color Shade(const Graphic& g, float alpha) const {
    Color c = g.color;
    if (auto it = tints_.find(&g); it != tints_.end()) c = Multiply(c, it->second);
    return WithAlpha(c, alpha);
  }

  void Emit(Graphic& g, const UiFrame& frame, float alpha, bool blocks) {
    if (hits_ && g.raycastTarget && blocks) hits_->push_back({g.object(), frame.rect});
    if (!draw_) return;
    DrawItem item;
    item.rect = frame.rect;
    item.color = Shade(g, alpha);
    if (auto* image = dynamic_cast<Image*>(&g)) {
      item.kind = DrawKind::Image;
      item.sprite = image->sprite;
      item.imageType = image->imageType;
      item.fillMethod = image->fillMethod;
      item.fillOrigin = image->fillOrigin;
      item.fillClockwise = image->fillClockwise;
      item.fillAmount = image->EffectiveFill();
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
      item.kind = DrawKind::RawImage;
      item.texture = raw->texture;
      item.uvRect = raw->uvRect;
      item.repeat = raw->repeat;
    } else if (auto* label = dynamic_cast<Label*>(&g)) {
      item.kind = DrawKind::Text;
      item.text = label->Text();
      item.fontSize = label->fontSize * frame.scale.y;
      item.alignment = label->alignment;
      item.bold = label->bold;
      item.wrap = label->wrap;
      draw_->push_back(std::move(item));
      Caret(*label, frame, alpha);
      return;
    } else {
      return;
    }
    draw_->push_back(std::move(item));
  }

  // The focused field's caret after its text.
  void Caret(const Label& label, const UiFrame& frame, float alpha) {
    if (!focused_ || focused_->textComponent.get() != &label || !focused_->IsInteractable()) return;
    const Rect text = label.ScreenTextBounds();
    const float line = 1.2f * label.fontSize * frame.scale.y;
    const float h = text.h > 0 ? std::min(text.h, line) : line;
    const float row = static_cast<float>(static_cast<int>(label.alignment) / 3) * 0.5f;  // 0 top .. 1 bottom
    const float y = text.h > 0 ? text.Bottom() - h : text.y - h * row;
    DrawItem caret;
    caret.kind = DrawKind::Caret;
    caret.rect = {text.Right(), y, std::max(1.0f, 2 * frame.scale.x), h};
    caret.color = WithAlpha(label.color, alpha);
    draw_->push_back(std::move(caret));
  }

  static bool HasGraphic(const Object* o) { return o && o->GetComponent<Graphic>() != nullptr; }

  // Default track, fill and handle for the parts without a graphic.
  void SliderParts(Slider& s, const UiFrame& frame, float alpha, bool blocks) {
    const bool ownGraphic = HasGraphic(s.object());
    if (!ownGraphic && hits_ && blocks) hits_->push_back({s.object(), frame.rect});
    if (!draw_) return;
    const float n = s.NormalizedValue();
    const Color tint = WithAlpha(s.Tint(), alpha);
    auto part = [&](DrawKind kind, Rect r) {
      DrawItem item;
      item.kind = kind;
      item.rect = r;
      item.color = tint;
      item.fillAmount = n;
      draw_->push_back(std::move(item));
    };
    const Rect r = frame.rect;
    if (!ownGraphic) part(DrawKind::SliderTrack, r);
    RectTransform* fill = s.fillRect.get();
    if (!fill || !HasGraphic(fill->object())) part(DrawKind::SliderFill, fill ? fill->WorldRect() : Rect{r.x, r.y, r.w * n, r.h});
    RectTransform* handle = s.handleRect.get();
    if (!handle || !HasGraphic(handle->object()))
      part(DrawKind::SliderHandle, handle ? handle->WorldRect() : Rect{r.x + r.w * n - r.h * 0.5f, r.y, r.h, r.h});
  }

  std::vector<DrawItem>* draw_;
  std::vector<HitCandidate>* hits_;
  std::unordered_map<const Graphic*, Color> tints_;
  InputField* focused_ = nullptr;
};

}  // namespace

std::vector<DrawItem> BuildDrawList() {
  std::vector<DrawItem> items;
  Walker walker(&items, nullptr);
  for (Canvas* c : RootCanvases()) walker.Tree(*c->object());
  return items;
}

std::vector<DrawItem> BuildCanvasDrawList(const Canvas& canvas) {
  std::vector<DrawItem> items;
  if (!canvas.enabled() || !canvas.object()->ActiveInHierarchy()) return items;
  Walker walker(&items, nullptr);
  walker.Tree(*canvas.object());
  return items;
}

Object* HitTest(Vec2 screen) {
  std::vector<HitCandidate> hits;
  Walker walker(nullptr, &hits);
  for (Canvas* c : RootCanvases()) walker.Tree(*c->object());
  for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    if (it->rect.Contains(screen)) return it->object;
  return nullptr;
}

Vec2 CentreOf(const Object* object) { return object ? FrameOf(*object).rect.Centre() : Vec2{}; }

}  // namespace eng
