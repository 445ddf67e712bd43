/*
 * Builds the settings panel and keeps it in step with the game. Presses go to the core (rename,
 * number style) or open one of three popups on the popup host. Signals for a restored game and for
 * changed stats bring the buttons up to date. rename_color_ and vip_color_ hold the current
 * colours, and apply_button_styles() turns them into style sheets, so it runs again when a colour
 * or the scale changes. Each popup pointer is emptied by that popup's on_closed handler, which the
 * destructor detaches.
 */
#include "ui/screens/SettingScene.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/growth/RenameSystem.h"
#include "core/hero/VIPSystem.h"
#include "platform/Text.h"
#include "ui/kit/MessageTipsRow.h"
#include "ui/kit/OfflineCapRow.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RetryRow.h"
#include "ui/popups/VipOverviewPopup.h"
#include "ui/sound/SoundBoard.h"
#include "ui/sound/SoundRow.h"

namespace idle::ui {

namespace {}  // namespace

SettingScene::SettingScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent)
    : QWidget(parent), game_(game), scaler_(scaler), popup_host_(popup_host) {
  setObjectName(QStringLiteral("SettingScene"));
  // A QWidget subclass paints a style sheet background only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#SettingScene { background: rgb(22, 26, 40); }"));

  auto* outer = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("SettingPanel"));
  panel->setAttribute(Qt::WA_StyledBackground);
  // The stretches share the spare height 1 to 2, so the panel sits above the middle: of 300 spare
  // pixels, 100 go above it and 200 below.
  outer->addStretch(1);
  outer->addWidget(panel);
  outer->addStretch(2);

  auto* v = new QVBoxLayout(panel);
  title_ = make_label(scaler, panel, QStringLiteral("⚙️ 设置"), SCREEN_TITLE_PX,
                      palette::GOLD, true);
  title_->setAlignment(Qt::AlignHCenter);
  v->addWidget(title_);

  auto* row = new QHBoxLayout;
  auto* rename_label = make_label(scaler, panel, QStringLiteral("改名:"), 44, {1, 1, 1}, true);
  input_ = new QLineEdit(panel);
  input_->setObjectName(QStringLiteral("Input_Name"));
  scaler.font(input_, 42);
  row->addWidget(rename_label);
  row->addWidget(input_, 1);
  v->addLayout(row);

  rename_ = new QPushButton(panel);
  rename_->setObjectName(QStringLiteral("Btn_Rename"));
  rename_->setFocusPolicy(Qt::NoFocus);
  scaler.font(rename_, 44, true);
  v->addWidget(rename_);

  status_ = make_label(scaler, panel, QString(), 38);
  status_->setAlignment(Qt::AlignHCenter);
  v->addWidget(status_);

  vip_ = new QPushButton(panel);
  vip_->setObjectName(QStringLiteral("Btn_VipOverview"));
  vip_->setFocusPolicy(Qt::NoFocus);
  scaler.font(vip_, 44, true);
  v->addWidget(vip_);

  v->addWidget(new OfflineCapRow(game_.offline, scaler, panel));
  v->addWidget(new RetryRow(game_.automation, scaler, panel));
  v->addWidget(new MessageTipsRow(game_.messages, game_.tips, game_.save, scaler, panel));
  // of() can return null; the sound row is then left out.
  if (SoundBoard* sound = SoundBoard::of(this)) v->addWidget(new SoundRow(*sound, scaler, panel));
  // The display choice and the statistics share one row.
  auto* display_row = new QHBoxLayout;
  display_row->addWidget(
      make_label(scaler, panel, QStringLiteral("数字显示:"), 40, {1, 1, 1}, true));
  number_full_ = new QPushButton(qs(std::string(number_style_label(NumberStyle::full))), panel);
  number_full_->setObjectName(QStringLiteral("Btn_NumberFull"));
  number_full_->setToolTip(QStringLiteral("数字完整显示，例如 123456789"));
  number_wan_yi_ = new QPushButton(qs(std::string(number_style_label(NumberStyle::wan_yi))), panel);
  number_wan_yi_->setObjectName(QStringLiteral("Btn_NumberWanYi"));
  number_wan_yi_->setToolTip(QStringLiteral("大数字用万、亿显示，例如 1.23亿"));
  statistics_ = new QPushButton(QStringLiteral("📊 统计"), panel);
  statistics_->setObjectName(QStringLiteral("Btn_Statistics"));
  statistics_->setToolTip(QStringLiteral("查看游戏统计和等级、关卡走势"));
  for (QPushButton* b : {number_full_, number_wan_yi_, statistics_}) {
    b->setFocusPolicy(Qt::NoFocus);
    scaler.font(b, 38, true);
  }
  display_row->addWidget(number_full_);
  display_row->addWidget(number_wan_yi_);
  display_row->addStretch(1);
  display_row->addWidget(statistics_);
  v->addLayout(display_row);
  connect(number_full_, &QPushButton::clicked, this,
          [this] { _on_number_style_pressed(NumberStyle::full); });
  connect(number_wan_yi_, &QPushButton::clicked, this,
          [this] { _on_number_style_pressed(NumberStyle::wan_yi); });
  connect(statistics_, &QPushButton::clicked, this, [this] { open_statistics(); });
  saves_ = new QPushButton(QStringLiteral("存档管理"), panel);
  saves_->setObjectName(QStringLiteral("Btn_SaveManager"));
  saves_->setFocusPolicy(Qt::NoFocus);
  scaler.font(saves_, 44, true);
  v->addWidget(saves_);

  tip_ =
      make_label(scaler, panel, QStringLiteral("💡 点击其他功能按钮关闭设置"), 34, {0.6, 0.6, 0.6});
  tip_->setAlignment(Qt::AlignHCenter);
  v->addWidget(tip_);

  // The layout pointers are copied into the handler because the locals end with the constructor,
  // while the scale can change later. Borders are held at 1 pixel or more: at a scale of 0.2 a
  // width of 3 gives 0.6, is cut to 0 and drawn as 1.
  scaler.on_scale([=, this](double s) {
    outer->setContentsMargins(int(50 * s), int(30 * s), int(50 * s), int(30 * s));
    panel->setStyleSheet(
        QStringLiteral("#SettingPanel { background: rgb(34, 38, 56); border: %1px solid "
                       "rgb(255,214,0); border-radius: %2px; }")
            .arg(std::max(1, int(3 * s)))
            .arg(int(24 * s)));
    v->setContentsMargins(int(50 * s), int(44 * s), int(50 * s), int(44 * s));
    v->setSpacing(int(34 * s));
    row->setSpacing(int(20 * s));
    input_->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: rgb(20,22,34); "
                                         "border: %1px solid rgb(110,110,140); border-radius: "
                                         "%2px; padding: %3px; min-height: %4px; }")
                              .arg(std::max(1, int(2 * s)))
                              .arg(int(12 * s))
                              .arg(int(10 * s))
                              .arg(int(80 * s)));
    // The popups sit on the popup host and get the new scale by hand; a null pointer means that
    // popup is not open.
    if (overview_) overview_->set_scale(s);
    if (stats_popup_) stats_popup_->set_scale(s);
    display_row->setSpacing(int(16 * s));
    style_number_buttons(s);
    if (save_popup_) save_popup_->set_scale(s);
  });

  connect(rename_, &QPushButton::clicked, this, [this] { _on_rename_pressed(); });
  connect(vip_, &QPushButton::clicked, this, [this] { open_vip_overview(); });
  connect(saves_, &QPushButton::clicked, this, [this] { open_save_manager(); });
  // Another game was loaded: its name, rename cost and VIP level replace the old ones.
  restored_conn_ = game_.save_manager.game_restored.connect([this] {
    reset_rename();
    set_vip_button();
    apply_button_styles(scaler_.scale());
  });
  // The VIP level rises as diamonds are spent elsewhere: the button follows it.
  stats_conn_ = game_.player.stats_changed.connect([this] { set_vip_button(); });
  // textEdited comes only from the player's own editing, not from setText() or clear(), so
  // clamping the text does not call the handler again.
  connect(input_, &QLineEdit::textEdited, this, [this](const QString& t) { _on_input_edited(t); });

  reset_rename();
  set_vip_button();
  scaler.on_scale([this](double s) { apply_button_styles(s); });
}

