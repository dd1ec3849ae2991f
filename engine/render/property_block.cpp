/*
 * A linear scan by id backs each access; writing an id already held replaces its colour in place,
 * so no id is stored twice.
 */
#include "engine/render/property_block.h"

namespace eng {

void PropertyBlock::SetColor(int id, Color value) {
  for (auto& [key, c] : colors_)
    if (key == id) {
      c = value;
      return;
    }
  // Appending makes insertion order part of the block's equality.
  colors_.emplace_back(id, value);
}

bool PropertyBlock::HasColor(int id) const {
  for (auto& entry : colors_)
    if (entry.first == id) return true;
  return false;
}

Color PropertyBlock::GetColor(int id, Color fallback) const {
  for (auto& [key, c] : colors_)
    if (key == id) return c;
  return fallback;
}

}  // namespace eng
