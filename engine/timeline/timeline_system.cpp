/*
 * Holds the players to advance; Add and Remove edit the list at once, while Tick walks a copy of
 * it.
 */
#include "engine/timeline/timeline_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/timeline/timeline_player.h"

namespace eng {

TimelineSystem& TimelineSystem::Of(Engine& engine) { return engine.Service<TimelineSystem>(); }

void TimelineSystem::Add(TimelinePlayer* player) {
  // Adding a player again moves it to the end, so it never advances twice in a tick.
  Remove(player);
  players_.emplace_back(player);
}

void TimelineSystem::Remove(TimelinePlayer* player) {
  std::erase_if(players_, [player](const Ref<TimelinePlayer>& p) { return !p || p.get() == player; });
}

void TimelineSystem::Tick(double dt) {
  // A snapshot: a signal may enable or disable players.
  const std::vector<Ref<TimelinePlayer>> players = players_;
  for (const Ref<TimelinePlayer>& p : players)
    if (TimelinePlayer* player = p.get(); player && player->IsActiveAndEnabled()) player->Advance(dt);
}

}  // namespace eng