// The popups are created on popup_host_ and can outlast this screen. Their on_closed handlers
// capture this, so they are detached before the members go.
SettingScene::~SettingScene() {
  if (overview_) overview_->on_closed = nullptr;
  if (stats_popup_) stats_popup_->on_closed = nullptr;
  if (save_popup_) save_popup_->on_closed = nullptr;
}

// Reads the style in use from the game, so it must run after the setting has changed. At a scale
// of 0.5 the chosen button gets a 2-pixel gold border and the other a 1-pixel grey one. Each arg()
// fills the lowest marker still open, so the calls must keep the order of the numbers.
void SettingScene::style_number_buttons(double s) {
  const NumberStyle now = game_.display.number_style();
  for (NumberStyle style : {NumberStyle::full, NumberStyle::wan_yi}) {
    const bool on = style == now;
    number_button(style)->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: rgb(48,54,80); border: %2px solid "
                       "%3; border-radius: %4px; padding: %5px %6px; }")
            .arg(on ? QStringLiteral("rgb(255,214,0)") : QStringLiteral("rgb(190,190,200)"))
            .arg(std::max(1, int((on ? 4 : 2) * s)))
            .arg(on ? QStringLiteral("rgb(255,214,0)") : QStringLiteral("rgb(100,100,120)"))
            .arg(int(14 * s))
            .arg(int(12 * s))
            .arg(int(22 * s)));
  }
  statistics_->setStyleSheet(
      QStringLiteral("QPushButton { color: rgb(120,220,255); background: rgb(40,52,76); border: "
                     "%1px solid rgb(120,220,255); border-radius: %2px; padding: %3px %4px; }")
          .arg(std::max(1, int(3 * s)))
          .arg(int(14 * s))
          .arg(int(12 * s))
          .arg(int(22 * s)));
}

