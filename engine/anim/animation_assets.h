#pragma once
// Animation assets, JSON files under content/ found by name (Resources).
//
// A clip holds curves of bone transforms and blendshape weights:
//   {"length": 2.0, "loop": true,
//    "curves": [{"path": "Face", "property": "blendShape.Mouth_Open",
//                "keys": [[0, 0], [0.5, 30], [1, 0]]},
//               {"path": "Rig/LeftUpperArm", "property": "localEulerAngles.z", "keys": [...]}]}
// `path` is relative to the animator's object ("" for the object itself);
// properties are "blendShape.<name>", "localPosition.<x|y|z>" and
// "localEulerAngles.<x|y|z>"; keys are [time, value] in ascending time and
// are interpolated linearly.
//
// A controller holds boolean parameters and layers of state machines:
//   {"parameters": {"clap": false},
//    "layers": [{"name": "Base", "ikPass": true, "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "clip_idle", "speed": 1}],
//                "transitions": [{"from": "Idle", "to": "Clapping", "when": {"clap": true},
//                                 "duration": 0.2, "exitTime": 0.9}]}]}
// "from": "*" is any state; "exitTime" (optional) holds the transition until
// the state's normalised time has reached it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/rig.h"

namespace eng {

struct ClipCurve {
  enum class Target { BlendShape, LocalPosition, LocalEulerAngles };
  std::string path;
  Target target = Target::BlendShape;
  std::string shape;  // BlendShape: the blendshape's name
  int axis = 0;       // transforms: 0 x, 1 y, 2 z
  std::vector<std::pair<float, float>> keys;
  float Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<ClipCurve> curves;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state animates nothing
  float speed = 1;
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<std::pair<std::string, bool>> when;
  float duration = 0;
  float exitTime = -1;  // below 0: none
};

struct AnimatorLayer {
  std::string name;
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int FindState(const std::string& state) const;
};

struct AnimatorController {
  std::string name;
  std::vector<std::pair<std::string, bool>> parameters;  // name and default
  std::vector<AnimatorLayer> layers;
};

// Throw AssetError naming the file and the place. A controller's clips, and
// what the loaders name, come from `resources`.
std::shared_ptr<const AnimationClip> ReadAnimationClip(const std::string& text, const std::string& file);
std::shared_ptr<const AnimatorController> ReadAnimatorController(Resources& resources, const std::string& text,
                                                                 const std::string& file);
std::shared_ptr<const AnimationClip> LoadAnimationClip(Resources& resources, const std::string& name);
std::shared_ptr<const AnimatorController> LoadAnimatorController(Resources& resources, const std::string& name);

template <>
struct Codec<std::shared_ptr<const AnimationClip>> {
  static const char* Name() { return "animation clip"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const AnimationClip>& out);
  static json Write(const std::shared_ptr<const AnimationClip>& c) { return c ? json(c->name) : json(nullptr); }
  static void Remap(std::shared_ptr<const AnimationClip>&, const RefRemap&) {}
};

template <>
struct Codec<std::shared_ptr<const AnimatorController>> {
  static const char* Name() { return "animator controller"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const AnimatorController>& out);
  static json Write(const std::shared_ptr<const AnimatorController>& c) { return c ? json(c->name) : json(nullptr); }
  static void Remap(std::shared_ptr<const AnimatorController>&, const RefRemap&) {}
};

}  // namespace eng
