#pragma once
// Fixed-size blocks for the scene's objects and components. Blocks of one
// size come from shared chunks, so components of one type created in a row
// sit next to each other and a pass over them walks memory in order instead
// of hopping between the heap's unrelated allocations.
//
// Freed blocks are reused for the same size and never returned to the
// system. Sizes past the largest block and over-aligned requests go to the
// ordinary heap. Under AddressSanitizer everything does, so that a use after
// free is still caught.
#include <cstddef>

namespace eng {

void* PoolAllocate(std::size_t size);
void PoolRelease(void* p, std::size_t size) noexcept;

}  // namespace eng
