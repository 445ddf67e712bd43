// The diamond shop: a dimmed screen with a panel of four cards (picture, name, text,
// price, quantity field, "购买"), the hero's diamonds, a status line and "关闭商城".
// Purchases are the core shop's; the panel forwards the field's text and shows the result.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

#include "ui/kit/UiKit.h"

namespace idle {
class Game;
}

namespace idle::ui {

// The quantity field: digits only, at most four; empty or "0" turns into "1" on leaving.
class QuantityField : public QLineEdit {
  Q_OBJECT
 public:
  explicit QuantityField(QWidget* parent);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};

class ShopPanel : public QWidget {
  Q_OBJECT
 public:
  ShopPanel(Game& game, Scaler& scaler, QWidget* parent);

  // What the close button does: the main screen takes the player back to the fight.
  std::function<void()> on_close;

  QLabel* diamond_label() const { return diamonds_; }
  QLabel* status_label() const { return status_; }
  QPushButton* close_button() const { return close_; }
  // The card of SHOP_ITEMS[i].
  QuantityField* quantity_field(int i) const {
    return cards_.at(static_cast<std::size_t>(i)).field;
  }
  QPushButton* buy_button(int i) const { return cards_.at(static_cast<std::size_t>(i)).buy; }
  QLabel* picture_label(int i) const { return cards_.at(static_cast<std::size_t>(i)).picture; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  struct Card {
    std::string_view key;
    QuantityField* field;
    QPushButton* buy;
    QLabel* picture;
  };
  QWidget* build_card(std::size_t i, QWidget* parent);
  void refresh_diamonds();
  void _on_buy_pressed(std::size_t i);
  void _on_close_pressed();

  Game& game_;
  Scaler& scaler_;
  QLabel* diamonds_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* close_ = nullptr;
  std::vector<Card> cards_;
};

}  // namespace idle::ui
