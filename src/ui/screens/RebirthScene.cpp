/*
 * Builds the rebirth screen once and then redraws it from the game's state: signals from the
 * player, the rebirth system and the fight, and each showing, lead to refresh(). A row's button
 * hands the typed text to the core and redraws. Rebirth and reset take two steps: the core first
 * accepts the press, then a popup asks, and its confirm handler calls the core again. Both share
 * popup_ as a lock, so neither opens a popup while one is up. After a confirmed rebirth a
 * repeating timer redraws the countdown until the core reports the cooldown finished.
 */
#include "ui/screens/RebirthScene.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Game.h"
#include "ui/kit/Palette.h"
#include "ui/popups/ConfirmOverlay.h"
#include "ui/screens/RebirthSceneText.h"

namespace idle::ui {

namespace {}  // namespace

RebirthScene::RebirthScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent)
    : QWidget(parent), game_(game), scaler_(scaler), popup_host_(popup_host) {
  setObjectName(QStringLiteral("RebirthScene"));
  style_growth_screen(this, scaler);

  auto* v = new QVBoxLayout(this);
  auto* title =
      make_label(scaler, this, QStringLiteral("转生"), SCREEN_TITLE_PX, palette::GOLD, true);
  title->setAlignment(Qt::AlignCenter);
  v->addWidget(title);

  auto* counts = new QHBoxLayout;
  count_ = make_label(scaler, this, QString(), 40, palette::TEXT, true);
  points_ = make_label(scaler, this, QString(), 40, {0.3, 1, 0.3}, true);
  counts->addWidget(count_, 1, Qt::AlignCenter);
  counts->addWidget(points_, 1, Qt::AlignCenter);
  v->addLayout(counts);
  for (QLabel*& l : bonus_) {
    l = make_label(scaler, this, QString(), 34, palette::BONUS_ORANGE);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
  }

  auto* grid = new QGridLayout;
  for (const auto& limit : RebirthSystem::REBIRTH_LIMITS) {
    // The button's handler runs long after this loop, so it captures its own copy of the key; the
    // same key later finds the row again in rows_.
    const std::string key = limit.key;
    rows_[key] = add_attr_row(scaler, this, grid, qs(key), qs(limit.display), limit.color,
                              qs(limit.unit), [this, key] { _on_add_pressed(key); });
  }
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(5, 3);
  v->addLayout(grid);

  v->addWidget(make_label(scaler, this, QStringLiteral("加点属性:"), 38, palette::GOLD, true));
  // Sized by the same table that rebirth_summary() walks, so each entry has its place.
  summary_ = new SummaryGrid(scaler, static_cast<int>(RebirthSystem::REBIRTH_LIMITS.size()), this);
  v->addWidget(summary_);

  auto* buttons = new QHBoxLayout;
  rebirth_button_ = new QPushButton(this);
  rebirth_button_->setObjectName(QStringLiteral("Rebirth_Do"));
  reset_button_ = new QPushButton(this);
  reset_button_->setObjectName(QStringLiteral("Rebirth_Reset"));
  for (QPushButton* b : {rebirth_button_, reset_button_}) {
    scaler.font(b, 40, true);
    scaler.fixed(b, 460, 110);
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  v->addStretch(1);
  connect(rebirth_button_, &QPushButton::clicked, this, [this] { _on_rebirth_pressed(); });
  connect(reset_button_, &QPushButton::clicked, this, [this] { _on_reset_pressed(); });

  scaler.on_scale([this, v, grid](double s) {
    v->setContentsMargins(int(40 * s), int(24 * s), int(40 * s), int(24 * s));
    v->setSpacing(int(14 * s));
    grid->setHorizontalSpacing(int(16 * s));
    grid->setVerticalSpacing(int(8 * s));
  });

  auto& rb = game_.rebirth;
  connections_.emplace_back(game_.player.stats_changed.connect([this] { refresh(); }));
  connections_.emplace_back(rb.rebirth_attrs_changed.connect([this] { refresh(); }));
  connections_.emplace_back(rb.rebirth_completed.connect([this] { refresh(); }));
  connections_.emplace_back(rb.cooldown_finished.connect([this] { _on_cooldown_finished(); }));
  // A run, a rebirth under way or a fallen hero changes what both buttons may do.
  connections_.emplace_back(game_.fight.changed.connect([this] { refresh(); }));
  refresh();
}

// The timer's handler captures this, so a countdown still running must end with the screen. Id 0
// means that there is none to cancel.
RebirthScene::~RebirthScene() {
  if (countdown_timer_ != 0) game_.scheduler.cancel(countdown_timer_);
}

// Refreshing on show catches what no notification announces (entering the dungeon).
void RebirthScene::showEvent(QShowEvent* e) {
  refresh();
  QWidget::showEvent(e);
}

void RebirthScene::refresh() {
  const PlayerData& hero = game_.player;
  const RebirthSystem& rb = game_.rebirth;
  set_text(count_, QStringLiteral("转生次数: %1").arg(qs(game_.num(hero.rebirth_count()))));
  set_text(points_, QStringLiteral("转生点: %1").arg(qs(game_.num(hero.rebirth_points()))));
  const auto lines = rebirth_bonus_lines(rb, game_.display.number_style());
  for (int i = 0; i < 2; ++i) set_text(bonus_[i], qs(lines[static_cast<std::size_t>(i)]));
  for (const auto& [key, row] : rows_)
    set_level_label(row, rebirth_row_level_label(rb, key), rebirth_row_label_green(rb, hero, key));
  summary_->set_entries(rebirth_summary(rb));
  refresh_rebirth_button();
  const auto reset = rb.reset_button();
  set_button(reset_button_, reset.enabled, qs(reset.caption));
}

void RebirthScene::refresh_rebirth_button() {
  const auto state = game_.rebirth.rebirth_button();
  set_button(rebirth_button_, state.enabled, qs(state.caption));
}

void RebirthScene::_on_add_pressed(const std::string& key) {
  // The rule shows its own toast; the field keeps what the player typed.
  game_.rebirth.allocate_from_input(key, rows_.at(key).input->text().toStdString());
  refresh();
}

// The first line is the title and the rest is the body: three lines give a title and two body
// lines. The list must not be empty, as front() needs an element. The caller sets on_confirm
// afterwards.
void RebirthScene::open_popup(const std::vector<std::string>& lines, const QString& confirm) {
  QStringList body;
  for (std::size_t i = 1; i < lines.size(); ++i) body << qs(lines[i]);
  popup_ =
      new ConfirmOverlay(qs(lines.front()), body, confirm, QStringLiteral("取消"), popup_host_);
  // The popup deletes itself later; it counts as closed the moment a button is pressed.
  popup_->on_cancel = [this] { popup_ = nullptr; };
}

void RebirthScene::_on_rebirth_pressed() {
  if (popup_ || !game_.rebirth.press_rebirth()) return;
  open_popup(game_.rebirth.rebirth_popup_lines(), QStringLiteral("确认转生"));
  popup_->on_confirm = [this] {
    // Cleared before the core is asked, so both buttons work again even when the rebirth is
    // refused.
    popup_ = nullptr;
    // The core starts the cooldown, the rebirth and the success toast; a cooldown that
    // is already running holds it off and the popup simply closes.
    if (!game_.rebirth.confirm_rebirth()) return;
    // countdown_timer_ holds one id, so an earlier timer is cancelled before its id is
    // overwritten; otherwise it would go on ticking with nothing left to cancel it by.
    if (countdown_timer_ != 0) game_.scheduler.cancel(countdown_timer_);
    countdown_timer_ = game_.scheduler.start_repeating(1.0, [this] { refresh_rebirth_button(); });
    refresh();
  };
}

// Stops the tick and sets the id back to 0, so the destructor does not cancel it a second time;
// the full redraw then replaces the last countdown caption.
void RebirthScene::_on_cooldown_finished() {
  if (countdown_timer_ != 0) game_.scheduler.cancel(countdown_timer_);
  countdown_timer_ = 0;
  refresh();
}

void RebirthScene::_on_reset_pressed() {
  if (popup_) return;
  auto reset = game_.rebirth.press_reset();  // refusals toast themselves
  if (!reset) return;
  open_popup(reset->lines, QStringLiteral("确认洗点"));
  // The offer is copied into the handler, since the local reset is gone by the time the player
  // confirms. confirm_reset() thus gets the same offer whose lines the popup shows.
  popup_->on_confirm = [this, r = *reset] {
    popup_ = nullptr;
    game_.rebirth.confirm_reset(r);
    refresh();
  };
}

}  // namespace idle::ui
