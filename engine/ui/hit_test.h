#pragma once
// Pointer targets of the screen canvases.
#include "engine/core/math.h"

namespace eng {

class Engine;
class Object;

// The topmost raycast target under a screen point (a graphic with
// raycastTarget whose rect holds the point and no CanvasGroup above it stops
// blocking raycasts), returned as its object; null when none.
Object* HitTest(Engine& engine, Vec2 screen);

// The centre of an object's screen rectangle (to aim a scripted press at it).
Vec2 CentreOf(const Object* object);

}  // namespace eng
