// The rename rules and the settings screen's rename button.
#include "core/growth/RenameSystem.h"

#include <fmt/format.h>

#include "core/feedback/Feedback.h"
#include "core/hero/PlayerData.h"
#include "core/save/SaveSystem.h"
#include "platform/Text.h"

namespace idle {

std::int64_t RenameSystem::get_rename_cost() const {
  return player_.has_renamed() ? RENAME_COST : 0;
}

bool RenameSystem::perform_rename(std::string_view new_name) {
  auto& player = player_;
  const std::string name = trim_blanks(new_name);
  if (name.empty()) {
    feedback_.toasts.show_error("名字不能为空");
    return false;
  }
  // A broken byte sequence would make the save file unwritable (JSON needs UTF-8), so
  // such a name is refused before anything is spent.
  if (!utf8_valid(new_name)) {
    feedback_.toasts.show_error("名字包含无效字符");
    return false;
  }
  // A name is one line that reads the same everywhere: no control characters (a pasted
  // newline or tab), no line separators, no bidirectional overrides that would turn the
  // text around it.
  if (has_control_or_bidi(new_name)) {
    feedback_.toasts.show_error("名字不能包含换行、控制字符或文字方向符");
    return false;
  }
  if (grapheme_count(new_name) > MAX_NAME_LENGTH) {
    feedback_.toasts.show_error("名字不能超过8个字符");
    return false;
  }
  const std::int64_t cost = get_rename_cost();
  if (cost > 0 && !player.deduct_diamond(cost)) {
    feedback_.toasts.show_error("钻石不足", fmt::format("改名需要 {} 钻石", cost));
    return false;
  }
  player.rename(name);
  save_.save_game();
  feedback_.force_refresh_ui();
  feedback_.add_danmaku(fmt::format("📝 改名成功！{}", name), palette::GOLD);
  if (cost == 0) {
    feedback_.toasts.show_success("改名成功！", fmt::format("新名字: {}", name));
  } else {
    feedback_.toasts.show_success("改名成功！", fmt::format("新名字: {} 消耗 {} 钻石", name, cost));
  }
  player.stats_changed.emit();
  return true;
}

RenameSystem::ButtonState RenameSystem::button_state() const {
  const std::int64_t cost = get_rename_cost();
  if (cost == 0) return {"✅ 免费改名", true, Color{0, 1, 0.5}, "首次改名免费"};
  const std::string placeholder = fmt::format("每次改名 {} 钻石", cost);
  if (player_.get_diamond() >= cost)
    return {fmt::format("改名 ({}💎)", cost), true, palette::GOLD, placeholder};
  return {fmt::format("钻石不足 ({}💎)", cost), false, Color{0.5, 0.5, 0.5}, placeholder};
}

RenameSystem::Status RenameSystem::press_rename(std::string_view input_text) {
  const std::string name = trim_blanks(input_text);
  if (name.empty()) return {false, "⚠️ 请输入新名字", Color{1, 0.5, 0.5}};
  if (perform_rename(name))
    return {true, fmt::format("✅ 改名成功！新名字: {}", name), Color{0, 1, 0.5}};
  return {false, "❌ 改名失败", Color{1, 0.5, 0.5}};
}

}  // namespace idle
