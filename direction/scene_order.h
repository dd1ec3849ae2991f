#pragma once
// The objects of a component's scene in scene order: the roots in order and
// under each all its objects depth first, inactive ones included.
#include <functional>

namespace eng {
class Object;
}

namespace direction {

// Visits the objects of `member`'s scene in scene order until `visit` returns true.
void InSceneOrder(const eng::Object* member, const std::function<bool(eng::Object&)>& visit);

}  // namespace direction