// The choice is saved at once, like every other setting of this screen.
void SettingScene::_on_number_style_pressed(NumberStyle style) {
  if (style == game_.display.number_style()) return;
  game_.display.set_number_style(style);
  style_number_buttons(scaler_.scale());
  game_.save_game();
}

void SettingScene::open_statistics() {
  if (stats_popup_) stats_popup_->close_popup();
  auto* popup = new StatisticsPopup(game_, popup_host_, scaler_.scale());
  stats_popup_ = popup;
  popup->on_closed = [this, popup] {
    // If the handler of an earlier popup runs after a new one is stored, the comparison keeps it
    // from emptying the pointer to the new one.
    if (stats_popup_ == popup) stats_popup_ = nullptr;
  };
}

// Rebuilds the style sheets of the rename, VIP and save buttons at scale s. The :disabled rule
// repeats the normal one, so the rename button keeps the colour given by the core even when it
// cannot be pressed.
void SettingScene::apply_button_styles(double s) {
  const QString style = QStringLiteral(
      "QPushButton, QPushButton:disabled { color: %1; background: %2; border: %3px solid %4; "
      "border-radius: %5px; min-height: %6px; } QPushButton:pressed { background: %7; }");
  const auto paint = [&](QPushButton* b, const Color& c, const char* back, const char* pressed) {
    b->setStyleSheet(style.arg(css_rgb(c), QString::fromLatin1(back))
                         .arg(std::max(1, int(3 * s)))
                         .arg(css_rgb(c))
                         .arg(int(16 * s))
                         .arg(int(110 * s))
                         .arg(QString::fromLatin1(pressed)));
  };
  paint(rename_, rename_color_, "rgb(48,54,80)", "rgb(30,34,52)");
  paint(vip_, vip_color_, "rgb(56,44,70)", "rgb(36,28,46)");
  paint(saves_, palette::SAVES_BLUE, "rgb(34,52,60)", "rgb(22,34,40)");
}

