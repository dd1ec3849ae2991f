/*
 * A light's proxy is created in Awake and freed in OnDestroy, so disabling the component keeps it
 * in the pool with its flags updated by WriteProxy.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace eng {

void Light::Awake() {
  RenderWorld& world = engine().render();
  proxy_ = world.Pool<LightProxy>().Create();
  JoinRenderWorld(world, /*polled=*/true);
  WriteProxy(world);
}

void Light::OnDestroy() {
  if (RenderWorld* world = this->world()) world->Pool<LightProxy>().Free(proxy_);
  LeaveRenderWorld();
}

void Light::WriteProxy(RenderWorld& world) {
  LightProxy p;
  // The order comes from the object's id, not the component's. The enabled and active states are
  // written separately below, so readers can tell them apart.
  p.order = object()->Id();
  p.position = object()->transform.position();
  p.color = color;
  p.intensity = intensity;
  p.range = range;
  p.enabled = enabled();
  p.active = object()->ActiveInHierarchy();
  world.Pool<LightProxy>().Set(proxy_, p);
}

QS_COMPONENT(Light, "Light") {
  t.RunsInEditor().Field("intensity", &Light::intensity).Field("color", &Light::color).Field("range", &Light::range);
}

}  // namespace eng
