/*
 * Keeps the live cameras of an engine in a list and picks the one on air from it. OnEnable takes a
 * sequence number, joins the list and creates the render proxy, and OnDisable undoes the last two.
 * WriteProxy copies pose, lens, priority and sequence number into the proxy, so the render side
 * has the values the choice rests on.
 */
#include "engine/anim/virtual_camera.h"

#include <algorithm>

#include "engine/anim/anim_proxies.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/render_world.h"

namespace eng {

QS_COMPONENT(VirtualCamera, "VirtualCamera") {
  t.Field("priority", &VirtualCamera::priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
      .Field("farClipPlane", &VirtualCamera::farClipPlane);
}

namespace {
// The live cameras of one engine, in activation order.
struct LiveCameras {
  std::vector<Ref<VirtualCamera>> live;
  uint64_t nextSeq = 1;
};
}  // namespace

void VirtualCamera::OnEnable() {
  auto& cams = engine().Service<LiveCameras>();
  // Taken anew on each enable, so a camera switched off and on again ranks as the latest among
  // equal priorities.
  activation_ = cams.nextSeq++;
  cams.live.push_back(Ref<VirtualCamera>(this));
  proxy_ = engine().render().Pool<VirtualCameraProxy>().Create();
  JoinRenderWorld(engine().render(), /*polled=*/true);
  WriteProxy(engine().render());
}

void VirtualCamera::OnDisable() {
  auto& cams = engine().Service<LiveCameras>();
  // Refs whose camera is already gone are dropped along with this one.
  std::erase_if(cams.live, [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
  if (RenderWorld* world = this->world()) world->Pool<VirtualCameraProxy>().Free(proxy_);
  LeaveRenderWorld();
}

void VirtualCamera::WriteProxy(RenderWorld& world) {
  const Transform& t = object()->transform;
  world.Pool<VirtualCameraProxy>().Set(
      proxy_, {t.position(), t.rotation(), {fieldOfView, nearClipPlane, farClipPlane}, priority, activation_});
}

VirtualCamera* VirtualCamera::OnAir(Engine& engine) {
  VirtualCamera* best = nullptr;
  for (auto& ref : engine.Service<LiveCameras>().live) {
    VirtualCamera* c = ref.get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Priorities 10, 10 and 5 with sequence numbers 1, 3 and 4 pick the camera numbered 3: the
    // number decides only between equal priorities.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  }
  return best;
}

}  // namespace eng
