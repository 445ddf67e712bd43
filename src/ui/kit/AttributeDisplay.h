// The attribute block under the fight: fourteen lines in five rows, each in its colour,
// rewritten from the hero's attribute map whenever the stats change.
#pragma once

#include <QLabel>
#include <QWidget>

#include <map>
#include <string>

#include "platform/Signal.h"
#include "ui/kit/UiKit.h"

namespace idle {
class DisplaySettings;
class PlayerData;
}  // namespace idle

namespace idle::ui {

class AttributeDisplay : public QWidget {
  Q_OBJECT
 public:
  AttributeDisplay(PlayerData& hero, const DisplaySettings& display, Scaler& scaler,
                   QWidget* parent);

  // Keeps the labels, follows `stats_changed` and refreshes once.
  void setup();
  void _refresh_all();

  // Keys: "atk", "def", "hp", "crit", "crit_dmg", "hit", "dodge", "reduce", "aspd", "exp",
  // "vampire", "dungeon_atk", "dungeon_def", "dungeon_hp".
  QLabel* label(const std::string& key) const { return labels_.at(key); }

 private:
  PlayerData& hero_;
  const DisplaySettings& display_;
  std::map<std::string, QLabel*> labels_;
  ScopedConnection stats_conn_;
};

}  // namespace idle::ui
