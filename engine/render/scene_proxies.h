#pragma once
// The proxies that the engine's drawn scene components keep in the render
// world (see proxy_writer.h): plain values, compared whole, with names
// interned (TextId) and references to other drawn things by entity id.
// A front end reads each kind as one flat array,
// `packet.world->Items<RendererProxy>()`, in no particular order; `order`
// gives the order of the scene (earlier objects first), for drawing
// overlapping things as the scene lists them.
#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/projection.h"
#include "engine/render/string_table.h"

namespace eng {

// A Renderer while it is active and enabled.
struct RendererProxy {
  uint64_t order = 0;  // the object's entity id
  Vec3 position;       // world
  Vec3 eulerAngles;    // world, degrees
  Vec3 scale;          // lossy world scale: the shape's size
  // "_Color" and "_EmissionColor" after the property block, else the material.
  Color base;
  Color emission;
  bool hasBase = false;
  bool hasEmission = false;
  TextId name = 0;  // the object's name
  TextId tag = 0;   // Renderer::drawTag: how a front end should show it
  bool operator==(const RendererProxy&) const = default;
};

// A Light from its object's first activation until destroyed: a light that
// is switched off (or whose object is inactive) is still there, dark.
struct LightProxy {
  uint64_t order = 0;
  Vec3 position;
  Color color;
  float intensity = 0;
  float range = 0;
  bool enabled = false;  // the component's own flag
  bool active = false;   // its object active in the hierarchy
  bool operator==(const LightProxy&) const = default;
};

// A Camera while active and enabled. One with no target is a main camera:
// it films the picture on the screen (MainCamera below).
struct CameraProxy {
  uint64_t id = 0;      // the camera's entity id (world-space canvases name it)
  uint64_t target = 0;  // the RenderTexture's entity id; 0 renders to the screen
  Vec3 position;        // world
  Quat rotation;        // world
  Lens lens;
  float orthographicSize = 0;
  CameraPose Pose() const { return {position, rotation, lens}; }
  bool operator==(const CameraProxy&) const = default;
};

// The scene's main camera: of the cameras rendering to the screen, the
// first made (lowest id); null when every camera renders into a texture.
const CameraProxy* MainCamera(std::span<const CameraProxy> cameras);

// A RenderTexture while active and enabled, placed where its object is (the
// screen of a monitor showing it).
struct RenderTextureProxy {
  uint64_t id = 0;  // its entity id
  Vec3 position;    // world
  Quat rotation;    // world: the screen faces down its -z
  Vec3 scale;
  int width = 0;
  int height = 0;
  uint64_t renders = 0;  // RenderCount: bumped by every render into it
  bool operator==(const RenderTextureProxy&) const = default;
};

}  // namespace eng
