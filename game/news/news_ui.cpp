/*
 * Puts the news on screen: a button with a mark, and a popup that shows one entry's rewards. The
 * button takes its mark from the provider when it is created and from messages after that, and a
 * click opens the news popup. The reward popup turns its model's rewards into item views and
 * answers a claim with a message, granting nothing itself.
 */
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/popups/bank_widgets.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/news/news_messages.h"
#include "game/news/news_popup.h"
#include "game/news/news_provider.h"

namespace Tidewell {

// The news button of the town's screen, with its mark while there is news to see.
class NewsUiElement final : public BaseUiElement<BaseUiElementModel> {
  Task<> OnCreateElement() override {
    const auto provider = Session::Provider::TryGet<INewsProvider>();
    // The provider is asked once because the subscription below brings only later changes. Without
    // a provider the mark starts hidden.
    ShowExclamation(provider && provider->HasNews());
    _disposable = Message::News::HasNews::Subscribe(
        this, [this](const Message::News::HasNews& message) { ShowExclamation(message.ShowExclamation); }, 0);
    if (_button) _click = _button->OnClick.Subscribe([] { ShowNewsPopupCommand().Execute().Forget(); });
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // The message handler holds a bare pointer to this element, so its subscription must end with
    // it.
    _disposable = {};
    _click = {};
    return BaseUiElement::OnDestroyElement();
  }

  void ShowExclamation(bool show) {
    if (_exclamation) _exclamation->SetActive(show);
  }

  Ref<SceneObject> _exclamation;
  Ref<Button> _button;
  Subscription _disposable;
  Subscription _click;

  STORED(NewsUiElement, BaseUiElement, _exclamation, _button);
};

// The rewards of one entry as the bank shows goods, and a claim button that reports itself and closes.
class NewsRewardPopup final : public BaseUiElement<NewsRewardPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    ConsumableCounts counts;
    for (const auto& [uid, count] : Model()->Rewards) counts.push_back({uid, count});
    const auto amounts = co_await ConsumableUtility::ConvertConsumables(counts);
    // The popup may have been destroyed during the conversion, so nothing of it is touched before
    // this check.
    if (!Alive(Owner())) co_return;
    for (const ConsumableAmount& amount : amounts) {
      const auto config = As<IItemConfig>(amount.Config);
      // Only goods with an item config get a view; other amounts are passed over, as are all of
      // them when no prefab is set.
      if (!config || !_attachmentElementPrefab) continue;
      const auto model = New<Bank::AttachmentViewElementModel>();
      model->Parent = this;
      model->ConsumableAttachment = New<ItemAttachment>(config, amount.Count);
      const auto view = Instantiate(_attachmentElementPrefab, _rewardsContent);
      view->Owner()->SetName(_attachmentElementPrefab->Owner()->Name());
      // The view gets its model before it is activated, so it is never switched on without
      // content.
      view->SetModel(model);
      view->Owner()->SetActive(true);
      RegisterElement(view, _rewardsContent);
    }
    if (_claimButton) EngineEvents() += _claimButton->OnClick.Subscribe(this, &NewsRewardPopup::OnClaim);
  }

  void OnClaim() {
    // Published before hiding, while the model that names the entry is still at hand.
    Message::News::ButtonClicked::Publish(_claimButtonKey, Model()->NewsItem);
    Hide();
  }

  Ref<Bank::AttachmentViewElement> _attachmentElementPrefab;
  Ref<SceneObject> _rewardsContent;
  Ref<Button> _claimButton;
  std::string _claimButtonKey;

  STORED(NewsRewardPopup, BaseUiElement, _attachmentElementPrefab, _rewardsContent, _claimButton, _claimButtonKey);
};

REGISTER_STORED(NewsUiElement);
REGISTER_STORED(NewsRewardPopup);

}  // namespace Tidewell
