#include "core/hero/AttributeHelp.h"

#include <utility>

namespace idle {

namespace {
// Each sentence follows the attack rule: hit chance = hit − the defender's dodge, damage =
// attack − the defender's defence (at least 1), times the critical damage on a critical
// hit, less the defender's reduction; life steal heals a share of the damage dealt.
constexpr std::pair<std::string_view, std::string_view> HELP[] = {
    {"atk", "每次攻击的伤害为攻击减去敌人防御（至少1点）"},
    {"def", "敌人每次攻击的伤害减去你的防御值（至少1点）"},
    {"hp", "生命上限，降到0即被击败；每次击杀后回满"},
    {"crit", "每次攻击以此概率打出暴击"},
    {"crit_dmg", "暴击时伤害乘以此百分比"},
    {"hit", "你的命中率为命中减去敌人闪避（0%到100%）"},
    {"dodge", "敌人命中率减去你的闪避值"},
    {"reduce", "受到的每次伤害按此百分比降低（至少1点）"},
    {"vampire", "每次命中按造成伤害的此百分比回复生命"},
    {"aspd", "每秒攻击次数，越高出手越快"},
    {"exp", "击杀获得的经验乘以此百分比"},
    {"exp_rate", "击杀获得的经验乘以此百分比"},
    {"dungeon_atk", "副本击杀获得的永久攻击，已计入攻击"},
    {"dungeon_def", "副本击杀获得的永久防御，已计入防御"},
    {"dungeon_hp", "副本击杀获得的永久血量，已计入血量"},
    {"boss_reduce", "解锁本关BOSS所需的击杀数每级减1（至少1只）"},
    {"jump_chance", "击败BOSS后跳过一关的概率，每满100%必跳一关"},
};
}  // namespace

std::string_view attribute_help(std::string_view key) {
  constexpr std::string_view RECYCLE = "recycle_";
  if (key.substr(0, RECYCLE.size()) == RECYCLE) key.remove_prefix(RECYCLE.size());
  for (const auto& [k, text] : HELP)
    if (k == key) return text;
  return {};
}

}  // namespace idle