// Reads the button state from the core anew, which is needed after a rename because the cost can
// change. status_ is left alone, so _on_rename_pressed() can show its message afterwards.
void SettingScene::reset_rename() {
  const RenameSystem::ButtonState state = game_.rename.button_state();
  rename_->setText(qs(state.text));
  rename_->setEnabled(state.enabled);
  input_->setPlaceholderText(qs(state.placeholder));
  input_->clear();
  if (!(rename_color_ == state.text_color)) {
    rename_color_ = state.text_color;
    apply_button_styles(scaler_.scale());
  }
}

// Only the VIP button is read again here; a name typed before the screen was hidden stays in the
// input.
void SettingScene::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  set_vip_button();
}

void SettingScene::set_vip_button() {
  const std::int64_t level = game_.player.get_vip_level();
  // Levels 1 to 5 have a label and a colour; 0 or 6 falls back to the general text in white.
  const bool vip = level >= 1 && level <= 5;
  const QString text =
      vip ? qs(fmt::format("👑 {}  （点击查看权益）", VIPSystem::get_vip_label(level)))
          : QStringLiteral("👑 VIP 会员（点击查看）");
  const Color color = vip ? VIPSystem::get_vip_color(level) : Color{1, 1, 1};
  if (vip_->text() != text) vip_->setText(text);
  if (!(vip_color_ == color)) {
    vip_color_ = color;
    apply_button_styles(scaler_.scale());
  }
}

void SettingScene::_on_rename_pressed() {
  const RenameSystem::Status status = game_.rename.press_rename(input_->text().toStdString());
  // A refused name stays in the input for the player to correct; only success empties it. The
  // status line is written in both cases.
  if (status.ok) reset_rename();
  set_text(status_, qs(status.text));
  set_label_color(status_, status.color);
}

// The input holds at most 8 characters, counted as the rename rule counts them (as a
// person sees them, so 8 Chinese characters or 8 emoji fit and no emoji is cut in half).
void SettingScene::_on_input_edited(const QString& text) {
  const std::string typed = text.toStdString();
  // A name of exactly 8 passes; with 9, by typing or by pasting, the first 8 are kept.
  if (grapheme_count(typed) <= RenameSystem::MAX_NAME_LENGTH) return;
  const QString clamped = qs(grapheme_prefix(typed, RenameSystem::MAX_NAME_LENGTH));
  input_->setText(clamped);
  // The cursor counts UTF-16 units, not visible characters: 8 emoji of two units each put it at
  // 16.
  input_->setCursorPosition(static_cast<int>(clamped.size()));
}

void SettingScene::open_vip_overview() {
  // The old popup is closed while overview_ still points to it; after the assignment below there
  // would be no pointer left to close it by.
  if (overview_) overview_->close_popup();
  auto* popup = new VipOverviewPopup(game_, popup_host_, scaler_.scale());
  overview_ = popup;
  popup->on_closed = [this, popup] {
    if (overview_ == popup) overview_ = nullptr;
  };
}

// Keeps the same order as the two other openers: close the old popup, build the new one, store it,
// then attach on_closed.
void SettingScene::open_save_manager() {
  if (save_popup_) save_popup_->close_popup();
  auto* popup = new SaveManagerPopup(game_, popup_host_, scaler_.scale());
  save_popup_ = popup;
  popup->on_closed = [this, popup] {
    if (save_popup_ == popup) save_popup_ = nullptr;
  };
}

}  // namespace idle::ui
