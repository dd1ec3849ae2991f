/*
 * Turns the UI producer's items into self-contained DrawItems. BuildDrawList runs the render
 * extraction and then reads the producer's items, while BuildCanvasDrawList extracts one canvas
 * into a local list. Both finish in Expand, which resolves names through the render string table.
 */
#include "engine/ui/draw_list.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace eng {

namespace {

std::vector<DrawItem> Expand(std::span<const UiItem> items, const StringTable& strings) {
  std::vector<DrawItem> out;
  out.reserve(items.size());
  for (const UiItem& i : items) {
    DrawItem d;
    d.kind = i.kind;
    d.rect = i.rect;
    d.color = i.color;
    d.imageType = i.imageType;
    d.fillMethod = i.fillMethod;
    d.fillOrigin = i.fillOrigin;
    d.fillClockwise = i.fillClockwise;
    d.fillAmount = i.fillAmount;
    d.uvRect = i.uvRect;
    d.repeat = i.repeat;
    d.fontSize = i.fontSize;
    d.alignment = i.alignment;
    d.bold = i.bold;
    d.wrap = i.wrap;
    d.clipped = i.clipped;
    d.clip = i.clip;
    // One name slot serves three kinds, and the item's kind decides which string receives it; the
    // other two stay empty.
    const std::string& name = strings.Get(i.name);
    if (i.kind == DrawKind::Image) d.sprite = name;
    else if (i.kind == DrawKind::RawImage) d.texture = name;
    else if (i.kind == DrawKind::Text) d.text = name;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

std::vector<DrawItem> BuildDrawList(Engine& engine) {
  engine.render().Extract(engine.time().frameCount, engine.screenSize);
  return Expand(UiProducer::Of(engine).Items(), engine.render().strings());
}

std::vector<DrawItem> BuildCanvasDrawList(const Canvas& canvas) {
  // A canvas without an object or outside a scene yields an empty list here, before its engine is
  // asked for.
  if (!canvas.object() || !canvas.object()->GetScene()) return {};
  Engine& engine = canvas.engine();
  std::vector<UiItem> items;
  UiProducer::Of(engine).ExtractCanvas(canvas, items);
  return Expand(items, engine.render().strings());
}

}  // namespace eng
