#include "engine/anim/virtual_camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace eng {

QS_COMPONENT(VirtualCamera, "VirtualCamera") {
  t.Field("priority", &VirtualCamera::priority).Field("fieldOfView", &VirtualCamera::fieldOfView);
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
  activation_ = cams.nextSeq++;
  cams.live.push_back(Ref<VirtualCamera>(this));
}

void VirtualCamera::OnDisable() {
  auto& cams = engine().Service<LiveCameras>();
  std::erase_if(cams.live, [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
}

VirtualCamera* VirtualCamera::OnAir(Engine& engine) {
  VirtualCamera* best = nullptr;
  for (auto& ref : engine.Service<LiveCameras>().live) {
    VirtualCamera* c = ref.get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  }
  return best;
}

}  // namespace eng
