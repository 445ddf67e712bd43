// A crafted late-game save for screenshot and layout tests: hero level 10^6, stacks of
// 999999, ten-digit power and diamonds, long names, a worn piece of level 186 and a
// statistics history. Built by a headless game and written as the game writes its file.
#pragma once

#include <QString>

#include <fstream>
#include <memory>

#include "core/Game.h"
#include "core/HeroSetup.h"
#include "core/StatisticsProbe.h"
#include "core/items/EquipmentData.h"
#include "core/items/ItemStacks.h"
#include "core/save/SaveJson.h"

namespace idle::ui::test {

inline void write_late_game_save(const QString& folder) {
  GameOptions o;
  o.seed = 5;
  o.clock = std::make_unique<FakeClock>();
  o.echo_log = false;
  Game g(std::move(o));
  PlayerData& p = g.player;
  HeroSetup(p).level = 1'000'000;
  HeroSetup(p).rebirth_count = 9999;
  HeroSetup(p).vip_level = 5;
  HeroSetup(p).vip_total_recharge = 1'234'567'890;
  HeroSetup(p).diamond = 1'234'567'890;
  HeroSetup(p).player_name = "无敌勇者大人物";
  HeroSetup(p).temper_attrs["atk"] = 3'000'000;
  HeroSetup(p).temper_attrs["hp"] = 1'000'000;
  HeroSetup(p).temper_attrs["def"] = 999'999;
  HeroSetup(p).temper_attrs["crit_dmg"] = 100;
  HeroSetup(p).rebirth_points = 999'999;
  HeroSetup(p).recycle_points = 999'999;
  HeroSetup(p).dungeon_drop_atk = 999'999'999;
  HeroSetup(p).dungeon_drop_def = 999'999'999;
  HeroSetup(p).dungeon_drop_hp = 999'999'999;
  HeroSetup(p).rebirth_bonus_atk = 4'999'500;

  Warehouse& w = g.warehouse;
  ItemRecord worn = EquipmentData::generate_equipment("武器", "金", 186, g.rng(), g.clock());
  worn.set("equipped", true);
  w.add_item(worn);
  ItemRecord big = EquipmentData::generate_equipment("衣服", "红", 1'000'000, g.rng(), g.clock());
  big.set("enhance_level", std::int64_t{20});
  big.set("equipped", true);
  w.add_item(big);
  w.add_item(EquipmentData::generate_divine_equipment(1'000'000, 9999, g.rng(), g.clock()));
  w.add_item(stacks::enhance_stones(999'999));
  w.add_item(stacks::temper_stones(999'999));
  w.add_item(stacks::dungeon_scrolls(999'999));

  g.pets.add_pet("神", "超级无敌神龙");
  g.pets.equip_pet(g.pets.get_all_pets().front().id);
  for (auto& [id, pet] : p.get_pet_data()["pets"].items()) pet["level"] = 999'999;

  g.monster.spawn(999'999, false);
  FoeSetup(g.monster).normal_level = 999'999;
  g.progress.current_kills = 9;

  Statistics& s = g.statistics;
  s.kills = 123'456'789;
  s.bosses = 999'999;
  s.diamonds_earned = 9'876'543'210;
  s.drops = {99'999'999, 9'999'999, 999'999, 99'999, 9'999, 999, 99};
  // Ten hours of chart: the level climbs and falls back at each rebirth, the stage climbs.
  for (int i = 0; i < 36'000; ++i) {
    HeroSetup(p).level = 1 + (i % 9'000) * 111;
    FoeSetup(g.monster).normal_level = 1 + i * 27;
    StatisticsProbe::play_second(s);
  }
  HeroSetup(p).level = 1'000'000;
  FoeSetup(g.monster).normal_level = 999'999;
  std::ofstream(QStringLiteral("%1/save_data.json").arg(folder).toStdString())
      << dump_sorted(g.save.collect_state());
}

}  // namespace idle::ui::test
