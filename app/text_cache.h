#pragma once
// Rendered text as textures, cached so a label that does not change costs one
// texture draw per frame. Text is rendered white and tinted when drawn, so a
// label fading in or changing colour reuses its texture instead of rendering
// a new one each frame. Old textures are evicted least recently used first.
#include <SDL2/SDL.h>

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/sdl_handle.h"

namespace app {

enum class TextAlign { Left, Centre, Right };

struct TextFormat {
  int size = 16;      // pixels
  bool bold = false;
  int wrapWidth = 0;  // 0: break lines at newlines only
  TextAlign align = TextAlign::Left;  // of lines within the block
  int maxHeight = 0;  // 0: every line; else only the lines that start above it (at least one)
};

class TextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Limits on what the cache holds: textures, and their pixels in bytes.
  static constexpr size_t kDefaultCapacity = 512;
  static constexpr size_t kDefaultByteBudget = size_t{64} << 20;

  // Throws std::runtime_error when the regular font cannot be opened.
  explicit TextCache(SDL_Renderer* renderer, size_t capacity = kDefaultCapacity,
                     size_t byteBudget = kDefaultByteBudget);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Rendered {
    SDL_Texture* texture = nullptr;  // null for empty text
    int w = 0;
    int h = 0;
  };
  // The block of `text` in `format`, white on transparent (empty text: no
  // texture, zero size). The texture stays valid until the next call that
  // renders a new text, which may evict it.
  const Rendered& Get(const std::string& text, const TextFormat& format);
  // Size of the drawn block in pixels, from the layout alone (nothing is rendered).
  SDL_Point Measure(std::string_view text, const TextFormat& format);

  size_t size() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  using Key = std::tuple<std::string, int, bool, int, TextAlign, int>;
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    TexturePtr texture;
    Rendered rendered;
  };

  // A laid-out block: each line's bytes in the text and its width.
  struct Line {
    size_t begin, end;
    int width;
  };
  struct Layout {
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
  };
  static Layout LayOut(TTF_Font* font, std::string_view text, const TextFormat& format);

  TTF_Font* Font(int size, bool bold);
  static size_t Bytes(const Rendered& r) { return static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4; }
  void EvictOldest();
  Rendered Render(const std::string& text, const TextFormat& format);

  SDL_Renderer* renderer_;
  size_t capacity_;
  size_t byteBudget_;
  size_t bytes_ = 0;
  std::map<std::pair<int, bool>, FontPtr> fonts_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace app
