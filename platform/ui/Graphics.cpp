#include "platform/ui/Graphics.h"

#include <algorithm>

#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"

namespace platform::ui {

ENGINE_REGISTER(Sprite)
ENGINE_REGISTER(Image)
ENGINE_REGISTER(Text)

const Sprite* Sprite::Find(const std::string& name) { return ResourceStore::Load<Sprite>("ui/sprites/" + name); }

void Image::set_fillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rect = owner().rectTransform();
  if (rect == nullptr || sprite.empty()) return;
  const Sprite* s = Sprite::Find(sprite);
  if (s == nullptr) return;
  rect->SetSizeWithCurrentAnchors(0, s->width);
  rect->SetSizeWithCurrentAnchors(1, s->height);
}

std::string Text::plainText() const {
  if (!richText) return text;
  static const char* kTags[] = {"color", "b", "i", "size"};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
        const std::string_view name = tag.substr(0, tag.find('='));
        if (std::any_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return name == t; })) {
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

std::string Text::shownText() const { return i18n::Translate(text); }

}  // namespace platform::ui
