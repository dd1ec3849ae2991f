#include "engine/ui/ui_tweens.h"

namespace eng {
TweenHandle FadeAlpha(CanvasGroup*, float, float, TweenOptions) { return {}; }
TweenHandle FadeColour(Graphic*, Color, float, TweenOptions) { return {}; }
TweenHandle FadeFill(Image*, float, float, TweenOptions) { return {}; }
void KillAlphaTween(CanvasGroup*) {}
void KillColourTween(Graphic*) {}
void KillFillTween(Image*) {}
}  // namespace eng
