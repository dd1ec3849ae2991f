/*
 * Numbers entities from one atomic counter and marks each one's token dead on destruction.
 */
#include "engine/core/entity.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Entity::Entity() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
Entity::Entity(const Entity&) : Entity() {}
Entity::~Entity() { token_->alive = false; }

}  // namespace eng
