// The two fighters of the battle view: the hero's panel at the left and the foe's at the
// right, plus the small pet panel. They draw what the services hold; the main screen calls
// their refresh on the notifications that change it.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <string>

#include "core/Color.h"
#include "core/feedback/NumberFormat.h"
#include "ui/kit/UiKit.h"

namespace idle {
class DisplaySettings;
class MonsterData;
class PlayerData;
}  // namespace idle

namespace idle::ui {

// A thin bar filled to value / 100; paints itself (cheaper than a styled progress bar).
class HpBar : public QWidget {
  Q_OBJECT
 public:
  HpBar(const QColor& fill, QWidget* parent);
  void set_value(double value);  // 0 to 100
  double value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor fill_;
  double value_ = 100.0;
};

// The hero's name as rich text: one colour by VIP level, and at VIP 5 every character in
// its own colour of the seven-colour cycle.
QString vip_name_html(const std::string& name, std::int64_t vip_level);
// "{p}%" with p = part / whole × 100 truncated (0 when whole is not positive).
QString percent_text(double ratio);

class HeroPanel : public QFrame {
  Q_OBJECT
 public:
  HeroPanel(const PlayerData& hero, const DisplaySettings& display, Scaler& scaler,
            QWidget* parent);
  void refresh();

  QLabel* name_label() const { return name_; }
  QLabel* rebirth_label() const { return rebirths_; }
  QLabel* level_label() const { return level_; }
  QLabel* exp_label() const { return exp_; }
  QLabel* hp_label() const { return hp_text_; }
  HpBar* hp_bar() const { return hp_bar_; }

 private:
  const PlayerData& hero_;
  const DisplaySettings& display_;
  QLabel* picture_;
  QLabel* name_;
  QLabel* rebirths_;
  QLabel* level_;
  QLabel* exp_;
  HpBar* hp_bar_;
  QLabel* hp_text_;
  QString name_html_;
};

class FoePanel : public QFrame {
  Q_OBJECT
 public:
  FoePanel(const MonsterData& foe, const DisplaySettings& display, Scaler& scaler, QWidget* parent);
  void refresh();

  QLabel* name_label() const { return name_; }
  QLabel* boss_tag() const { return boss_tag_; }
  QLabel* level_label() const { return level_; }
  QLabel* hp_label() const { return hp_text_; }
  HpBar* hp_bar() const { return hp_bar_; }
  // The path of the picture shown now (empty when none could be loaded yet).
  const QString& picture_path() const { return picture_path_; }

 private:
  const MonsterData& foe_;
  const DisplaySettings& display_;
  QLabel* picture_;
  QLabel* name_;
  QLabel* boss_tag_;
  QLabel* level_;
  HpBar* hp_bar_;
  QLabel* hp_text_;
  QString picture_path_;
};

// What the pet panel shows of the equipped pet.
struct PetLine {
  std::string name;
  std::int64_t level = 1;
  double progress = 0.0;  // exp / needed, 0 when needed is not positive
  Color color;
  NumberStyle style = NumberStyle::full;  // how the level is written
};

class PetPanel : public QFrame {
  Q_OBJECT
 public:
  PetPanel(Scaler& scaler, QWidget* parent);
  // No pet: "宠物 无" and the other two lines empty.
  void refresh(const PetLine* pet);

  QLabel* level_label() const { return level_; }
  QLabel* name_label() const { return name_; }
  QLabel* exp_label() const { return exp_; }

 private:
  QLabel* level_;
  QLabel* name_;
  QLabel* exp_;
};

}  // namespace idle::ui
