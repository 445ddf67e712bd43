// Releasing a pet ("放生"): the player's way to make room in a full collection. The
// screen asks first, then confirms with the lines below; the equipped pet stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ActionResult.h"

namespace idle {

class PetSystem;
class ToastSystem;
struct PetRecord;

namespace PetRelease {

// Whether the pet may be released: the error "无法放生" with "请先卸下该宠物" for the
// equipped pet, "放生失败" for one that is not in the collection. Shows nothing.
ActionResult check_release(const PetSystem& pets, std::string_view pet_id);
// The confirmation: a title, then lines naming the pet, its quality and level.
std::vector<std::string> confirm_lines(const PetRecord& pet);
// Releases the pet after the same check; "已放生" with the pet's name, or the refusal.
ActionResult release(PetSystem& pets, ToastSystem& toasts, std::string_view pet_id);

}  // namespace PetRelease
}  // namespace idle
