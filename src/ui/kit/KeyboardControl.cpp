#include "ui/kit/KeyboardControl.h"

#include <QPainter>

#include <algorithm>

#include "ui/kit/AutoToggles.h"
#include "ui/popups/DimmingOverlay.h"
#include "ui/screens/BattleScene.h"

namespace idle::ui {

FocusFrame::FocusFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FocusFrame"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void FocusFrame::paintEvent(QPaintEvent*) {
  // A dark edge under a bright one: visible on every background of the game.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int w = std::max(2, std::min(width(), height()) / 24);
  const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
  p.setPen(QPen(QColor(0, 0, 0, 200), 2.0 * w));
  p.drawRoundedRect(r, 3.0 * w, 3.0 * w);
  p.setPen(QPen(QColor(0, 255, 255), w));
  p.drawRoundedRect(r, 3.0 * w, 3.0 * w);
}

KeyboardControl::KeyboardControl(QWidget& window)
    : window_(window), frame_(new FocusFrame(&window)) {}

DimmingOverlay* KeyboardControl::open_popup() const {
  // Popups are created in front of the ones before them: the last shown one is on top.
  DimmingOverlay* top = nullptr;
  for (DimmingOverlay* o : window_.findChildren<DimmingOverlay*>())
    if (o->isVisible()) top = o;
  return top;
}

std::vector<QWidget*> KeyboardControl::reachable_roots() const {
  std::vector<QWidget*> roots;
  if (DimmingOverlay* popup = open_popup()) {
    roots.push_back(popup);
  } else if (scene_) {
    if (QWidget* view = scene_->current_view()) roots.push_back(view);
    roots.push_back(scene_->function_bar());
  }
  return roots;
}

std::vector<QPushButton*> KeyboardControl::focus_chain() const {
  std::vector<QPushButton*> chain;
  for (QWidget* root : reachable_roots())
    for (QPushButton* b : root->findChildren<QPushButton*>())
      if (b->isVisible() && b->isEnabled()) chain.push_back(b);
  auto at = [this](const QPushButton* b) { return b->mapTo(&window_, QPoint(0, 0)); };
  std::stable_sort(chain.begin(), chain.end(), [&](const QPushButton* a, const QPushButton* b) {
    const QPoint pa = at(a), pb = at(b);
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return chain;
}

QPushButton* KeyboardControl::focused() const {
  // A button that another screen or a popup covers is out of reach: its frame is not shown
  // over what covers it, and it comes back when it is uncovered.
  QPushButton* f = focused_.data();
  if (!f || !f->isVisible()) return nullptr;
  for (QWidget* root : reachable_roots())
    if (root->isAncestorOf(f)) return f;
  return nullptr;
}

void KeyboardControl::move_focus(int step) {
  const std::vector<QPushButton*> chain = focus_chain();
  if (chain.empty()) {
    focused_ = nullptr;
    on_frame();
    return;
  }
  const auto n = static_cast<std::ptrdiff_t>(chain.size());
  const auto it = std::find(chain.begin(), chain.end(), focused());
  std::ptrdiff_t i = it == chain.end() ? (step > 0 ? 0 : n - 1) : (it - chain.begin()) + step;
  focused_ = chain[static_cast<std::size_t>(((i % n) + n) % n)];
  on_frame();
}

void KeyboardControl::on_frame() {
  // A hidden text field keeps no keyboard focus: it would swallow the game's keys.
  if (QWidget* field = window_.focusWidget(); field && field != &window_ && !field->isVisible())
    field->clearFocus();
  QPushButton* f = focused();
  if (!f) {
    if (frame_->isVisible()) frame_->hide();
    return;
  }
  const int pad = std::max(2, f->height() / 12);
  const QRect r = QRect(f->mapTo(&window_, QPoint(0, 0)), f->size()).adjusted(-pad, -pad, pad, pad);
  if (r != frame_->geometry() || !frame_->isVisible()) {
    frame_->setGeometry(r);
    frame_->show();
    frame_->raise();
  }
}

bool KeyboardControl::press(QPushButton* button) {
  // A hidden or disabled button takes no click, and so no key either.
  if (button && button->isVisible() && button->isEnabled()) button->click();
  return true;
}

bool KeyboardControl::press_escape(DimmingOverlay* popup) {
  if (QPushButton* cancel = popup->cancel_button()) return press(cancel);
  if (popup->on_outside_press) {
    auto close = popup->on_outside_press;  // closing deletes the popup
    close();
    return true;
  }
  // A popup whose only way out is its one button (a result to acknowledge).
  return press(popup->main_button());
}

bool KeyboardControl::handle_key(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat) {
  if (!scene_) return false;
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  DimmingOverlay* popup = open_popup();

  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    move_focus(key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) ? -1 : 1);
    return true;
  }
  const bool is_enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (is_enter || key == Qt::Key_Space) {
    if (auto_repeat) return true;
    // The focused button counts only while it is within reach (in front, or no popup).
    if (QPushButton* f = focused()) return press(f);
    if (popup && is_enter) return press(popup->main_button());
    return is_enter;
  }
  if (key == Qt::Key_Escape) {
    if (auto_repeat) return true;
    if (popup) return press_escape(popup);
    if (scene_->current_scene_name() != "battle")
      return press(scene_->function_button(QStringLiteral("Btn_Battle")));
    return true;
  }

  const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
  const bool letter = key == Qt::Key_B || key == Qt::Key_A;
  if (!digit && !letter) return false;
  // A popup dims the whole main screen: nothing below it takes a click.
  if (popup || auto_repeat) return true;
  if (digit) {
    const auto& bar = scene_->function_buttons_in_order();
    // 1 to 9 in order, then 0 for the tenth (the keyboard's order).
    const auto i = static_cast<std::size_t>(key == Qt::Key_0 ? 9 : key - Qt::Key_1);
    return press(i < bar.size() ? bar[i] : nullptr);
  }
  // "挑战BOSS" and "自动挑战" sit on the battle view: they act only while it is shown.
  if (scene_->current_scene_name() != "battle" || !scene_->current_view()) return true;
  return press(key == Qt::Key_B ? scene_->boss_button() : scene_->toggles()->auto_toggle());
}

}  // namespace idle::ui
