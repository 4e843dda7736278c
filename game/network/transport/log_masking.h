#pragma once

#include <string>

#include "game/network/requests/request_parameters.h"

// Keeps session ids, signatures and what they are made from out of the log.
namespace Tidewell::LogMasking {

// " _parameters:" and a line for each, or nothing when there are none.
std::string DescribeParameters(const RequestParameters& parameters);

// An address with a query, or a form.
std::string MaskQuery(std::string text);

std::string MaskReply(std::string reply);

// Player, device, advertising and purchase identifiers, which the log never shows.
std::string MaskIdentifier(std::string_view identifier);

// The value as it may be logged under that key of an analytics event.
std::string MaskIdentifier(std::string_view key, std::string value);

}  // namespace Tidewell::LogMasking
