#include "app/text_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace app {

namespace {
// Sizes outside this range are clamped: a font file opened at a huge size
// makes huge glyph surfaces for no visible gain.
constexpr int kMinSize = 4;
constexpr int kMaxSize = 400;
}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(std::get<0>(k));
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(std::get<1>(k)));
  mix(std::get<2>(k) ? 1 : 0);
  mix(static_cast<size_t>(std::get<3>(k)));
  mix(static_cast<size_t>(std::get<4>(k)));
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
  Key key{text, std::clamp(format.size, kMinSize, kMaxSize), format.bold, std::max(format.wrapWidth, 0), format.align};
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->rendered;
  }
  TextFormat clamped = format;
  clamped.size = std::get<1>(key);
  clamped.wrapWidth = std::get<3>(key);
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

TextCache::Rendered TextCache::Render(const std::string& text, const TextFormat& format) {
  if (text.empty()) return {};
  TTF_Font* font = Font(format.size, format.bold);
  if (!font) return {};
  Rendered out;
  TTF_SetFontWrappedAlign(font, format.align == TextAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                                : format.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
  // The wrapped renderer also breaks at newlines when the width is 0.
  SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(format.wrapWidth)));
  if (!surface) {
    eng::Log::Warning("cannot render text \"" + text + "\": " + TTF_GetError());
    return out;
  }
  out.w = surface->w;
  out.h = surface->h;
  out.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

}  // namespace app
