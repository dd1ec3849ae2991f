/*
 * Tests the storage beneath the render packet, then the packet as a user interface changes. The
 * proxy pool and the string table are exercised alone, on small values, for how handles and text
 * ids are shared, reused and refused once stale. The packet tests then build elements on a canvas,
 * change them, and compare serials, draw lists and the number of texts held. That text count
 * serves as the leak check: it must fall back when components go and stay the same after a
 * rebuild.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/proxy_pool.h"
#include "engine/render/render_world.h"
#include "engine/render/string_table.h"
#include "engine/ui/label.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

// The equality operator is needed by the pool tests: writing an equal value has to be recognised
// as no change.
struct Lamp {
  float intensity = 0;
  bool operator==(const Lamp&) const = default;
};

// Sorted because freeing moves proxies within the pool, so their order promises nothing.
std::vector<float> Intensities(const ProxyPool<Lamp>& pool) {
  std::vector<float> out;
  for (const Lamp& l : pool.Items()) out.push_back(l.intensity);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(ProxyPool, FreedProxiesLeaveThePoolPackedAndTheirHandlesStale) {
  ProxyPool<Lamp> pool;
  RenderHandle a = pool.Create({1}), b = pool.Create({2}), c = pool.Create({3});
  // Free clears the handle passed to it, so a copy is kept to play the holder who was never told.
  RenderHandle staleA = a;
  pool.Free(a);
  EXPECT_FALSE(a) << "Free clears the handle it was given";
  EXPECT_EQ(Intensities(pool), (std::vector<float>{2, 3}));
  EXPECT_EQ(pool.Get(staleA), nullptr);
  EXPECT_FALSE(pool.Set(staleA, {9})) << "a stale handle writes nothing";
  RenderHandle d = pool.Create({4});  // takes a's slot
  // Old and new handle share the slot number, so the slot alone cannot tell them apart; the checks
  // below prove that the pool does.
  EXPECT_EQ(d.slot, staleA.slot);
  EXPECT_EQ(pool.Get(staleA), nullptr) << "the slot's new owner is not reachable through the old handle";
  pool.Free(staleA);
  EXPECT_EQ(Intensities(pool), (std::vector<float>{2, 3, 4})) << "freeing a stale handle frees nothing";
  EXPECT_EQ(pool.Get(b)->intensity, 2);
  EXPECT_EQ(pool.Get(c)->intensity, 3) << "the proxy moved into the hole is still found by its handle";
  RenderHandle none;
  // Freeing a handle that was never given out does nothing: b, c and d remain.
  pool.Free(none);
  EXPECT_EQ(pool.size(), 3u);
}

TEST(ProxyPool, CountsOnlyRealChanges) {
  ProxyPool<Lamp> pool;
  RenderHandle h = pool.Create({1});
  // Taken after Create, so that only the writes below are measured.
  const uint64_t made = pool.changes();
  EXPECT_FALSE(pool.Set(h, {1}));
  EXPECT_EQ(pool.changes(), made) << "writing the same value is no change";
  EXPECT_TRUE(pool.Set(h, {2}));
  // Asks only that the count grew, not by how much.
  EXPECT_GT(pool.changes(), made);
}

TEST(StringTable, IdsAreSharedCountedAndReused) {
  StringTable t;
  EXPECT_EQ(t.Acquire(""), 0u) << "the empty text is id 0";
  const TextId a = t.Acquire("Puntata 1");
  EXPECT_EQ(t.Acquire("Puntata 1"), a) << "the same text shares its id";
  EXPECT_EQ(t.Get(a), "Puntata 1");
  // Two Acquire calls made two holders, so the first Release must not drop the text.
  t.Release(a);
  EXPECT_EQ(t.Get(a), "Puntata 1") << "one holder is left";
  t.Release(a);
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.Get(a), "") << "a released id reads as empty, not as stale text";
  t.Release(a);  // one release too many is ignored
  // Id 0 is never held, so releasing it has no effect.
  t.Release(0);
  const TextId b = t.Acquire("altro");
  EXPECT_EQ(b, a) << "the freed id is reused";
  // Many short texts: their views in the index must survive the table growing.
  std::vector<TextId> ids;
  // Short strings usually keep their characters inside the string object itself. If growing the
  // table moved those objects, views into them would dangle.
  for (int i = 0; i < 200; ++i) ids.push_back(t.Acquire(std::to_string(i)));
  // Looks up every text again after the growth; a broken index would hand out a new id instead of
  // the old one.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(t.Acquire(std::to_string(i)), ids[static_cast<size_t>(i)]);
}

namespace {

class RenderPacket : public uitest::UiTest {
 protected:
  // Only steps the engine, so the serial can move only if the step also extracts; a test that
  // relies on this turns autoExtract on first.
  uint64_t Frame() {
    engine.Step(kDt);
    return engine.render().packet().serial;
  }
};

}  // namespace

TEST_F(RenderPacket, SerialChangesExactlyWhenWhatIsShownChanges) {
  // Must be set before the first Frame; otherwise the serials compared below would not follow the
  // changes.
  engine.render().autoExtract = true;
  auto* image = Element(canvas, "Box", {10, 10}, {100, 50})->AddComponent<Image>();
  auto* label = Element(canvas, "Title", {10, 100}, {300, 50})->AddComponent<Label>();
  label->SetText("Benènnidos");
  Object* extra = Element(canvas, "Extra", {0, 0}, {5, 5});
  extra->AddComponent<Image>();
  const uint64_t first = Frame();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool shows;
  };
  // Run in order on the same elements: "the same colour again" is no change only because the case
  // before it set that colour.
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"the same text written again", [&] { label->SetText("Benènnidos"); }, false},
      {"a colour", [&] { image->color = {1, 0, 0, 1}; }, true},
      {"the same colour again", [&] { image->color = {1, 0, 0, 1}; }, false},
      {"a text", [&] { label->SetText("Menu"); }, true},
      {"a sprite", [&] { image->sprite = "sfondo"; }, true},
      {"an object hidden", [&] { extra->SetActive(false); }, true},
      {"an object shown", [&] { extra->SetActive(true); }, true},
      {"a graphic disabled", [&] { image->SetEnabled(false); }, true},
      {"the screen size", [&] { engine.screenSize = {720, 1280}; }, true},
      {"nothing again", [] {}, false},
  };
  uint64_t last = first;
  for (const Case& c : cases) {
    c.change();
    const uint64_t now = Frame();
    // The serial must move when something shown changes and must also stand still when nothing
    // does, so needless rewrites fail as well.
    EXPECT_EQ(now != last, c.shows) << c.what;
    last = now;
  }
}

TEST_F(RenderPacket, DrawnComponentsFreeTheirProxiesAndTexts) {
  std::vector<Object*> made;
  for (int i = 0; i < 5; ++i) {
    Object* o = Element(canvas, "L" + std::to_string(i), {0, 0}, {100, 20});
    // Five different texts, so sharing cannot hide one. The count of 5 below also shows that the
    // element names take no place in the table.
    o->AddComponent<Label>()->SetText("riga " + std::to_string(i));
    made.push_back(o);
  }
  ASSERT_EQ(BuildDrawList(engine).size(), 5u);
  EXPECT_EQ(engine.render().strings().size(), 5u);
  for (Object* o : made) Destroy(o);
  engine.Step(kDt);
  EXPECT_TRUE(BuildDrawList(engine).empty());
  EXPECT_EQ(engine.render().strings().size(), 0u) << "the texts of destroyed labels are released";
}

// Invalidate must release the old texts as it writes the items anew; the count at the end would
// grow if it did not.
TEST_F(RenderPacket, InvalidateRebuildsTheSameItems) {
  auto* label = Element(canvas, "Title", {10, 100}, {300, 50})->AddComponent<Label>();
  label->SetText("Opzioni");
  Element(canvas, "Box", {0, 0}, {10, 10})->AddComponent<Image>()->sprite = "pulsante";
  // Copies of the items, with texts and sprite names as strings, so they stay comparable after the
  // rebuild.
  const std::vector<DrawItem> before = BuildDrawList(engine);
  const uint64_t serial = engine.render().packet().serial;
  engine.render().Invalidate();
  const std::vector<DrawItem> after = BuildDrawList(engine);
  EXPECT_NE(engine.render().packet().serial, serial);
  ASSERT_EQ(after.size(), before.size());
  // The order is part of the result: the label was added to the canvas first and still comes
  // first.
  EXPECT_EQ(after[0].text, "Opzioni");
  EXPECT_EQ(after[1].sprite, "pulsante");
  // The label's text and the image's sprite name.
  EXPECT_EQ(engine.render().strings().size(), 2u) << "nothing leaked by the rebuild";
}

TEST_F(RenderPacket, ClonedGraphicsGetProxiesOfTheirOwn) {
  Object* row = Element(canvas, "Row", {0, 0}, {100, 20});
  row->AddComponent<Label>()->SetText("uno");
  Object* copy = Instantiate(*row, canvas);
  // A different text on the copy shows which of the two is still drawn once the original is
  // destroyed.
  copy->GetComponent<Label>()->SetText("due");
  Destroy(row);
  engine.Step(kDt);
  const std::vector<DrawItem> items = BuildDrawList(engine);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "due") << "destroying the original leaves the copy drawn";
}
