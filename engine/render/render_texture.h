#pragma once
// RenderTexture: an image that a camera renders into. It lives on a scene
// object so that cameras, screens and rigs refer to it by path like any
// other scene reference. It exists on the device only once created.
#include <cstdint>

#include "engine/core/component.h"

namespace eng {

class RenderTexture : public Component {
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
  }

 private:
  bool created_ = false;
  uint64_t renders_ = 0;
  int64_t lastFrame_ = -1;
};

}  // namespace eng
