#pragma once
// Edit-mode drawing: the shapes components show an editor beside the scene
// (start markers, say), never part of the game's own picture. Once per
// extraction in edit mode, the EditorDrawProducer asks every enabled
// component of every active object, whatever its type, for its shapes
// (Component::OnDrawEditor) and keeps them, in scene order, for the front
// end; in play mode it holds none. Shapes are in world space: the front end
// projects them as it projects the set.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_world.h"

namespace eng {

class Component;
class Engine;

struct EditorWireSphere {
  Vec3 centre;
  float radius = 0;
  Color color;
  bool operator==(const EditorWireSphere&) const = default;
};

struct EditorLine {
  Vec3 from, to;
  Color color;
  bool operator==(const EditorLine&) const = default;
};

// What a component's OnDrawEditor adds its shapes to.
class EditorDraw {
 public:
  void WireSphere(Vec3 centre, float radius, Color color) { spheres_.push_back({centre, radius, color}); }
  void Line(Vec3 from, Vec3 to, Color color) { lines_.push_back({from, to, color}); }

  const std::vector<EditorWireSphere>& Spheres() const { return spheres_; }
  const std::vector<EditorLine>& Lines() const { return lines_; }
  bool Empty() const { return spheres_.empty() && lines_.empty(); }
  void Clear() {
    spheres_.clear();
    lines_.clear();
  }
  bool operator==(const EditorDraw&) const = default;

 private:
  std::vector<EditorWireSphere> spheres_;
  std::vector<EditorLine> lines_;
};

// Runs a component's OnDrawEditor (engine/core/component.h).
void NotifyDrawEditor(Component& component, EditorDraw& draw);

class EditorDrawProducer : public RenderProducer {
 public:
  explicit EditorDrawProducer(Engine& engine) : engine_(engine) {}
  // The shapes of the last extraction; empty outside edit mode.
  const EditorDraw& Shapes() const { return shapes_; }

  bool Extract(RenderWorld& world) override;
  void Invalidate(RenderWorld&) override { shapes_.Clear(); }

 private:
  Engine& engine_;
  EditorDraw shapes_;
  EditorDraw next_;  // reused by every extraction
};

}  // namespace eng
