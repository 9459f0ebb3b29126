#pragma once

#include <cstdint>

namespace tarnwick {

// What the operator is told of a device's answer to a change request,
// in the window's status line and box as in tarnwick-cli's output.
inline constexpr const char* kTextInvalidPassword = "Invalid Password!";
inline constexpr const char* kTextPortMappingError = "Port Mapping Error";
inline constexpr const char* kTextRouterError = "Router Connect Error!";
inline constexpr const char* kTextError = "Error!";

// Whether a datagram with this code can answer a change request. Requests,
// announcements and details are not answers: a late scan answer or the
// details of another device must not end the wait.
bool IsChangeAnswer(std::uint8_t code);

// The text of a failure answer (33, 55, 66; any other code but 22 is
// "Error!"). REPLY_SET_OK has no text: it starts a new scan.
const char* ChangeAnswerText(std::uint8_t code);

}  // namespace tarnwick
