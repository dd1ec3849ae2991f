#pragma once
// Kind bits of the UI's component types (Component::KindBits), set in their
// constructors: the UI's walks (drawing, hit tests) test these instead of
// casting each component. Bits 0-15 belong to the UI.
#include <cstdint>

namespace eng::ui_kind {

inline constexpr uint32_t kGraphic = 1u << 0;
inline constexpr uint32_t kImage = 1u << 1;
inline constexpr uint32_t kRawImage = 1u << 2;
inline constexpr uint32_t kLabel = 1u << 3;
inline constexpr uint32_t kSelectable = 1u << 4;
inline constexpr uint32_t kSlider = 1u << 5;
inline constexpr uint32_t kCanvasGroup = 1u << 6;
inline constexpr uint32_t kCanvas = 1u << 7;
inline constexpr uint32_t kRectTransform = 1u << 8;
inline constexpr uint32_t kInputField = 1u << 9;
inline constexpr uint32_t kRectMask = 1u << 10;
inline constexpr uint32_t kScrollView = 1u << 11;

// What makes an object matter to a UI walk.
inline constexpr uint32_t kDrawn = kGraphic | kSlider | kCanvasGroup;

}  // namespace eng::ui_kind
