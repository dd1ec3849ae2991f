/*
 * Each fade returns an empty handle for a null element, kills the tween running on that field,
 * then starts a new one from the field's present value.
 */
#include "engine/ui/ui_tweens.h"

namespace eng {

// Each value tweens on its own channel, named by the field's address.

TweenHandle FadeAlpha(CanvasGroup* group, float to, float duration, TweenOptions options) {
  if (!group) return {};
  KillAlphaTween(group);
  // Must be the same address that KillAlphaTween passes, or the next fade would not find this
  // tween and two would write the same field.
  options.channel = &group->alpha;
  // The setter holds a bare pointer; naming the group as target is what ends the tween along with
  // it.
  return Tweens::Float(group, group->alpha, to, duration, [group](float a) { group->alpha = a; }, std::move(options));
}

TweenHandle FadeColour(Graphic* graphic, Color to, float duration, TweenOptions options) {
  if (!graphic) return {};
  KillColourTween(graphic);
  options.channel = &graphic->color;
  return Tweens::Colour(graphic, graphic->color, to, duration, [graphic](Color c) { graphic->color = c; },
                        std::move(options));
}

TweenHandle FadeFill(Image* image, float to, float duration, TweenOptions options) {
  if (!image) return {};
  KillFillTween(image);
  options.channel = &image->fillAmount;
  return Tweens::Float(image, image->fillAmount, to, duration, [image](float f) { image->fillAmount = f; },
                       std::move(options));
}

void KillAlphaTween(CanvasGroup* group) {
  if (group) Tweens::KillTarget(group, &group->alpha);
}
void KillColourTween(Graphic* graphic) {
  if (graphic) Tweens::KillTarget(graphic, &graphic->color);
}
void KillFillTween(Image* image) {
  if (image) Tweens::KillTarget(image, &image->fillAmount);
}

}  // namespace eng
