#pragma once
// Numeric identifiers of material and property-block properties, so that
// per-frame code compares integers instead of names. An id is stable for the
// life of the process; the same name always gives the same id. Thread-safe.
#include <string>
#include <string_view>

namespace eng {

int PropertyId(std::string_view name);
// The name an id was made from; empty for an id never handed out.
std::string PropertyName(int id);

}  // namespace eng
