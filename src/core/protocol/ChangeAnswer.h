#pragma once

#include <cstdint>

#include "core/protocol/Message.h"

namespace tarnwick {

// Whether a datagram with this code can answer a change request. Requests,
// announcements and details are not answers: a late scan answer or the
// details of another device must not end the wait.
bool IsChangeAnswer(std::uint8_t code);

// What the operator is told of a failure answer, in the window's status
// line and box as in tarnwick-cli's output: "Invalid Password!" (33),
// "Port Mapping Error" (55), "Router Connect Error!" (66); any other code
// but 22 is "Error!". REPLY_SET_OK has no text: it starts a new scan.
Message ChangeAnswerMessage(std::uint8_t code);

}  // namespace tarnwick
