#pragma once
// Text on screen: fonts from the system's DejaVu family through SDL_ttf, laid out in a box with
// wrapping, the nine alignments and the rich-text tags <color=#RRGGBB[AA]> or <color=name>, <b>,
// <i> and <size=N>. Pieces of text become cached textures of white glyphs, tinted when drawn.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/Graphics.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::window {

struct TextBlock {
  std::string text;
  bool richText = true;
  int pixelSize = 14;
  Color color = Color::white();
  Rect box;  // screen pixels, origin bottom-left
  ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
  bool wrap = true;
  float scale = 1;  // screen pixels per canvas unit (for <size=N>)
};

// One piece of a line: a texture of white glyphs placed at (x, y), its bottom-left corner.
struct GlyphRun {
  unsigned texture = 0;
  float x = 0, y = 0, width = 0, height = 0;
  Color color;
};

// The styled pieces of a text: what its rich-text tags say (exposed for tests).
struct TextSpan {
  std::string text;
  Color color;
  bool bold = false;
  int size = 0;  // pixels
};
std::vector<TextSpan> ParseRichText(const std::string& text, bool richText, const Color& color, int pixelSize,
                                    float scale = 1);

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  // False when no font could be opened (text is then left out, with one error logged).
  bool ok() const { return ok_; }

  // Lays the block out; the runs come in reading order.
  std::vector<GlyphRun> Layout(const TextBlock& block);
  int Measure(const std::string& text, int pixelSize, bool bold);
  int LineHeight(int pixelSize, bool bold = false);

 private:
  struct Cached {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  const Cached* Piece(const std::string& text, int pixelSize, bool bold);
  bool ok_ = false;
  bool started_ = false;
  std::map<int, TTF_Font*> fonts_;  // key: size * 2 + bold
  std::map<std::string, Cached> pieces_;
};

}  // namespace platform::window
