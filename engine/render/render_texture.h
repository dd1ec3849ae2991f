#pragma once
// RenderTexture: an image that a camera renders into. It lives on a scene
// object so that cameras, screens and rigs refer to it by path like any
// other scene reference. It exists on the device only once created.
//
// While active and enabled it keeps a RenderTextureProxy where its object
// stands (the screen showing it), written again when it moves or is
// rendered into.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"

namespace eng {

class RenderTexture : public Component, public ProxyWriter {
 public:
  int width = 512;
  int height = 288;

  bool IsCreated() const { return created_; }
  void Create() { created_ = true; }
  // How many times a camera has rendered into it, and the frame of the last one.
  uint64_t RenderCount() const { return renders_; }
  int64_t LastRenderFrame() const { return lastFrame_; }
  void MarkRendered(int64_t frame) {
    ++renders_;
    lastFrame_ = frame;
    MarkChanged();
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDesignerChanged() override { MarkChanged(); }

 private:
  void WriteProxy(RenderWorld& world) override;

  bool created_ = false;
  uint64_t renders_ = 0;
  int64_t lastFrame_ = -1;
  RenderHandle proxy_;
};

}  // namespace eng
