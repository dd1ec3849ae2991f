#include "app/text_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/text_excerpt.h"

namespace app {

namespace {
// Sizes outside this range are clamped: a font file opened at a huge size
// makes huge glyph surfaces for no visible gain.
constexpr int kMinSize = 4;
constexpr int kMaxSize = 400;
// One drawn line holds at most this many bytes, and an unwrapped line at most
// this many pixels: past them nothing could show (textures are not that
// wide), and the font library renders a line with stack space in proportion
// to its length.
constexpr size_t kMaxLineBytes = 4096;
constexpr int kMaxLinePixels = 8192;
// No glyph that takes room is narrower than this part of the font size; it
// bounds the slice of text measured for one line.
constexpr int kNarrowestGlyphDivisor = 5;

// Bytes of `text` that make up its first `count` code points.
size_t CodePointBytes(std::string_view text, int count) {
  size_t i = 0;
  for (int n = 0; i < text.size() && n < count; ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// The length of `text` cut to at most `limit` bytes without splitting a
// UTF-8 sequence.
size_t CutAtCodePoint(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  return limit;
}
}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(std::get<0>(k));
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(std::get<1>(k)));
  mix(std::get<2>(k) ? 1 : 0);
  mix(static_cast<size_t>(std::get<3>(k)));
  mix(static_cast<size_t>(std::get<4>(k)));
  mix(static_cast<size_t>(std::get<5>(k)));
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity, size_t byteBudget)
    : renderer_(renderer), capacity_(std::max<size_t>(capacity, 1)), byteBudget_(byteBudget) {
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  if (!Font(16, false)) throw std::runtime_error(std::string("cannot open font ") + kRegularFont + ": " + TTF_GetError());
}

TextCache::~TextCache() {
  // Textures and fonts go before TTF_Quit and the renderer.
  index_.clear();
  entries_.clear();
  fonts_.clear();
}

TTF_Font* TextCache::Font(int size, bool bold) {
  size = std::clamp(size, kMinSize, kMaxSize);
  auto key = std::make_pair(size, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  FontPtr font(TTF_OpenFont(bold ? kBoldFont : kRegularFont, size));
  if (!font && bold) {
    // A missing bold face is not worth losing the text: fall back to regular.
    eng::Log::Warning(std::string("cannot open font ") + kBoldFont + ": " + TTF_GetError());
    font.reset(TTF_OpenFont(kRegularFont, size));
  }
  if (!font) return nullptr;
  TTF_Font* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}

const TextCache::Rendered& TextCache::Get(const std::string& text, const TextFormat& format) {
  Key key{text,         std::clamp(format.size, kMinSize, kMaxSize), format.bold, std::max(format.wrapWidth, 0),
          format.align, std::max(format.maxHeight, 0)};
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->rendered;
  }
  TextFormat clamped = format;
  clamped.size = std::get<1>(key);
  clamped.wrapWidth = std::get<3>(key);
  clamped.maxHeight = std::get<5>(key);
  Entry entry{key, nullptr, Render(text, clamped)};
  entry.texture.reset(entry.rendered.texture);
  // The new entry always stays, even when it alone is over the budget.
  while (!entries_.empty() && (entries_.size() >= capacity_ || bytes_ + Bytes(entry.rendered) > byteBudget_))
    EvictOldest();
  bytes_ += Bytes(entry.rendered);
  entries_.push_front(std::move(entry));
  index_.emplace(std::move(key), entries_.begin());
  return entries_.front().rendered;
}

void TextCache::EvictOldest() {
  bytes_ -= Bytes(entries_.back().rendered);
  index_.erase(entries_.back().key);
  entries_.pop_back();
}

TextCache::Layout TextCache::LayOut(TTF_Font* font, std::string_view text, const TextFormat& format) {
  Layout out;
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  const size_t maxLines = format.maxHeight > 0 ? static_cast<size_t>((format.maxHeight + lineSkip - 1) / lineSkip)
                                               : std::numeric_limits<size_t>::max();
  const bool wrap = format.wrapWidth > 0;
  const int width = wrap ? format.wrapWidth : kMaxLinePixels;
  const size_t sliceBytes =
      std::min(kMaxLineBytes, 4 * (static_cast<size_t>(width) * kNarrowestGlyphDivisor / TTF_FontHeight(font) + 2));
  std::string slice;  // NUL-terminated for the font library
  size_t pos = 0;
  while (pos < text.size() && out.lines.size() < std::max<size_t>(maxLines, 1)) {
    const size_t newline = text.find('\n', pos);
    const size_t hardEnd = newline == std::string_view::npos ? text.size() : newline;
    const std::string_view rest = text.substr(pos, hardEnd - pos);
    slice.assign(rest.substr(0, CutAtCodePoint(rest, sliceBytes)));
    int extent = 0, count = 0;
    if (!slice.empty() && TTF_MeasureUTF8(font, slice.c_str(), width, &extent, &count) != 0) count = 0;
    size_t end = CodePointBytes(slice, std::max(count, 1));
    size_t next;
    if (!wrap) {
      next = rest.size();  // what does not fit is cut, not moved to a line of its own
    } else {
      // Break after the last space that fits, keeping the space on this line;
      // inside the word when there is none.
      if (end < rest.size())
        if (const size_t space = slice.find_last_of(" \t", end - 1); space != std::string::npos) end = space + 1;
      next = end;
    }
    if (next == rest.size() && newline != std::string_view::npos) ++next;  // past the newline
    Line line{pos, pos + end, 0};
    slice.resize(end);
    if (!slice.empty()) TTF_SizeUTF8(font, slice.c_str(), &line.width, nullptr);
    out.width = std::max(out.width, line.width);
    out.lines.push_back(line);
    pos += next;
  }
  // A block that wraps is as wide as its wrap width, its lines aligned within it.
  if (wrap && out.lines.size() > 1) out.width = format.wrapWidth;
  if (!out.lines.empty())
    out.height = std::max(TTF_FontHeight(font), lineSkip) + lineSkip * static_cast<int>(out.lines.size() - 1);
  return out;
}

SDL_Point TextCache::Measure(std::string_view text, const TextFormat& format) {
  if (text.empty()) return {0, 0};
  TTF_Font* font = Font(format.size, format.bold);
  if (!font) return {0, 0};
  const Layout layout = LayOut(font, text, format);
  return {layout.width, layout.height};
}

TextCache::Rendered TextCache::Render(const std::string& text, const TextFormat& format) {
  if (text.empty()) return {};
  TTF_Font* font = Font(format.size, format.bold);
  if (!font) return {};
  const Layout layout = LayOut(font, text, format);
  if (layout.width <= 0 || layout.height <= 0) return {};
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) {
    eng::Log::Warning("cannot render text \"" + eng::Excerpt(text) + "\": " + SDL_GetError());
    return {};
  }
  SDL_FillRect(block.get(), nullptr, 0);  // transparent
  const int lineSkip = TTF_FontLineSkip(font);
  std::string line;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& l = layout.lines[i];
    if (l.width <= 0) continue;  // an empty line only takes its height
    line.assign(text, l.begin, l.end - l.begin);
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) continue;  // nothing drawable in it
    // Copied as it is, coverage in alpha; lines do not overlap.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    const int x = format.align == TextAlign::Centre  ? (layout.width - surface->w) / 2
                  : format.align == TextAlign::Right ? layout.width - surface->w
                                                     : 0;
    SDL_Rect dst{x, static_cast<int>(i) * lineSkip, surface->w, surface->h};
    SDL_BlitSurface(surface.get(), nullptr, block.get(), &dst);
  }
  Rendered out;
  out.w = layout.width;
  out.h = layout.height;
  out.texture = SDL_CreateTextureFromSurface(renderer_, block.get());
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

}  // namespace app
