#pragma once
// Tweens of UI values. Each first kills the tween of the same value running
// on that element (other values keep theirs: a fade of a group's alpha does
// not stop a colour change of an image inside it), then tweens from the
// present value. The tween's target is the component, so it ends silently
// if the component is destroyed. options.channel is set by these helpers.
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace eng {

TweenHandle FadeAlpha(CanvasGroup* group, float to, float duration, TweenOptions options = {});
TweenHandle FadeColour(Graphic* graphic, Color to, float duration, TweenOptions options = {});
TweenHandle FadeFill(Image* image, float to, float duration, TweenOptions options = {});

// Stop the tween of that value, where it is (no completion runs).
void KillAlphaTween(CanvasGroup* group);
void KillColourTween(Graphic* graphic);
void KillFillTween(Image* image);

}  // namespace eng
