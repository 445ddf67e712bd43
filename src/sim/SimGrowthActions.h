// idle-sim's growth actions: rebirth and its points, tempering, recycling, pets, item use,
// renaming, achievement rewards and the automation toggles, each done the way the player's click
// does it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/SimOptions.h"

namespace idle {

class Game;

const std::vector<SimActionSpec>& sim_growth_action_specs();
// Not a growth action: nullopt. Otherwise "" when its arguments are fine, or the error.
std::optional<std::string> check_growth_action(const SimAction& a);
// Runs a growth action; false when `a` is not one. *note gets a line when the click was
// refused or changed nothing the player would not see in the toasts.
bool perform_growth_action(Game& g, const SimAction& a, std::string* note);

}  // namespace idle
