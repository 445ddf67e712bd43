// Releasing a pet: the check, the confirmation's text and the release itself.
#include "core/growth/PetRelease.h"

#include <fmt/format.h>

#include "core/feedback/ToastSystem.h"
#include "core/growth/PetSystem.h"

namespace idle::PetRelease {

namespace {
// Decides whether a pet may be released, words the confirmation question and carries the release
// out, with the pet described the same way throughout, such as "暗影狼 【紫】 Lv.3".
std::string describe(const PetRecord& pet) {
  return fmt::format("{} 【{}】 Lv.{}", pet.name.empty() ? "未知" : pet.name, pet.quality,
                     pet.level);
}
}  // namespace

ActionResult check_release(const PetSystem& pets, std::string_view pet_id) {
  const PetRecord* pet = pets.get_pet(pet_id);
  if (pet == nullptr) return ActionResult::refuse(ToastKind::error, "放生失败");
  if (pet->equipped) return ActionResult::refuse(ToastKind::error, "无法放生", "请先卸下该宠物");
  return ActionResult::success(ToastKind::success, "已放生", describe(*pet));
}

std::vector<std::string> confirm_lines(const PetRecord& pet) {
  return {"放生宠物", fmt::format("确定放生 {} 吗？", describe(pet)), "放生后无法找回"};
}

ActionResult release(PetSystem& pets, ToastSystem& toasts, std::string_view pet_id) {
  ActionResult r = check_release(pets, pet_id);
  // The check has already built the success text, which it must do while the record still exists.
  // If the collection itself refuses, that text is replaced by the error.
  if (r.ok && !pets.release_pet(pet_id)) r = ActionResult::refuse(ToastKind::error, "放生失败");
  return show_toast(toasts, std::move(r));
}

}  // namespace idle::PetRelease
