/*
 * Setters only store state and mark the component changed; WriteProxy later rebuilds the whole
 * proxy from the object, material and block, and the pool decides whether it differs. The proxy
 * owns one holder on each of its two interned strings, from the write that acquired them until a
 * write replaces them or OnDisable releases them.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/material_codec.h"
#include "engine/render/property_id.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace eng {

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
  sharedMaterial = std::move(material);
  MarkChanged();
}

void Renderer::SetDrawTag(const std::string& tag) {
  if (tag == drawTag) return;
  drawTag = tag;
  MarkChanged();
}

void Renderer::SetImpliedDrawTag(const std::string& tag) {
  if (tag == impliedTag_) return;
  impliedTag_ = tag;
  MarkChanged();
}

void Renderer::GetPropertyBlock(PropertyBlock& out) const {
  if (hasBlock_) out = block_;
  else out.Clear();
}

void Renderer::SetPropertyBlock(const PropertyBlock* block) {
  // Counts each call, even one that stores an equal block or clears an absent one.
  ++blockWrites_;
  if (block) {
    block_ = *block;
    hasBlock_ = true;
  } else {
    block_.Clear();
    hasBlock_ = false;
  }
  MarkChanged();
}

Color Renderer::EffectiveColor(int id, Color fallback) const {
  // Presence is tested before reading, since the colour returned for a missing id could equally be
  // a stored one.
  if (hasBlock_ && block_.HasColor(id)) return block_.GetColor(id);
  if (sharedMaterial && sharedMaterial->HasProperty(id)) return sharedMaterial->GetColor(id);
  return fallback;
}

void Renderer::OnEnable() {
  RenderWorld& world = engine().render();
  // The proxy must exist before the write below, because WriteProxy returns early on a handle that
  // finds nothing.
  proxy_ = world.Pool<RendererProxy>().Create();
  JoinRenderWorld(world);
  WatchTransform(object()->transform);
  WriteProxy(world);  // now: reading the transform is what arms its watch
}

void Renderer::OnDisable() {
  if (RenderWorld* world = this->world()) {
    // The string ids are read from the proxy, so they are released before Free discards it.
    // LeaveRenderWorld comes last because it nulls the world pointer used here.
    const RendererProxy* p = world->Pool<RendererProxy>().Get(proxy_);
    if (p) {
      world->strings().Release(p->name);
      world->strings().Release(p->tag);
    }
    world->Pool<RendererProxy>().Free(proxy_);
  }
  LeaveRenderWorld();
}

void Renderer::WriteProxy(RenderWorld& world) {
  static const int base = PropertyId("_Color");
  static const int emission = PropertyId("_EmissionColor");
  auto& pool = world.Pool<RendererProxy>();
  const RendererProxy* old = pool.Get(proxy_);
  if (!old) return;
  const Transform& t = object()->transform;
  RendererProxy p;
  p.order = object()->Id();
  p.position = t.position();
  p.eulerAngles = t.eulerAngles();
  p.scale = t.lossyScale();
  // The flag tells a real colour from the {0, 0, 0, 1} that EffectiveColor falls back to when
  // neither block nor material has the property.
  p.hasBase = (hasBlock_ && block_.HasColor(base)) || (sharedMaterial && sharedMaterial->HasProperty(base));
  p.base = EffectiveColor(base);
  p.hasEmission =
      (hasBlock_ && block_.HasColor(emission)) || (sharedMaterial && sharedMaterial->HasProperty(emission));
  p.emission = EffectiveColor(emission);
  // Interned again only when the text moved: Acquire before Release keeps an unchanged id.
  StringTable& strings = world.strings();
  // Unchanged text hands the old id and its holder on to the new proxy. A fresh proxy starts with
  // id 0, whose release is ignored.
  auto intern = [&](TextId had, const std::string& text) {
    if (strings.Get(had) == text) return had;
    const TextId id = strings.Acquire(text);
    strings.Release(had);
    return id;
  };
  p.name = intern(old->name, object()->name);
  p.tag = intern(old->tag, DrawnTag());
  // Set counts a change only if some field differs, so a redundant write leaves the packet's
  // serial alone.
  pool.Set(proxy_, p);
}

QS_COMPONENT(Renderer, "Renderer") {
  t.RunsInEditor().Field("sharedMaterial", &Renderer::sharedMaterial).Field("drawTag", &Renderer::drawTag);
}

}  // namespace eng
