#pragma once
// The render world: what an engine shows, kept apart from the components
// that decide it. Drawn components keep proxies here (proxy_pool.h); some
// producers (the UI) derive their items in a walk once per frame instead.
// Once per frame, in the render-extraction step, the world runs its
// producers and seals the frame packet; the front end reads only the packet.
//
// The packet's serial changes exactly when something in it changed (a
// producer's items, any pool, the screen size), so a front end that drew
// serial N and is handed N again may keep the picture it has.
//
// See engine/render/README.md for how a producer adds its own item kinds.
#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"
#include "engine/render/string_table.h"

namespace eng {

class RenderWorld;

// Derives a section of the packet from the scenes once per frame.
class RenderProducer {
 public:
  virtual ~RenderProducer() = default;
  // Brings the producer's items up to date; true when they changed.
  virtual bool Extract(RenderWorld& world) = 0;
  // Forgets everything cached, so the next Extract rebuilds from scratch.
  virtual void Invalidate(RenderWorld&) {}
};

struct FramePacket {
  uint64_t serial = 0;  // changes exactly when the content changed
  int64_t frame = 0;    // the engine frame it was extracted in
  Vec2 screenSize;
  const RenderWorld* world = nullptr;  // the items: world->Pool<P>(), world->Producer<T>()
};

class RenderWorld {
 public:
  RenderWorld() = default;
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  StringTable& strings() { return strings_; }
  const StringTable& strings() const { return strings_; }

  // The pool of proxies of kind P (made the first time it is asked for).
  // Found by a small per-kind index, not a hash: writers ask every frame.
  template <class P>
  ProxyPool<P>& Pool() {
    const size_t kind = KindIndex<P>();
    if (kind >= pools_.size()) pools_.resize(kind + 1);
    auto& slot = pools_[kind];
    if (!slot) {
      slot = std::make_unique<ProxyPool<P>>();
      poolOrder_.push_back(slot.get());
      poolSeen_.push_back(~uint64_t{0});
    }
    return static_cast<ProxyPool<P>&>(*slot);
  }
  // The pool if it exists, else null (readers never create one).
  template <class P>
  const ProxyPool<P>* FindPool() const {
    const size_t kind = KindIndex<P>();
    return kind < pools_.size() ? static_cast<const ProxyPool<P>*>(pools_[kind].get()) : nullptr;
  }
  template <class P>
  std::span<const P> Items() const {
    const ProxyPool<P>* p = FindPool<P>();
    return p ? p->Items() : std::span<const P>{};
  }

  // Producers are installed when the engine is built and run in the order
  // installed. One of each type.
  template <class T, class... Args>
  T& AddProducer(Args&&... args) {
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *p;
    producers_.push_back({std::type_index(typeid(T)), std::move(p)});
    return ref;
  }
  template <class T>
  T* Producer() const {
    for (const auto& [type, p] : producers_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(p.get());
    return nullptr;
  }

  // Writes the proxies marked changed (and the polled ones), runs the
  // producers and seals the packet for `frame` on a screen of `screen` pixels.
  void Extract(int64_t frame, Vec2 screen);
  // Makes every producer rebuild and every proxy writer write on the next
  // Extract (and the packet change).
  void Invalidate();
  // Components that keep proxies here now (ProxyWriter joined).
  size_t WriterCount() const { return writers_.size(); }
  const FramePacket& packet() const { return packet_; }

  // Whether the engine's frame extracts on its own: on while something
  // draws the packet every frame (the window). Off, nothing is extracted
  // unless asked (a headless run extracts only the frames it saves).
  bool autoExtract = false;

 private:
  StringTable strings_;
  // One index per proxy kind for the whole process, handed out on first use.
  static size_t NextKindIndex();
  template <class P>
  static size_t KindIndex() {
    static const size_t index = NextKindIndex();
    return index;
  }
  std::vector<std::unique_ptr<ProxyPoolBase>> pools_;  // by kind index; null where never asked for
  std::vector<ProxyPoolBase*> poolOrder_;
  std::vector<uint64_t> poolSeen_;  // each pool's change count at the last seal
  std::vector<std::pair<std::type_index, std::unique_ptr<RenderProducer>>> producers_;
  FramePacket packet_;
  bool invalidated_ = false;

  // The proxy writers (see ProxyWriter): all of them, those to write at the
  // next extraction (null: left since), and those written every time.
  friend class ProxyWriter;
  void Join(ProxyWriter& w, bool polled);
  void Leave(ProxyWriter& w);
  void Queue(ProxyWriter& w);
  void WriteProxies();
  std::vector<ProxyWriter*> writers_;
  std::vector<ProxyWriter*> queue_;
  std::vector<ProxyWriter*> writing_;  // the queue being written (swapped, so writes may queue again)
  std::vector<ProxyWriter*> polled_;
};

}  // namespace eng
