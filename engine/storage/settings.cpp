/*
 * Fetches an engine's settings through its service lookup by type.
 */
#include "engine/storage/settings.h"

#include "engine/core/engine.h"

namespace eng {

Settings& Settings::Of(Engine& engine) { return engine.Service<Settings>(); }

}  // namespace eng
