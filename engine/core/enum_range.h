#pragma once
// The values an enumeration stored by number (in scene files) may take.
// Declare them beside the enumeration, in its namespace:
//   enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };
//   QS_ENUM_RANGE(FillMethod, Horizontal, Radial360)
// A number outside First..Last is then an error naming the file and the place
// rather than a value no code handles. The values in between must all be named.
namespace eng {

struct EnumRange {
  long long first;
  long long last;
};

}  // namespace eng

#define QS_ENUM_RANGE(Type, First, Last)                                                         \
  [[maybe_unused]] constexpr ::eng::EnumRange QsEnumRange(Type) {                                \
    return {static_cast<long long>(Type::First), static_cast<long long>(Type::Last)};             \
  }
