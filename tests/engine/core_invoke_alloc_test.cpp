// Scheduled calls allocate nothing once the engine's lists have grown: a
// game that schedules a call every frame must not churn the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace {
thread_local bool g_counting = false;
thread_local int g_allocations = 0;
}  // namespace

// Counts this thread's allocations while a test asks for it; this test binary
// only, every other allocation passes straight through.
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every form that pairs with the ones above goes through malloc and free too
// (the library's temporary buffers use the nothrow form), so the sanitizers
// never see a new matched with a foreign delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;
using core_test::World;

namespace {

class Repeater : public Component {
 public:
  int calls = 0;
  // A name past the short-string buffer, so a copied name would allocate.
  void RepeatTheScheduledCall() {
    ++calls;
    Invoke("RepeatTheScheduledCall", 0);
  }
};
QS_COMPONENT(Repeater, "TestInvokeRepeater") { t.Op("RepeatTheScheduledCall", &Repeater::RepeatTheScheduledCall); }

TEST(CoreInvoke, SchedulingAndFiringAllocatesNothing) {
  World w;
  auto* r = w.scene.CreateRoot("R")->AddComponent<Repeater>();
  r->RepeatTheScheduledCall();
  w.engine.Step(core_test::kDt);  // the lists grow to their size here
  w.engine.Step(core_test::kDt);
  const int before = r->calls;
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 16; ++i) w.engine.Step(core_test::kDt);
  g_counting = false;
  EXPECT_EQ(r->calls, before + 16);
  EXPECT_EQ(g_allocations, 0);
}

}  // namespace
