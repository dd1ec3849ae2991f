/*
 * Registers the mask, which declares no fields, to run in the editor.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/reflection.h"

namespace eng {

QS_COMPONENT(RectMask, "RectMask") { t.RunsInEditor(); }

}  // namespace eng
