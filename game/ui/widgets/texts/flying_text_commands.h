#pragma once

#include "game/ui/widgets/texts/flying_text.h"

namespace Tidewell {

class IUiElementHandler;
class IView;

// Lets a text fly up from the map. With the click offset it starts from where the player last tapped.
class ShowFlyingTextCommand {
public:
  // From the top of an item.
  ShowFlyingTextCommand(const Ref<IView>& view, const std::string& localizationKey, bool useClickOffset = true,
                        std::vector<ValuePair> tags = {});
  ShowFlyingTextCommand(const Ref<IView>& view, const std::string& localizationKey, UiElementLayer overrideLayer);

  ShowFlyingTextCommand(const Ref<SceneObject>& object, Vector3 worldPosition, const std::string& localizationKey,
                        bool useClickOffset = true, std::vector<ValuePair> tags = {});

  // A line that names what the player has just gained: what comes unasked waits while it is read.
  ShowFlyingTextCommand& HeldUntilRead(std::shared_ptr<const LineBeingRead> read) {
    _model->Read = std::move(read);
    return *this;
  }

  // A long sentence: so many lines more of room.
  ShowFlyingTextCommand& WithExtraLines(int lines) {
    _model->ExtraLines = lines;
    return *this;
  }

  Task<Ref<IUiElementHandler>> Execute() const;

private:
  Ref<FlyingTextModel> _model;
  UiElementLayer _overrideLayer = UiElementLayer::Default;
};

// Lets a text fly up from a point of the interface. One flies at a time: the same notice again leaves the one in flight
// be, another takes its place.
class ShowUiFlyingTextCommand {
public:
  ShowUiFlyingTextCommand(std::string localizationKey, Vector3 position, const std::optional<ValuePair>& tag,
                          UiElementLayer overrideLayer);
  ShowUiFlyingTextCommand(std::string localizationKey, Vector3 position, std::optional<LocalizationTag> tag = {});

  // Keeps the words and their rise within that part of the screen, such as the field of a popup that they rise over.
  ShowUiFlyingTextCommand& Within(const Ref<RectTransform>& room) {
    _model->Room = room;
    return *this;
  }

  // Rises clear of the interface's buttons, counters and the notices that slide out among them.
  ShowUiFlyingTextCommand& ClearOfInterface() {
    _model->KeepsClearOfInterface = true;
    return *this;
  }

  // Rises clear of the buttons of the popups shown.
  ShowUiFlyingTextCommand& ClearOfPopupButtons() {
    _model->KeepsOffPopupButtons = true;
    return *this;
  }

  Task<Ref<IUiElementHandler>> Execute() const;

private:
  Ref<FlyingUiTextModel> _model = New<FlyingUiTextModel>();
  UiElementLayer _overrideLayer = UiElementLayer::PopupText;
};

}  // namespace Tidewell
