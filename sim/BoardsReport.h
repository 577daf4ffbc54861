#pragma once
#include <string>

#include "services/LocalGameService.h"

namespace nerivo {

// The four boards of a data folder's embedded game service, all time, the first ten of each
// with their players' names and values, as one JSON line:
// {"highscore":[{"rank":1,"name":"Ann","value":87},...],"turtles":[...],"gateRun":[...],
//  "challengeLevel":[...]}.
class BoardsReport {
public:
    // False with a one-line error when the service cannot be signed in to.
    static bool Write(const std::string& folder, const LocalGameService::DayClock& today,
                      std::string& json, std::string& error);
    // The same from any game service (a boards server's, say), waiting for its answers.
    static bool Write(GameService& service, std::string& json, std::string& error);
};

}  // namespace nerivo
