#pragma once
// Light: a scene light with an intensity and a colour. It shines while the
// component is enabled and its object active (Component::SetEnabled).
//
// From its object's first activation until it is destroyed it keeps a
// LightProxy (a switched-off light is still drawn, dark). Its fields are
// plain and written freely, so the proxy is polled: compared each
// extraction, counted as a change only when it differs.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"

namespace eng {

class Light : public Component, public ProxyWriter {
 public:
  float intensity = 1;
  Color color{1, 1, 1, 1};
  float range = 10;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void WriteProxy(RenderWorld& world) override;
  RenderHandle proxy_;
};

}  // namespace eng
