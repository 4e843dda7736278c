/*
 * Makes the notice board answer taps. The config holds the clip and creates the state, which
 * listens to its view's clicks from entry to exit and opens the news popup on each one.
 */
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/news/news_popup.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

// The notice board in the town: a tap plays its clip and opens the news.
class TideNewsStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const AssetReferenceAudioClip& ClickClip() const { return _clickClip; }

protected:
  // Names the clip as an asset that this config depends on.
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

private:
  AssetReferenceAudioClip _clickClip;

  STORED(TideNewsStateConfig, BaseStateConfig, _clickClip);
};

class TideNewsState final : public BaseState<TideNewsStateConfig> {
  Task<> OnEnter() override {
    _click = _view->ClickEvent().Subscribe(this, &TideNewsState::OnClick);
    return {};
  }

  // Dropping the subscription ends the clicks, so a board whose state has been left opens nothing.
  void OnExit() override { _click = {}; }

  void OnClick() {
    // Neither command is awaited: the popup does not wait for the sound, and opens without one
    // when no clip is set.
    if (Config().ClickClip().IsSet()) PlayEffectCommand{.Clip = Config().ClickClip()}.Execute().Forget();
    ShowNewsPopupCommand().Execute().Forget();
  }

  Subscription _click;
};

REGISTER_STORED(TideNewsStateConfig);

Ref<IState> TideNewsStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<TideNewsState>(model, item);
}

}  // namespace Tidewell
