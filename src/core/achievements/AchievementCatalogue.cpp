/*
 * Holds the achievement goals as a table built at compile time and answers questions about it: the
 * whole list, one row by id, and a reward as text or as a value in diamonds. Four small helpers
 * write the reward column, so a row states only the amounts it gives. No progress is kept here; a
 * row just names a metric and the target for it. Nothing is modified after compilation, so the
 * functions share no mutable state and can be called in any order. Only the diamond value reaches
 * outside the table, to the shop's goods for prices.
 */
#include "core/achievements/AchievementCatalogue.h"

#include <fmt/format.h>

#include "core/items/Shop.h"
#include "platform/Numbers.h"

namespace idle::achievement_catalogue {

namespace {

using M = AchievementMetric;

// Rewards by size: diamonds alone for a first step; scrolls, stones or a tower reset
// beside them for the long goals. All of them together are worth about a week of an
// engaged player's diamond income (scripts/achievement_pace prints both).
constexpr AchievementReward gems(std::int64_t d) { return {d, 0, 0, 0}; }
// The braces fill AchievementReward by position: diamonds, scrolls, tower resets, enhance stones.
// All four are the same integer type, so reordering the struct's fields would still compile and
// quietly hand out different goods. scrolls(5, 2) becomes {5, 2, 0, 0}: 5 diamonds and 2 scrolls.
constexpr AchievementReward scrolls(std::int64_t d, std::int64_t s) { return {d, s, 0, 0}; }
// The second argument lands in the fourth field, past the tower resets: stones(10, 40) becomes
// {10, 0, 0, 40}.
constexpr AchievementReward stones(std::int64_t d, std::int64_t st) { return {d, 0, 0, st}; }
// The second argument goes to the third field. resets(0, 1) gives no diamonds at all, so its text
// shows the reset item alone.
constexpr AchievementReward resets(std::int64_t d, std::int64_t r) { return {d, 0, r, 0}; }

// The groups in ROWS follow this same order and repeat these texts exactly. A new category needs
// its entry here as well as its rows, and a renamed one must change in both places.
constexpr std::string_view CATEGORIES[] = {"征途", "战斗", "转生", "千层塔", "副本",
                                           "宠物", "装备", "成长", "岁月"};

// clang-format off
constexpr AchievementDef ROWS[] = {
    // 征途: the main stage and the hero's level.
    {"stage_10",    "征途", "初出茅庐", "到达第10关",     M::highest_stage, 10,    gems(5)},
    {"stage_50",    "征途", "小有名气", "到达第50关",     M::highest_stage, 50,    gems(5)},
    {"stage_100",   "征途", "百关勇者", "到达第100关",    M::highest_stage, 100,   scrolls(0, 1)},
    {"stage_300",   "征途", "势如破竹", "到达第300关",    M::highest_stage, 300,   scrolls(5, 1)},
    {"stage_500",   "征途", "半千之路", "到达第500关",    M::highest_stage, 500,   scrolls(5, 2)},
    {"stage_1000",  "征途", "千关霸主", "到达第1000关",   M::highest_stage, 1000,  scrolls(10, 2)},
    {"stage_2000",  "征途", "双千传说", "到达第2000关",   M::highest_stage, 2000,  scrolls(10, 2)},
    {"stage_3000",  "征途", "万夫莫敌", "到达第3000关",   M::highest_stage, 3000,  stones(10, 40)},
    {"level_30",    "征途", "渐入佳境", "等级达到30级",   M::highest_level, 30,    gems(5)},
    {"level_100",   "征途", "百炼成钢", "等级达到100级",  M::highest_level, 100,   gems(5)},
    {"level_300",   "征途", "登堂入室", "等级达到300级",  M::highest_level, 300,   stones(0, 10)},
    {"level_1000",  "征途", "千级强者", "等级达到1000级", M::highest_level, 1000,  stones(5, 20)},
    {"level_3000",  "征途", "登峰造极", "等级达到3000级", M::highest_level, 3000,  stones(5, 40)},
    // 战斗: foes and bosses.
    {"kills_100",     "战斗", "小试牛刀", "累计击杀100只怪物",     M::kills, 100,       gems(5)},
    {"kills_1000",    "战斗", "斩妖除魔", "累计击杀1000只怪物",    M::kills, 1000,      gems(5)},
    {"kills_10000",   "战斗", "百战之躯", "累计击杀1万只怪物",     M::kills, 10000,     stones(0, 10)},
    {"kills_100000",  "战斗", "杀神降世", "累计击杀10万只怪物",    M::kills, 100000,    stones(5, 20)},
    {"kills_1000000", "战斗", "尸山血海", "累计击杀100万只怪物",   M::kills, 1000000,   stones(5, 40)},
    {"bosses_10",     "战斗", "屠龙新手", "累计击败10个BOSS",      M::bosses, 10,       gems(5)},
    {"bosses_100",    "战斗", "BOSS克星", "累计击败100个BOSS",     M::bosses, 100,      scrolls(0, 1)},
    {"bosses_1000",   "战斗", "王者之师", "累计击败1000个BOSS",    M::bosses, 1000,     scrolls(5, 2)},
    {"bosses_10000",  "战斗", "霸业千秋", "累计击败1万个BOSS",     M::bosses, 10000,    scrolls(10, 2)},
    // 转生: rebirths.
    {"rebirth_1",    "转生", "浴火重生", "完成1次转生",    M::rebirths, 1,    gems(5)},
    {"rebirth_10",   "转生", "十世轮回", "完成10次转生",   M::rebirths, 10,   scrolls(5, 2)},
    {"rebirth_30",   "转生", "轮回不息", "完成30次转生",   M::rebirths, 30,   scrolls(10, 2)},
    {"rebirth_40",   "转生", "四十不惑", "完成40次转生",   M::rebirths, 40,   scrolls(10, 3)},
    {"rebirth_100",  "转生", "百世修行", "完成100次转生",  M::rebirths, 100,  scrolls(10, 2)},
    {"rebirth_200",  "转生", "万古长存", "完成200次转生",  M::rebirths, 200,  stones(10, 40)},
    // 千层塔: the highest floor cleared.
    {"tower_1",    "千层塔", "登塔之始", "千层塔通关第1层",    M::tower_floor, 1,    gems(5)},
    {"tower_10",   "千层塔", "拾级而上", "千层塔通关第10层",   M::tower_floor, 10,   gems(5)},
    {"tower_50",   "千层塔", "半山远眺", "千层塔通关第50层",   M::tower_floor, 50,   scrolls(10, 1)},
    {"tower_100",  "千层塔", "百层登顶", "千层塔通关第100层",  M::tower_floor, 100,  scrolls(10, 2)},
    {"tower_200",  "千层塔", "云端之上", "千层塔通关第200层",  M::tower_floor, 200,  scrolls(5, 2)},
    {"tower_500",  "千层塔", "塔中半仙", "千层塔通关第500层",  M::tower_floor, 500,  scrolls(10, 2)},
    {"tower_1000", "千层塔", "千层塔主", "千层塔通关第1000层", M::tower_floor, 1000, resets(0, 1)},
    // 副本: runs and sweeps.
    {"dungeon_1",   "副本", "初探副本", "挑战副本1次",    M::dungeon_runs, 1,     gems(5)},
    {"dungeon_10",  "副本", "副本常客", "挑战副本10次",   M::dungeon_runs, 10,    scrolls(0, 1)},
    {"dungeon_50",  "副本", "副本老手", "挑战副本50次",   M::dungeon_runs, 50,    scrolls(0, 2)},
    {"dungeon_200", "副本", "副本宗师", "挑战副本200次",  M::dungeon_runs, 200,   scrolls(5, 2)},
    {"sweep_1",     "副本", "一键扫荡", "扫荡副本1次",    M::dungeon_sweeps, 1,   gems(5)},
    {"sweep_30",    "副本", "扫荡达人", "扫荡副本30次",   M::dungeon_sweeps, 30,  scrolls(0, 2)},
    {"sweep_300",   "副本", "秋风扫叶", "扫荡副本300次",  M::dungeon_sweeps, 300, scrolls(5, 2)},
    // 宠物: pets hatched.
    {"pets_1",    "宠物", "初获伙伴", "获得1只宠物",    M::pets_hatched, 1,    gems(5)},
    {"pets_10",   "宠物", "小小牧场", "获得10只宠物",   M::pets_hatched, 10,   gems(5)},
    {"pets_60",   "宠物", "满园生灵", "获得60只宠物",   M::pets_hatched, 60,   scrolls(5, 1)},
    {"pets_300",  "宠物", "百兽相随", "获得300只宠物",  M::pets_hatched, 300,  scrolls(10, 2)},
    {"pets_1000", "宠物", "万兽之王", "获得1000只宠物", M::pets_hatched, 1000, scrolls(10, 2)},
    // 装备: the first piece of each rare quality, divine pieces, decomposition.
    {"first_purple",  "装备", "紫气东来", "获得第一件紫色装备", M::drops_purple, 1,  gems(5)},
    {"first_red",     "装备", "赤焰初燃", "获得第一件红色装备", M::drops_red, 1,     gems(5)},
    {"first_gold",    "装备", "金光闪闪", "获得第一件金色装备", M::drops_gold, 1,    gems(5)},
    {"first_divine",  "装备", "神兵天降", "获得第一件神器",     M::drops_divine, 1,  gems(10)},
    {"divine_10",     "装备", "神器收藏家", "累计获得10件神器", M::drops_divine, 10, stones(10, 40)},
    {"decompose_100",     "装备", "废物利用", "累计分解100件装备",   M::decomposed, 100,     stones(0, 10)},
    {"decompose_10000",   "装备", "熔炉不熄", "累计分解1万件装备",   M::decomposed, 10000,   stones(0, 20)},
    {"decompose_100000",  "装备", "万器归炉", "累计分解10万件装备",  M::decomposed, 100000,  stones(5, 40)},
    {"decompose_1000000", "装备", "炉火纯青", "累计分解100万件装备", M::decomposed, 1000000, stones(10, 40)},
    // 成长: diamonds spent, temper and recycle levels, VIP.
    {"spend_100",   "成长", "小试消费", "累计消耗100钻石",  M::diamonds_spent, 100,   gems(5)},
    {"spend_500",   "成长", "出手阔绰", "累计消耗500钻石",  M::diamonds_spent, 500,   scrolls(0, 1)},
    {"spend_1000",  "成长", "挥金如土", "累计消耗1000钻石", M::diamonds_spent, 1000,  scrolls(5, 2)},
    {"spend_5000",  "成长", "一掷千金", "累计消耗5000钻石", M::diamonds_spent, 5000,  scrolls(10, 2)},
    {"temper_10",   "成长", "锤炼筋骨", "锻体累计10级",     M::temper_levels, 10,     stones(0, 10)},
    {"temper_50",   "成长", "铜皮铁骨", "锻体累计50级",     M::temper_levels, 50,     stones(0, 20)},
    {"temper_200",  "成长", "金刚不坏", "锻体累计200级",    M::temper_levels, 200,    stones(5, 20)},
    {"recycle_10",  "成长", "拓展之始", "回收累计10级",     M::recycle_levels, 10,    gems(5)},
    {"recycle_100", "成长", "积少成多", "回收累计100级",    M::recycle_levels, 100,   scrolls(5, 2)},
    {"vip_1",       "成长", "尊贵之始", "达到VIP1",         M::vip_level, 1,          gems(5)},
    {"vip_3",       "成长", "贵宾礼遇", "达到VIP3",         M::vip_level, 3,          scrolls(0, 1)},
    {"vip_5",       "成长", "至尊无上", "达到VIP5",         M::vip_level, 5,          scrolls(5, 2)},
    // 岁月: play time and time away.
    {"days_1",   "岁月", "一日之功", "累计游戏1天",   M::play_days, 1,   gems(5)},
    {"days_3",   "岁月", "三日不辍", "累计游戏3天",   M::play_days, 3,   gems(5)},
    {"days_7",   "岁月", "七日之约", "累计游戏7天",   M::play_days, 7,   scrolls(5, 1)},
    {"days_14",  "岁月", "半月有成", "累计游戏14天",  M::play_days, 14,  scrolls(5, 2)},
    {"days_30",  "岁月", "月满西楼", "累计游戏30天",  M::play_days, 30,  scrolls(5, 2)},
    {"days_90",  "岁月", "一季长情", "累计游戏90天",  M::play_days, 90,  scrolls(10, 2)},
    {"days_180", "岁月", "半载同行", "累计游戏180天", M::play_days, 180, scrolls(10, 2)},
    {"days_365", "岁月", "岁岁年年", "累计游戏365天", M::play_days, 365, stones(20, 60)},
    {"offline_1",   "岁月", "挂机入门", "离线挂机累计1小时",   M::offline_hours, 1,   gems(5)},
    {"offline_24",  "岁月", "高枕无忧", "离线挂机累计24小时",  M::offline_hours, 24,  gems(5)},
    {"offline_240", "岁月", "梦中修行", "离线挂机累计240小时", M::offline_hours, 240, scrolls(5, 2)},
};
// clang-format on

}  // namespace

// A view of the static table, not a copy: it stays valid for the whole run, and so do pointers and
// references to its rows.
std::span<const AchievementDef> all() { return ROWS; }

// Also a view of static data, so the caller may keep it.
std::span<const std::string_view> categories() { return CATEGORIES; }

// Scans the rows from the top and compares the full id, so "stage_10" never matches "stage_100".
// Ids must be unique: with a duplicate, only the earlier row could be found.
const AchievementDef* find(std::string_view id) {
  // The loop variable has to be a reference, because its address is returned. With a copy the
  // pointer would dangle as soon as the function ended.
  for (const AchievementDef& d : ROWS)
    if (d.id == id) return &d;
  // An id that is not in the table is an ordinary outcome, for instance one saved under a row that
  // has since been removed, so callers check for null before reading the row.
  return nullptr;
}

// Builds the line from the parts that are present, in a fixed order with diamonds first.
// scrolls(5, 2) reads "💎5 📜副本卷轴x2", and a reward with nothing in it gives an empty string.
std::string reward_text(const AchievementReward& r) {
  std::string out;
  // Puts the space before every part except the first, so no combination of missing parts leaves a
  // leading, trailing or double space.
  auto add = [&out](std::string part) {
    if (!out.empty()) out += ' ';
    out += part;
  };
  if (r.diamonds > 0) add(fmt::format("💎{}", r.diamonds));
  if (r.scrolls > 0) add(fmt::format("📜副本卷轴x{}", r.scrolls));
  if (r.tower_resets > 0) add(fmt::format("🔄塔重置卷x{}", r.tower_resets));
  if (r.enhance_stones > 0) add(fmt::format("强化石x{}", r.enhance_stones));
  return out;
}

// Prices scrolls and tower resets by what the shop asks for them at the moment of the call, so a
// price change there moves the result without an edit here. Diamonds count at face value.
std::int64_t reward_worth(const AchievementReward& r) {
  const ShopGood* scroll = Shop::find_good("scroll");
  const ShopGood* reset = Shop::find_good("tower_reset");
  // "强化石" is not sold: two count as one diamond.
  std::int64_t worth = r.diamonds;
  // A good the shop does not list counts as 0, which lowers the worth instead of dereferencing a
  // null pointer.
  worth = sat_add(worth, sat_mul(r.scrolls, scroll ? scroll->price : 0));
  worth = sat_add(worth, sat_mul(r.tower_resets, reset ? reset->price : 0));
  // Integer division drops an odd stone: 1 stone adds 0 and 3 add 1. stones(10, 40) comes to 10 +
  // 40 / 2 = 30. The stone amounts in the table are all even, so nothing is lost there; an odd
  // amount would be rounded down in each reward separately.
  return sat_add(worth, r.enhance_stones / 2);
}

}  // namespace idle::achievement_catalogue
