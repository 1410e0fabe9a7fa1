#include "platform/window/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/window/Gl.h"

namespace platform::window {
namespace {

constexpr const char* kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr size_t kMaxPieces = 4000;

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned value[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    char buffer[3] = {hex[i * 2], hex[i * 2 + 1], 0};
    char* end = nullptr;
    value[i] = static_cast<unsigned>(std::strtoul(buffer, &end, 16));
    if (end != buffer + 2) return false;
  }
  out = Color(value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f);
  return true;
}

bool NamedColor(std::string_view name, Color& out) {
  static const std::pair<std::string_view, const char*> kNames[] = {
      {"white", "FFFFFF"}, {"black", "000000"}, {"red", "FF0000"},    {"green", "008000"}, {"blue", "0000FF"},
      {"yellow", "FFFF00"}, {"orange", "FFA500"}, {"grey", "808080"}, {"gray", "808080"}, {"cyan", "00FFFF"},
      {"magenta", "FF00FF"}, {"lime", "00FF00"}};
  for (const auto& [n, hex] : kNames) {
    if (n == name) return ParseHexColor(hex, out);
  }
  return false;
}

}  // namespace

std::vector<TextSpan> ParseRichText(const std::string& text, bool richText, const Color& color, int pixelSize,
                                    float scale) {
  std::vector<TextSpan> spans;
  std::vector<Color> colors{color};
  std::vector<int> sizes{pixelSize};
  int bold = 0;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    spans.push_back({current, colors.back(), bold > 0, sizes.back()});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        const bool end = !tag.empty() && tag.front() == '/';
        if (end) tag.remove_prefix(1);
        const size_t eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
        if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
          value = value.substr(1, value.size() - 2);
        bool known = true;
        if (name == "color") {
          flush();
          Color c;
          if (end) {
            if (colors.size() > 1) colors.pop_back();
          } else if ((!value.empty() && value.front() == '#' && ParseHexColor(value.substr(1), c)) ||
                     NamedColor(value, c)) {
            colors.push_back(Color(c.r, c.g, c.b, c.a * color.a));
          } else {
            colors.push_back(colors.back());
          }
        } else if (name == "b") {
          flush();
          bold += end ? (bold > 0 ? -1 : 0) : 1;
        } else if (name == "i") {
          flush();
        } else if (name == "size") {
          flush();
          if (end) {
            if (sizes.size() > 1) sizes.pop_back();
          } else {
            const int size = std::atoi(std::string(value).c_str());
            sizes.push_back(size > 0 ? std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512) : sizes.back());
          }
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    current += text[i++];
  }
  flush();
  return spans;
}

TextRenderer::TextRenderer() {
  // The font library counts its starts: each renderer starts it once and stops it once.
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
    return;
  }
  started_ = true;
  ok_ = Font(14, false) != nullptr;
}

TextRenderer::~TextRenderer() {
  for (auto& [key, piece] : pieces_) glDeleteTextures(1, &piece.texture);
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (started_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const int key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const char* path : bold ? kBold : kRegular) {
    if (std::filesystem::exists(path)) font = TTF_OpenFont(path, pixelSize);
    if (font != nullptr) break;
  }
  if (font == nullptr && bold) font = Font(pixelSize, false);
  if (font == nullptr && fonts_.empty()) Log::Error("Text: no font found (install fonts-dejavu-core)");
  fonts_[key] = font;
  return font;
}

int TextRenderer::Measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  int w = 0, h = 0;
  if (font == nullptr || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextRenderer::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

const TextRenderer::Cached* TextRenderer::Piece(const std::string& text, int pixelSize, bool bold) {
  std::string key = text;
  key += '\0';
  key += std::to_string(pixelSize * 2 + (bold ? 1 : 0));
  if (auto it = pieces_.find(key); it != pieces_.end()) return &it->second;
  if (pieces_.size() >= kMaxPieces) {
    for (auto& [k, piece] : pieces_) glDeleteTextures(1, &piece.texture);
    pieces_.clear();
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (font == nullptr) return nullptr;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return nullptr;
  Cached piece;
  piece.width = rgba->w;
  piece.height = rgba->h;
  glGenTextures(1, &piece.texture);
  glBindTexture(GL_TEXTURE_2D, piece.texture);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return &pieces_.emplace(std::move(key), piece).first->second;
}

std::vector<GlyphRun> TextRenderer::Layout(const TextBlock& block) {
  struct Item {
    std::string text;
    const TextSpan* span;
    float width;
    bool space;
  };
  struct Line {
    std::vector<Item> items;
    float width = 0;
    float height = 0;
  };
  std::vector<GlyphRun> out;
  if (!ok_ || block.text.empty()) return out;
  const std::vector<TextSpan> spans = ParseRichText(block.text, block.richText, block.color, block.pixelSize, block.scale);
  std::vector<Line> lines(1);
  lines.back().height = static_cast<float>(LineHeight(block.pixelSize));
  const float maxWidth = block.box.width;
  auto add = [&](Item item) {
    Line& line = lines.back();
    if (block.wrap && !item.space && !line.items.empty() && line.width + item.width > maxWidth + 0.5f) {
      while (!line.items.empty() && line.items.back().space) {
        line.width -= line.items.back().width;
        line.items.pop_back();
      }
      lines.emplace_back();
      lines.back().height = static_cast<float>(LineHeight(block.pixelSize));
    }
    Line& target = lines.back();
    if (item.space && target.items.empty() && lines.size() > 1) return;  // no space at a wrapped line's start
    target.width += item.width;
    target.height = std::max(target.height, static_cast<float>(LineHeight(item.span->size, item.span->bold)));
    target.items.push_back(std::move(item));
  };
  for (const TextSpan& span : spans) {
    size_t i = 0;
    while (i < span.text.size()) {
      const char c = span.text[i];
      // A line ends at LF, at CR LF (one break, as texts written on another system carry it) and
      // at a lone CR; a CR is never drawn.
      if (c == '\n' || c == '\r') {
        lines.emplace_back();
        lines.back().height = static_cast<float>(LineHeight(span.size, span.bold));
        i += c == '\r' && i + 1 < span.text.size() && span.text[i + 1] == '\n' ? 2 : 1;
        continue;
      }
      const bool space = c == ' ';
      size_t j = i;
      while (j < span.text.size() && span.text[j] != '\n' && span.text[j] != '\r' && (span.text[j] == ' ') == space) {
        ++j;
      }
      std::string piece = span.text.substr(i, j - i);
      const float width = static_cast<float>(Measure(piece, span.size, span.bold));
      add({std::move(piece), &span, width, space});
      i = j;
    }
  }
  float total = 0;
  for (const Line& line : lines) total += line.height;
  const int column = static_cast<int>(block.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(block.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  float top = block.box.yMax();
  if (row == 1) top = block.box.y + (block.box.height + total) * 0.5f;
  if (row == 2) top = block.box.y + total;
  for (const Line& line : lines) {
    float x = block.box.x;
    if (column == 1) x += (block.box.width - line.width) * 0.5f;
    if (column == 2) x += block.box.width - line.width;
    const float baseline = top - line.height;
    for (const Item& item : line.items) {
      if (!item.space) {
        if (const Cached* piece = Piece(item.text, item.span->size, item.span->bold)) {
          const float h = static_cast<float>(piece->height);
          out.push_back({piece->texture, std::round(x), std::round(baseline + (line.height - h)), static_cast<float>(piece->width), h,
                         item.span->color});
        }
      }
      x += item.width;
    }
    top -= line.height;
  }
  return out;
}

}  // namespace platform::window
