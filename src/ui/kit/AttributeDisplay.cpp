/*
 * Builds a grid of labels from a static table and rewrites their texts from the hero's attribute
 * map. The constructor files each label in labels_ under its table key, setup subscribes to the
 * hero and refreshes once, and from then on every notification runs the full refresh. The refresh
 * finds labels by the same key strings, so a renamed key has to change in the table and in the
 * refresh together. The hero and the display settings are held by reference and must outlive the
 * widget.
 */
#include "ui/kit/AttributeDisplay.h"

#include <QGridLayout>

#include <cmath>

#include "core/feedback/DisplaySettings.h"
#include "core/hero/AttributeHelp.h"
#include "core/hero/PlayerData.h"
#include "core/hero/VIPSystem.h"
#include "platform/Numbers.h"

namespace idle::ui {

namespace {

// A null key marks a grid cell that stays empty.
struct Line {
  const char* key;
  const char* start;
  Color color;
};

// Row by row, three to a row (the fourth row has two).
const Line LINES[5][3] = {
    {{"atk", "攻击 0", {1, 0.6, 0.4}},
     {"def", "防御 0", {0.4, 0.8, 1}},
     {"hp", "血量 0", {1, 0.2, 0.2}}},
    {{"crit", "暴击 0%", {1, 0.84, 0}},
     {"crit_dmg", "爆伤 0%", {1, 0.84, 0}},
     {"hit", "命中 0%", {0.3, 0.9, 0.5}}},
    {{"dodge", "闪避 0%", {0.3, 0.9, 0.5}},
     {"reduce", "减伤 0%", {0.3, 0.9, 0.5}},
     {"vampire", "吸血 0%", {0.7, 0.4, 1}}},
    {{"aspd", "攻速 0", {0.7, 0.4, 1}},
     {"exp", "经验倍率 0%", {0.7, 0.4, 1}},
     {nullptr, nullptr, {}}},
    {{"dungeon_atk", "副本攻击 +0", {0.2, 0.8, 1}},
     {"dungeon_def", "副本防御 +0", {0.2, 0.8, 1}},
     {"dungeon_hp", "副本血量 +0", {0.2, 0.8, 1}}},
};

// Whole values as whole numbers (truncated, in the player's style), others in their
// shortest form.
QString num(const DisplaySettings& display, double v) {
  // 150.0 takes the whole-number path, 12.5 the decimal one. The finite test comes first because
  // infinity equals its own truncation and would otherwise reach trunc_int.
  if (std::isfinite(v) && v == std::trunc(v)) return qs(display.num(trunc_int(v)));
  return qs(shortest_decimal(v));
}

// Reads from either kind of map, chosen at compile time: one with Qt's value(key, default), or one
// with find and iterators as in the standard library. A missing key counts as 0.0 in both.
template <class Map>
double attr_of(const Map& m, const char* key) {
  if constexpr (requires { m.value(key, 0.0); }) {
    return m.value(key, 0.0);
  } else {
    const auto it = m.find(key);
    return it == m.end() ? 0.0 : static_cast<double>(it->second);
  }
}

}  // namespace

AttributeDisplay::AttributeDisplay(PlayerData& hero, const DisplaySettings& display, Scaler& scaler,
                                   QWidget* parent)
    : QWidget(parent), hero_(hero), display_(display) {
  auto* grid = new QGridLayout(this);
  scaler.on_scale([grid](double s) {
    grid->setContentsMargins(int(40 * s), int(16 * s), int(40 * s), int(16 * s));
    grid->setVerticalSpacing(int(6 * s));
    grid->setHorizontalSpacing(int(20 * s));
  });
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 3; ++c) {
      const Line& line = LINES[r][c];
      if (!line.key) continue;
      QLabel* l = make_label(scaler, this, QString::fromUtf8(line.start), 32, line.color, true);
      l->setToolTip(qs(std::string(attribute_help(line.key))));
      grid->addWidget(l, r, c);
      // label() looks up with at(), which throws for a key that was not filed here.
      labels_[line.key] = l;
    }
  }
  // Equal stretch shares spare width evenly among the three columns.
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
}

void AttributeDisplay::setup() {
  // The handler accepts and ignores whatever arguments the signal carries. It captures this, so
  // the connection is kept in a member that lives as long as the widget.
  stats_conn_ = hero_.stats_changed.connect([this](auto&&...) { _refresh_all(); });
  _refresh_all();
}

void AttributeDisplay::_refresh_all() {
  // The map is copied once, so the attribute lines below all read the same state.
  const auto d = hero_.get_attr_dict();
  auto whole = [&](const char* k) { return qs(display_.num(trunc_int(attr_of(d, k)))); };
  auto value = [&](const char* k) { return num(display_, attr_of(d, k)); };
  // operator[] would insert a null label for an unknown key, so the keys used here must exist in
  // the table.
  set_text(labels_["atk"], QStringLiteral("攻击 ") + whole("atk"));
  set_text(labels_["def"], QStringLiteral("防御 ") + whole("def"));
  set_text(labels_["hp"], QStringLiteral("血量 ") + whole("hp"));
  set_text(labels_["crit"],
           QStringLiteral("暴击 %1%").arg(qs(fixed_decimals(attr_of(d, "crit"), 1))));
  set_text(labels_["crit_dmg"], QStringLiteral("爆伤 %1%").arg(value("crit_dmg")));
  set_text(labels_["hit"], QStringLiteral("命中 %1%").arg(value("hit")));
  set_text(labels_["dodge"], QStringLiteral("闪避 %1%").arg(value("dodge")));
  set_text(labels_["reduce"], QStringLiteral("减伤 %1%").arg(value("reduce")));
  set_text(labels_["vampire"], QStringLiteral("吸血 %1%").arg(value("vampire")));
  set_text(labels_["aspd"], QStringLiteral("攻速 ") + qs(fixed_decimals(attr_of(d, "aspd"), 2)));
  const double bonus = VIPSystem::get_vip_config(hero_.get_vip_level()).exp_bonus;
  QString exp = QStringLiteral("经验倍率 %1%").arg(value("exp"));
  if (bonus > 0) {
    // The suffix shows how the rate is made up, and only when there is a VIP bonus: a base of 100
    // and a bonus of 0.5 add " (100*1.5)".
    exp += QStringLiteral(" (%1*%2)").arg(value("exp_base"), qs(shortest_decimal(1.0 + bonus)));
  }
  set_text(labels_["exp"], exp);
  set_text(labels_["dungeon_atk"], QStringLiteral("副本攻击 +") + whole("dungeon_atk"));
  set_text(labels_["dungeon_def"], QStringLiteral("副本防御 +") + whole("dungeon_def"));
  set_text(labels_["dungeon_hp"], QStringLiteral("副本血量 +") + whole("dungeon_hp"));
}

}  // namespace idle::ui
