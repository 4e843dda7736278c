/*
 * Gives each value its fixed parameter name and passes both to the inherited Write. The class adds
 * no data of its own: constructors and storage come from ParameterWriter, which takes this class
 * as its template argument so that Write can hand back a SpecifiedModifier and calls can be
 * chained. Texts, flags, numbers and lists go to Write as they come, while name and value pairs
 * first pass through ObjectOf.
 */
#pragma once

#include "game/core/time/time_utility.h"
#include "game/network/modifiers/parameter_writer.h"

namespace Tidewell {

// A forward declaration is enough, because WriteWeekDay takes only a reference; the source file
// includes the full type.
class ITimeService;

// Writes the parameters that describe the player to a feed, so that it can choose offers, news and events. A list goes
// as a JSON array, a map or a list of name and value pairs as a JSON object.
class SpecifiedModifier : public ParameterWriter<SpecifiedModifier> {
public:
  using ParameterWriter::ParameterWriter;
  using Uids = std::vector<std::string>;

  SpecifiedModifier& WriteType(Text text) { return Write("type", text); }
  SpecifiedModifier& WriteOfferType(Text text) { return Write("offerType", text); }
  SpecifiedModifier& WriteRegistrationDate(uint32_t number) { return Write("regDate", number); }
  SpecifiedModifier& WriteLocale(Text text) { return Write("locale", text); }
  SpecifiedModifier& WriteRegion(Text text) { return Write("region", text); }
  SpecifiedModifier& WriteVersion(Text text) { return Write("version", text); }
  SpecifiedModifier& WriteLastEventOfferSlots(int number) { return Write("lastEventOfferSlots", number); }
  SpecifiedModifier& WriteRealSpent(uint32_t number) { return Write("realSpent", number); }
  SpecifiedModifier& WriteRealSpentDate(uint32_t number) { return Write("realSpentDate", number); }
  SpecifiedModifier& WriteRealSpentLast(uint32_t number) { return Write("realSpentLast", number); }
  SpecifiedModifier& WriteRealSpentMax(uint32_t number) { return Write("realSpentMax", number); }
  SpecifiedModifier& WriteRealSpentTimes(uint32_t number) { return Write("realSpentTimes", number); }
  SpecifiedModifier& WriteStartedLocationUID(Text text) { return Write("startedLocationUID", text); }
  SpecifiedModifier& WriteCurrentLocationUid(Text text) { return Write("currentLocationUID", text); }
  // Sent under the name "seconds". ToServerTime does the conversion, so pass the date unconverted.
  SpecifiedModifier& WriteServerTime(DateTime date) { return Write("seconds", ToServerTime(date)); }
  SpecifiedModifier& WriteDebugMode(bool flag) { return Write("debugMode", flag); }
  SpecifiedModifier& WriteNewUserParameter(bool flag) { return Write("isNewUser", flag); }
  // Takes a map or a list of pairs: ObjectOf only needs elements that unpack into a name and a
  // value.
  SpecifiedModifier& WriteConsumables(const auto& pairs) { return Write("consumables", ObjectOf(pairs)); }
  // A list goes to Write unwrapped, so its elements must be of a type that Write can handle. The
  // sent name is "completeLocations", without the d that battle passes and news have.
  SpecifiedModifier& WriteCompletedLocations(const auto& list) { return Write("completeLocations", list); }
  SpecifiedModifier& WriteNeededLocations(const auto& list) { return Write("needLocations", list); }
  SpecifiedModifier& WriteStartedLocations(const auto& list) { return Write("startedLocations", list); }
  SpecifiedModifier& WriteClosedLocations(const Uids& uids) { return Write("closedLocations", uids); }
  SpecifiedModifier& WriteStartedBattlePasses(const auto& list) { return Write("startedBattlePasses", list); }
  SpecifiedModifier& WriteCompletedBattlePasses(const auto& list) { return Write("completedBattlePasses", list); }
  SpecifiedModifier& WriteStartedNews(const auto& list) { return Write("startedNews", list); }
  SpecifiedModifier& WriteCompletedNews(const auto& list) { return Write("completedNews", list); }
  // These by-date entries do not pass through ObjectOf, so they go as a list and not as an object
  // keyed by date.
  SpecifiedModifier& WriteRealSpentByDate(const auto& list) { return Write("realSpentByDate", list); }
  SpecifiedModifier& WriteDiamondsSpentByDate(const auto& list) { return Write("diamondsSpentByDate", list); }
  SpecifiedModifier& WriteChina(Text text) { return Write("china", text); }
  SpecifiedModifier& WriteIsAnyLocationAvailable(bool flag) { return Write("isAnyLocationAvailable", flag); }
  SpecifiedModifier& WriteAbTests(const auto& cohorts) { return Write("abTests", ObjectOf(cohorts)); }
  SpecifiedModifier& WriteCompletedAbTests(const auto& cohorts) { return Write("abTestsCompleted", ObjectOf(cohorts)); }
  // A single number under "abTest", apart from the "abTests" object above; the two names differ by
  // one letter.
  SpecifiedModifier& WriteAbTest(uint32_t number) { return Write("abTest", number); }
  SpecifiedModifier& WriteOffersAssociatedPacks(const auto& pairs) {
    return Write("offersAssociatedPacks", ObjectOf(pairs));
  }
  // The sent name drops the "Offers" of the method, as do those of the resource storage and the
  // inflation coefficient.
  SpecifiedModifier& WriteOffersConsumablesDiamondPrice(const auto& pairs) {
    return Write("consumablesDiamondPrice", ObjectOf(pairs));
  }
  SpecifiedModifier& WriteOffersRequiredResourceStorage(const auto& pairs) {
    return Write("requiredResourceStorage", ObjectOf(pairs));
  }
  SpecifiedModifier& WriteTargetOfferId(Text text) { return Write("targetOfferId", text); }
  SpecifiedModifier& WriteStartedOfferUids(const Uids& uids) { return Write("startedOffers", uids); }
  SpecifiedModifier& WritePendingOfferUids(const Uids& uids) { return Write("pendingOffers", uids); }
  SpecifiedModifier& WriteStartedBuyOffersQuantity(int number) { return Write("startedBuyOffersQuantity", number); }
  SpecifiedModifier& WriteCompletedOfferUids(const Uids& uids) { return Write("completeOffers", uids); }
  SpecifiedModifier& WriteSkippedOfferUids(const Uids& uids) { return Write("skippedOffers", uids); }
  SpecifiedModifier& WriteOffersStartTimes(const auto& list) { return Write("offersStartTimes", list); }
  SpecifiedModifier& WriteScheduleLocationState(Text text) { return Write("scheduleLocationState", text); }
  SpecifiedModifier& WriteOffersInflationCoefficient(Text text) { return Write("inflationCoefficient", text); }

  // From 1 on a Sunday to 7 on a Saturday.
  SpecifiedModifier& WriteWeekDay(const ITimeService& time);

private:
  // Builds the object pair by pair: {"a", 1} and {"b", 2} become {"a": 1, "b": 2}, and an empty
  // range gives an empty object. Each value needs a type that Json::From accepts.
  static Json ObjectOf(const auto& pairs) {
    Json object = Json::Object();
    for (const auto& [name, value] : pairs) object.Set(name, Json::From(value));
    return object;
  }
};

}  // namespace Tidewell
