/*
 * Asks the server for the event locations and turns its XML reply into records. Execute gathers
 * the parameters, posts them and hands the reply to ProcessResponse, which gives each item to
 * ReadItem. An item has to pass the checks of its attributes, have a known event and have a
 * location description before it becomes a record. One that does not is left out without harming
 * the others.
 */
#include "game/network/commands/get_locations_advanced_command.h"

#include <map>
#include <optional>

#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/global_features_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/network/commands/write_common_parameters_command.h"
#include "game/network/commands/write_location_parameters_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"

namespace Tidewell {

namespace {

using Command = GetLocationsAdvancedCommand;

// Leaves the quote and the bracket open, so each message that follows has to begin by closing
// them.
std::string Prefix(const std::string& uid) { return "[GetLocationsAdvancedCommand] Location('" + uid; }

// The settings of "clientData": each child names a setting with its first child element and gives its value with
// the second. None when a setting lacks one of them or a name comes twice, which makes the item unreadable.
std::optional<std::map<std::string, std::string>> ReadClientData(const XmlElement& clientData) {
  std::map<std::string, std::string> settings;
  for (const XmlElement& setting : clientData.Children()) {
    const std::vector<XmlElement> parts = setting.Children();
    // Children after the second are ignored. A setting with one child makes the whole clientData
    // invalid, not just that setting.
    if (parts.size() < 2) return std::nullopt;
    if (!settings.emplace(parts[0].InnerText(), parts[1].InnerText()).second) return std::nullopt;
  }
  return settings;
}

// The record of one item, or none when it is skipped; every skip but the two silent ones is logged.
Task<Ref<EventLocationData>> ReadItem(XmlElement item) {
  const auto uidElement = item.Child(Command::LOCATION_UID_KEY);
  if (!uidElement) co_return nullptr;
  const std::string uid = uidElement->InnerText();
  // Logged before the blank check, so an item with a blank uid leaves this line and no warning.
  Log::Info(Prefix(uid) + "')");
  if (IsBlank(uid)) co_return nullptr;

  // Used below with the comma operator: the warning is logged first, then the null after the comma
  // is returned.
  const auto warn = [&uid](std::string_view ending) { Log::Warning(Prefix(uid) + std::string(ending)); };
  const auto type = item.Attribute(Command::TYPE_KEY);
  if (!type) co_return warn("'). Type not found!"), nullptr;
  if (IsBlank(*type) || *type != Command::LOCATION_KEY) co_return warn("'). Type not equals to 'location'!"), nullptr;
  // A missing id does not skip the item: the record then gets an empty one.
  const std::string id = ReplaceAll(item.Attribute(Command::ID_KEY).value_or(""), Command::LOCATION_ID_PREFIX, "");
  const auto subtype = item.Attribute(Command::SUBTYPE_KEY);
  if (!subtype || IsBlank(*subtype) || *subtype != Command::EVENT_KEY)
    co_return warn("'). SubType not equals to 'event'!"), nullptr;
  const auto duration = item.Attribute(Command::DURATION_KEY);
  if (!duration) co_return warn("'). Duration not found!"), nullptr;
  // The duration must be present and a whole number, but the record does not keep it: its span
  // comes from the start and end times.
  if (!ParseInteger(*duration)) co_return warn("'). Duration value is not long!"), nullptr;
  const auto version = item.Attribute(Command::VERSION_KEY);
  if (!version) co_return warn("'). Version not found!"), nullptr;
  const auto versionNumber = ParseInt32(*version);
  if (!versionNumber) co_return warn("'). Version is not int!"), nullptr;
  const auto start = item.Attribute(Command::START_TIME_KEY);
  if (!start) co_return warn("'). StartTime not found!"), nullptr;
  const auto end = item.Attribute(Command::END_TIME_KEY);
  if (!end) co_return warn("'). EndTime not found!"), nullptr;

  // Stays Calendar when the item has no clientData or its settings do not name a schedule type;
  // clientData that cannot be read skips the item instead.
  EventHandlerType handlerType = EventHandlerType::Calendar;
  if (const auto clientData = item.Child(Command::CLIENT_DATA_KEY)) {
    const auto settings = ReadClientData(*clientData);
    if (!settings) co_return warn("'). ClientData is not valid!"), nullptr;
    if (const auto found = settings->find(Command::SCHEDULE_TYPE_KEY); found != settings->end())
      handlerType = EventHandlerTypeConverter::ToEnum(found->second);
  }

  const auto event = GlobalFeaturesExtensions::TryGetEvent(uid);
  if (!event) {
    Log::Warning("[GetLocationsAdvancedCommand] Event ('" + uid +
                 "'). Event not found or not present in current build.");
    co_return nullptr;
  }
  // Permanent expeditions are known events but are not wanted in this list, so they are passed
  // over without a warning.
  if (event->GetLocationType() == LocationType::PermanentExpedition) co_return nullptr;

  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  // A missing provider and an unknown description both end as null, and so share the warning
  // below.
  const auto description = provider ? co_await provider->GetLocationDescriptionConfig(uid) : nullptr;
  if (!description) co_return warn("'). Location config not found!"), nullptr;

  // Both times are Unix seconds: a start of 86400 becomes midnight UTC on 2 January 1970.
  const auto startTime = ParseUInt32(*start);
  const auto endTime = ParseUInt32(*end);
  if (!startTime || !endTime) co_return warn("'). StartTime or EndTime is not a number!"), nullptr;

  const auto record = New<EventLocationData>();
  record->Uid = uid;
  record->Id = id;
  record->Version = *versionNumber;
  record->LocationDescriptionConfig = description;
  record->StartTime = DateTime::FromUnixSeconds(*startTime);
  record->EndTime = DateTime::FromUnixSeconds(*endTime);
  record->LocationType = event->GetLocationType();
  record->HandlerType = handlerType;
  Log::Info(Prefix(uid) + "'). OK.");
  co_return record;
}

}  // namespace

// The command is taken by value, so the coroutine owns its _consumables across the waits even when
// it was started on a temporary.
Task<std::vector<Ref<EventLocationData>>> GetLocationsAdvancedCommand::Execute(this GetLocationsAdvancedCommand self) {
  RequestParameters parameters;
  // Both writers fill the same parameters and are awaited in turn, so the set is complete before
  // the request is built.
  co_await WriteCommonParametersCommand(parameters).Execute();
  co_await WriteLocationParametersCommand(parameters, self._consumables).Execute();
  // Testers who choose the live servers get the live list; everybody else asks the newer one.
  const bool live = EnvironmentUtility::DebugEnvironment() != EnvironmentUtility::InternalDebugEnvironment();
  const std::string reply =
      co_await RequestBuilder::BuildPost(Uri::Create(live ? "locations_url" : "new_locations_url"), parameters,
                                         Channel::DirectLowErrors)
          ->SendRequest();
  co_return co_await ProcessResponse(reply);
}

Task<std::vector<Ref<EventLocationData>>> GetLocationsAdvancedCommand::ProcessResponse(std::string reply) {
  std::vector<Ref<EventLocationData>> records;
  const auto root = XmlElement::TryParse(reply);
  // A malformed reply is logged as an error and gives an empty list, as does a root of another
  // name, though without a log. A caller cannot tell either from a reply without usable items.
  if (!root) {
    Log::Error("GetLocationsAdvancedCommand::ProcessResponse the reply is not well-formed XML");
    co_return records;
  }
  if (root->LocalName() != DATA_KEY) co_return records;
  // Items are read one after another, so the records keep the order of the reply, and a skipped
  // item leaves no null among them.
  for (const XmlElement& item : root->Children(ITEM_KEY))
    if (auto record = co_await ReadItem(item)) records.push_back(std::move(record));
  co_return records;
}

}  // namespace Tidewell
