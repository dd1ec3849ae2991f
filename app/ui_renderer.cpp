/*
 * Turns lists of UI items into SDL draw calls. Both DrawItems overloads walk their list in order,
 * so later items cover earlier ones, and hand each item to DrawOne, which sets the clip and picks
 * the drawing by kind. A DrawItem carries its own strings and a UiItem a name to look up, hence
 * the templates. Sprites are loaded once per name and kept, and text blocks come from a cache.
 * DrawPacket notes what it drew, so that Changed can tell whether a later frame would look
 * different.
 */
#include "app/ui_renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/fill_geometry.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text_measure.h"

namespace app {

namespace {

constexpr SDL_Color kBackground{18, 20, 28, 255};

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const eng::Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
SDL_FRect ToSdl(const eng::Rect& r) { return {r.x, r.y, r.w, r.h}; }

// The mods stay on the texture until set again, so an item has to tint a shared texture before
// copying it, or it would show in the last item's colour.
void Tint(SDL_Texture* texture, const eng::Color& color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
}

// What shows through an item: nothing when it is opaque, so it is copied
// instead of blended.
SDL_BlendMode BlendFor(bool opaque, Uint8 alpha) { return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

// Measuring and drawing both size fonts through here, so text is drawn at the size the layout
// measured. 14.5 gives 15, and 0.3 gives 1 rather than 0.
int FontPixels(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

// Column and row of an alignment: 0 start, 1 centre, 2 end.
int Column(eng::TextAlignment a) { return static_cast<int>(a) % 3; }
// Both helpers rely on the enum's values running row by row, three to a row: 5 gives column 5 % 3
// = 2 and row 5 / 3 = 1.
int Row(eng::TextAlignment a) { return static_cast<int>(a) / 3; }

// Aligns the lines within their block; DrawText places the block as a whole in the rectangle. A
// short line under a long one needs both.
TextAlign LineAlign(eng::TextAlignment a) {
  switch (Column(a)) {
    case 1: return TextAlign::Centre;
    case 2: return TextAlign::Right;
    default: return TextAlign::Left;
  }
}

// A name from a scene file becomes a file name: keep it inside the folder.
bool PlainName(const std::string& name) {
  // A zero byte is refused because c_str() would end the path there: "a", zero, "b" would lose its
  // ".png".
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos &&
         name != "." && name != "..";
}

}  // namespace

// The engine has to outlive this object, because the destructor reaches through the reference to
// take the measuring callback back.
UiRenderer::UiRenderer(eng::Engine& engine, SDL_Renderer* renderer, std::filesystem::path imagesDir)
    : engine_(engine), renderer_(renderer), imagesDir_(std::move(imagesDir)), text_(renderer) {
  // The callback captures `this`, which ties it to this object's address.
  eng::TextMeasure::Of(engine_).Install([this](std::string_view utf8, const eng::TextStyle& style) -> eng::Vec2 {
    if (utf8.empty()) return {};
    // 0 stands for no wrapping in the format, so a positive width below one pixel, such as 0.4, is
    // raised to 1 instead of being cut to 0.
    TextFormat format{FontPixels(style.fontSize), style.bold,
                      style.wrapWidth > 0 ? std::max(1, static_cast<int>(style.wrapWidth)) : 0, TextAlign::Left};
    const SDL_Point size = text_.Measure(utf8, format);
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
  });
}

// The destructor's body runs before the members go, so the callback is taken back while text_
// still exists; left installed, it would measure through a dead object.
UiRenderer::~UiRenderer() { eng::TextMeasure::Of(engine_).Install({}); }

// The packet and the clock come from the engine passed in, while text measuring stays with the one
// given at construction.
void UiRenderer::Draw(eng::Engine& engine) {
  Clear();
  DrawPacket(engine.render().packet(), engine.time().unscaledTime);
}

void UiRenderer::Clear() {
  SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  SDL_RenderClear(renderer_);
}

// A packet without a world, or a world without UI, draws nothing and leaves the notes below as
// they were, so Changed goes on comparing with the last packet really drawn.
void UiRenderer::DrawPacket(const eng::FramePacket& packet, double unscaledTime) {
  if (!packet.world) return;
  const eng::UiProducer* ui = packet.world->Producer<eng::UiProducer>();
  if (!ui) return;
  DrawItems(ui->Items(), packet.world->strings(), unscaledTime);
  drawnSerial_ = packet.serial;
  drawnCaretOn_ = CaretOn(unscaledTime);
  hasCaret_ = false;
  // Counts a caret even in its hidden half; otherwise Changed would miss the moment it comes back
  // on.
  for (const eng::UiItem& item : ui->Items()) hasCaret_ = hasCaret_ || item.kind == eng::UiItemKind::Caret;
}

// drawnSerial_ starts at the largest value, so the first packet counts as changed. A caret drawn
// at 3.2 s is on; at 3.4 s nothing has changed, at 3.6 s it is off and this turns true.
bool UiRenderer::Changed(const eng::FramePacket& packet, double unscaledTime) const {
  return packet.serial != drawnSerial_ || (hasCaret_ && CaretOn(unscaledTime) != drawnCaretOn_);
}

void UiRenderer::DrawItems(const std::vector<eng::DrawItem>& items, double unscaledTime) {
  const bool caretOn = CaretOn(unscaledTime);
  // Starts from the assumption that the renderer has no clip rectangle set. If a caller left one,
  // SetClip would see no difference and the first unclipped items would be cut by it.
  std::optional<eng::Rect> clip;
  for (const eng::DrawItem& item : items) {
    const std::string& name = item.kind == eng::DrawKind::Image      ? item.sprite
                              : item.kind == eng::DrawKind::RawImage ? item.texture
                                                                     : item.text;
    DrawOne(item, name, caretOn, clip);
  }
  // Takes off the last item's clip, which SDL would otherwise keep for whatever is drawn next.
  SetClip(std::nullopt, clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void UiRenderer::DrawItems(std::span<const eng::UiItem> items, const eng::StringTable& strings, double unscaledTime) {
  const bool caretOn = CaretOn(unscaledTime);
  std::optional<eng::Rect> clip;
  for (const eng::UiItem& item : items) DrawOne(item, strings.Get(item.name), caretOn, clip);
  SetClip(std::nullopt, clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // what others draw next expects it
}

void UiRenderer::DrawConsole(const eng::Console& console) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  constexpr float kLine = 20, kFont = 15, kPad = 8;
  // At most 40% of the height, less padding and the typed line: 720 pixels give (288 - 16) / 20 =
  // 13.6, cut to 13, so 12 lines of output. A tiny window still shows one.
  const int shown = std::max(1, static_cast<int>((static_cast<float>(h) * 0.4f - 2 * kPad) / kLine) - 1);
  const auto& out = console.Output();
  // Compared before subtracting, since the unsigned difference would wrap when there are fewer
  // lines than fit.
  const size_t first = out.size() > static_cast<size_t>(shown) ? out.size() - static_cast<size_t>(shown) : 0;
  const float panelH = (static_cast<float>(out.size() - first) + 1) * kLine + 2 * kPad;
  std::vector<eng::DrawItem> items;
  eng::DrawItem panel;
  panel.rect = {0, 0, static_cast<float>(w), panelH};
  panel.color = {0.02f, 0.02f, 0.05f, 0.88f};
  items.push_back(panel);
  float y = kPad;
  auto line = [&](const std::string& text, eng::Color colour) {
    eng::DrawItem t;
    t.kind = eng::DrawKind::Text;
    t.rect = {kPad, y, static_cast<float>(w) - 2 * kPad, kLine};
    t.color = colour;
    t.text = text;
    t.fontSize = kFont;
    items.push_back(std::move(t));
    y += kLine;
  };
  for (size_t i = first; i < out.size(); ++i) line(out[i], {0.8f, 0.85f, 0.9f, 1});
  line("] " + console.Line() + "_", {1, 0.85f, 0.35f, 1});
  // The list holds no caret, so the time has no effect; the cursor is the fixed underscore.
  DrawItems(items, 0);
}

// One item of either shape: the packet's (name interned) or a draw list's.
template <class Item>
void UiRenderer::DrawOne(const Item& item, const std::string& name, bool caretOn, std::optional<eng::Rect>& clip) {
  // Invisible items leave before the clip is touched, so they cost no change of renderer state.
  if (item.color.a <= 0) return;
  SetClip(item.clipped ? std::optional<eng::Rect>(item.clip) : std::nullopt, clip);
  switch (item.kind) {
    case eng::DrawKind::Image:
      DrawImage(item, name.empty() ? nullptr : Sprite(name));
      break;
    case eng::DrawKind::RawImage:
      DrawRawImage(item, name);
      break;
    case eng::DrawKind::Text:
      DrawText(item, name);
      break;
    case eng::DrawKind::Caret:
      if (caretOn) DrawRect(item.rect, item.color);
      break;
    case eng::DrawKind::SliderTrack:
    case eng::DrawKind::SliderFill:
    case eng::DrawKind::SliderHandle:
      DrawRect(item.rect, item.color);
      break;
  }
}

// `current` has to mirror what the renderer holds; neighbours with the same clip then share one
// SDL call.
void UiRenderer::SetClip(std::optional<eng::Rect> want, std::optional<eng::Rect>& current) {
  if (want == current) return;
  current = want;
  if (!want) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Whole pixels that the rectangle covers at least half of, as the fills round.
  const int l = static_cast<int>(std::lround(want->x)), t = static_cast<int>(std::lround(want->y));
  // The edges are rounded, not the size, so adjoining clips meet without a gap: x 10.4 and width
  // 5.2 run from 10 to 16, six pixels, where rounding the width alone would give five.
  const int r = static_cast<int>(std::lround(want->Right())), b = static_cast<int>(std::lround(want->Bottom()));
  const SDL_Rect rect{l, t, std::max(0, r - l), std::max(0, b - t)};
  SDL_RenderSetClipRect(renderer_, &rect);
}

// Blend mode and draw colour belong to the renderer and outlast this call, which is why DrawItems
// sets blending again at its end.
void UiRenderer::DrawRect(const eng::Rect& rect, const eng::Color& color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer_, BlendFor(true, c.a));
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect r = ToSdl(rect);
  SDL_RenderFillRectF(renderer_, &r);
}

template <class Item>
void UiRenderer::DrawImage(const Item& item, SDL_Texture* texture) {
  const bool filled = item.imageType == eng::ImageType::Filled;
  // The amount counts for filled images alone: 1.4 acts as 1, and -0.2 draws nothing. A full
  // radial fill skips the fan and takes the rectangle path.
  const float amount = filled ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0) return;
  if (filled && item.fillMethod == eng::FillMethod::Radial360 && amount < 1) {
    const std::vector<SDL_Vertex> fan =
        RadialFill(item.rect, item.fillOrigin, item.fillClockwise, amount, ToSdl(item.color));
    // The vertices carry the item's colour, and SDL_RenderGeometry ignores the texture's colour
    // and alpha mods, so there is no Tint here. Without a texture the fan is plain colour.
    SDL_RenderGeometry(renderer_, texture, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
    return;
  }
  // Horizontal and vertical fills keep the part of the rectangle (and of the
  // sprite) on the origin's side.
  const LinearFillPart part =
      filled ? LinearFill(item.rect, item.fillMethod == eng::FillMethod::Vertical, item.fillOrigin, amount)
             : LinearFillPart{item.rect, {0, 0, 1, 1}};
  if (!texture) {
    DrawRect(part.rect, item.color);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Of a 64-pixel sprite, a uv width of 0.3 takes lround(19.2) = 19 columns; 0.005 would round to
  // 0 and is raised to 1, so a sliver still has pixels to copy.
  const SDL_Rect src{static_cast<int>(std::lround(part.uv.x * tw)), static_cast<int>(std::lround(part.uv.y * th)),
                     std::max(1, static_cast<int>(std::lround(part.uv.w * tw))),
                     std::max(1, static_cast<int>(std::lround(part.uv.h * th)))};
  const SDL_FRect dst = ToSdl(part.rect);
  Tint(texture, item.color);
  // Chosen for each item, since the same sprite may be copied at full alpha and then blended at
  // half.
  SDL_SetTextureBlendMode(texture, BlendFor(opaque_.count(texture) > 0, ToSdl(item.color).a));
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

template <class Item>
void UiRenderer::DrawRawImage(const Item& item, const std::string& name) {
  SDL_Texture* texture = name.empty() ? nullptr : Sprite(name);
  if (!texture) {
    DrawRect(item.rect, item.color);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Tint and blend mode are set ahead of the repeat branch, because DrawRepeated relies on them
  // for its pieces.
  Tint(texture, item.color);
  SDL_SetTextureBlendMode(texture, BlendFor(opaque_.count(texture) > 0, ToSdl(item.color).a));
  if (item.repeat) {
    DrawRepeated(item, texture, tw, th);
    return;
  }
  // The visible part of the texture; a uvRect reaching outside it is clamped.
  const float u0 = std::clamp(item.uvRect.x, 0.0f, 1.0f), v0 = std::clamp(item.uvRect.y, 0.0f, 1.0f);
  const float u1 = std::clamp(item.uvRect.Right(), 0.0f, 1.0f), v1 = std::clamp(item.uvRect.Bottom(), 0.0f, 1.0f);
  // A uvRect wholly outside the texture clamps to nothing: x 1.2 with width 0.5 gives u0 = u1 = 1.
  if (u1 <= u0 || v1 <= v0) return;
  const SDL_Rect src{static_cast<int>(u0 * tw), static_cast<int>(v0 * th),
                     std::max(1, static_cast<int>((u1 - u0) * tw)), std::max(1, static_cast<int>((v1 - v0) * th))};
  const SDL_FRect dst = ToSdl(item.rect);
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

// A repeating texture: the texture rectangle is cut at whole texture units
// and each piece drawn from its place in one copy of the texture.
template <class Item>
void UiRenderer::DrawRepeated(const Item& item, SDL_Texture* texture, int tw, int th) {
  const eng::Rect uv = item.uvRect;
  // Written as !(w > 0) so that NaN is refused too. The cap bounds the number of copies made
  // below.
  if (!(uv.w > 0) || !(uv.h > 0) || uv.w > 256 || uv.h > 256) return;  // nothing, or absurd tiling
  const eng::Rect& r = item.rect;
  // floor rather than truncation, for negative starts: -0.25 gives -1, so the first piece begins
  // 0.75 into the texture.
  for (float v = std::floor(uv.y); v < uv.Bottom(); v += 1) {
    const float v0 = std::max(uv.y, v), v1 = std::min(uv.Bottom(), v + 1);
    // With uv.x 0.5 and width 2 on a rectangle 100 wide, u takes 0, 1 and 2: the pieces 0.5-1, 1-2
    // and 2-2.5 land at offsets 0, 25 and 75, with widths 25, 50 and 25.
    for (float u = std::floor(uv.x); u < uv.Right(); u += 1) {
      const float u0 = std::max(uv.x, u), u1 = std::min(uv.Right(), u + 1);
      const SDL_Rect src{static_cast<int>((u0 - u) * tw), static_cast<int>((v0 - v) * th),
                         std::max(1, static_cast<int>((u1 - u0) * tw)), std::max(1, static_cast<int>((v1 - v0) * th))};
      const SDL_FRect dst{r.x + (u0 - uv.x) / uv.w * r.w, r.y + (v0 - uv.y) / uv.h * r.h, (u1 - u0) / uv.w * r.w,
                          (v1 - v0) / uv.h * r.h};
      SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
  }
}

template <class Item>
void UiRenderer::DrawText(const Item& item, const std::string& text) {
  if (text.empty()) return;
  // At most the lines that start inside the rectangle are drawn.
  const TextFormat format{FontPixels(item.fontSize), item.bold,
                          item.wrap ? std::max(1, static_cast<int>(item.rect.w)) : 0, LineAlign(item.alignment),
                          std::max(1, static_cast<int>(std::ceil(item.rect.h)))};
  const TextCache::Rendered& block = text_.Get(text, format);
  if (!block.texture) return;
  // The block sits in the rectangle by the alignment; its last line may overflow it.
  const float w = static_cast<float>(block.w), h = static_cast<float>(block.h);
  // The column halved is the share of free space put before the block: 40 wide in a rectangle 100
  // wide at x 10, it starts at 10, 40 or 70. A block wider than the rectangle overhangs it.
  const float x = item.rect.x + (item.rect.w - w) * static_cast<float>(Column(item.alignment)) / 2;
  const float y = item.rect.y + (item.rect.h - h) * static_cast<float>(Row(item.alignment)) / 2;
  // Whole-pixel positions at the block's own size keep the glyphs from being resampled and
  // blurred.
  const SDL_FRect dst{std::round(x), std::round(y), w, h};
  Tint(block.texture, item.color);
  SDL_RenderCopyF(renderer_, block.texture, nullptr, &dst);
}

// The pointer is borrowed: sprites_ owns the texture. A null result is kept as well, so a file
// added later under that name is not picked up.
SDL_Texture* UiRenderer::Sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  TexturePtr texture;
  if (!PlainName(name)) {
    eng::Log::Warning("image name \"" + name + "\" is not a plain file name; drawing its colour");
  } else {
    const std::filesystem::path file = imagesDir_ / (name + ".png");
    // A name without a file gives null silently; a file that exists but yields no texture is
    // logged.
    SurfacePtr surface(IMG_Load(file.string().c_str()));
    if (surface) texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (texture) {
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      // A picture without an alpha channel covers what lies under it.
      uint32_t key = 0;
      // SDL_GetColorKey returns 0 when a key is set. A keyed picture has see-through pixels even
      // without an alpha channel, so it must go on blending.
      if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && SDL_GetColorKey(surface.get(), &key) != 0)
        opaque_.insert(texture.get());
    } else if (std::filesystem::exists(file))
      eng::Log::Warning("cannot load image " + file.string() + ": " + IMG_GetError() + "; drawing its colour");
  }
  // Remembered either way, so a missing picture costs one lookup.
  return sprites_.emplace(name, std::move(texture)).first->second.get();
}

}  // namespace app
