/*
 * Asks the player for a name in a popup, stores the answer in the state model and then announces
 * it. The suggestion shown comes from the caller or else from the logged-in account.
 */
#include "game/profile/player/choose_name_command.h"

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/popups/alerts/enter_message_popup.h"

namespace Tidewell {

Task<> ChooseNameCommand::Execute(this ChooseNameCommand self) {
  const std::string defaultName = co_await self.GetDefaultName();
  const auto model = New<EnterMessagePopupModel>(defaultName);
  // The task is taken before the popup is shown, so an answer given while the show command is
  // still being awaited is not lost.
  const Task<std::string> answer = model->ResultSource.emplace().GetTask();
  const auto popups = co_await Global::Config::Ui::LoadPopupsConfig();
  co_await ShowElementCommand(model, true, popups->SetNicknameView()).Execute();

  const std::string name = co_await answer;
  // Stored before the message goes out, so a listener that reads the model finds the new name.
  ProfileServiceUtility::GetModel<IStateModel>()->SetFirstName(name);
  Message::State::PlayerNicknameChanged::Publish(defaultName, name);
}

Task<std::string> ChooseNameCommand::GetDefaultName(this ChooseNameCommand self) {
  // A name from the caller wins; without one or a logged-in account the suggestion is empty.
  if (!IsBlank(self._defaultName)) co_return self._defaultName;

  const auto account = Session::Service::Get<IFacebookService>();
  if (!account->IsUserLoggedIn()) co_return "";
  co_return co_await account->LoadUserName(account->UserId());
}

}  // namespace Tidewell
