#pragma once
// Makes every dancer's animator clap: after a random delay each one's clap
// parameter goes on and its playback speed is drawn at random, either for as
// long as the component stays enabled (looped, the speed redrawn now and
// then) or for a single clap.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace characters {

class BalleriniController : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Animator>> animators;
  std::string clapBool = "clap";
  std::string clapState = "Clapping";
  int layer = 0;
  eng::Vec2 startDelay{0, 0.6f};
  eng::Vec2 speed{0.85f, 1.2f};
  eng::Vec2 speedChangeInterval{2, 4};
  bool clapOnEnable = true;
  bool loop = true;

  void StartClap();
  void StopClap();
  // Whether `animator` is in (or entering) the clap state on `layer`.
  bool InClapState(const eng::Animator& animator) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine Clap(eng::Ref<eng::Animator> animator);
  void StopRunning();

  std::vector<eng::RoutineHandle> running_;
  std::string resolvedBool_;
  std::string resolvedState_;
};

}  // namespace characters
