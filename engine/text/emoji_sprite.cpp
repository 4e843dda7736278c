#include "base/diagnostics/errors.h"
#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "engine/text/fonts.h"

namespace Tidewell {
namespace {

// A square sprite out of the emoji font, one unit of the world wide.
class EmojiSprite final : public Sprite {
public:
  explicit EmojiSprite(std::string_view emoji) : Sprite({.Size = {100, 100}}), _emoji(emoji) {
    const std::u32string characters = DecodeUtf8(emoji);
    if (characters.empty() || !Fonts::Shared().HasEmoji(characters.front())) throw Error("there is no such emoji");
  }

private:
  // The font's pictures are wider than high, by empty margins.
  Bitmap Rasterise(Vector2Int size) const override {
    const Bitmap& picture = Fonts::Shared().Emoji(_emoji).Pixels;
    Bitmap bitmap(size);
    const Vector2 stretch{static_cast<float>(picture.Width()) / std::max(picture.Height(), 1), 1};
    bitmap.Stamp(picture, Rect::Around(bitmap.Area().Center(), bitmap.Area().Size() * stretch));
    return bitmap;
  }

  std::string _emoji;
};

[[maybe_unused]] const bool IsEmojiRegistered =
    Assets::RegisterScheme("emoji:", [](std::string_view emoji) { return Ref<Object>(New<EmojiSprite>(emoji)); });

}  // namespace
}  // namespace Tidewell
