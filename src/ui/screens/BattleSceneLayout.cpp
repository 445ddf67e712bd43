// Building the main screen's widgets: the six regions with their logical heights as
// stretch factors, and every fixed size and font taken from the one scale factor.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/Game.h"
#include "ui/kit/AttributeDisplay.h"
#include "ui/kit/AutoToggles.h"
#include "ui/kit/DanmakuView.h"
#include "ui/kit/DungeonUI.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/FloatingText.h"
#include "ui/screens/AchievementScene.h"
#include "ui/screens/BattleScene.h"

namespace idle::ui {

namespace {

// Regions from top to bottom, in logical units of the 2340-high canvas.
constexpr int TOP_MARGIN = 40, STATUS_BAR = 220, MESSAGE_BAR = 380, FIGHT_AREA = 1000,
              ATTRIBUTES = 350, FUNCTION_BAR = 350;

// The object name is what the "#StatusBar"-like style sheet selectors match, so renaming a region
// here without its style sheet loses its background.
QWidget* region(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Lengths are scaled and cut to whole pixels. At s = 0.5 the border is int(1.5) = 1 and the radius
// 8; at s = 0.25 the border would be int(0.75) = 0, so the lower bound of 1 keeps it visible. The
// result holds for one scale only, so callers build it again inside an on_scale callback.
QString button_style(double s, const char* background) {
  return QStringLiteral(
             "QPushButton { color: white; background: %1; border: %2px solid rgb(255,214,0); "
             "border-radius: %3px; } QPushButton:pressed { background: rgb(90,70,20); } "
             "QPushButton:disabled { color: rgb(140,140,140); border-color: rgb(90,90,90); "
             "background: rgb(50,50,60); }")
      .arg(QString::fromLatin1(background))
      .arg(std::max(1, int(3 * s)))
      .arg(int(16 * s));
}

}  // namespace

FightArea::FightArea(QWidget* parent) : QWidget(parent) {
  source_ = cached_picture(asset_path("assets/images/battle_bg.png"));
  // Tells Qt not to clear the background before painting, which means paintEvent has to cover
  // every exposed pixel itself. Both of its branches fill the whole exposed rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The costly smooth scaling happens here once per size, not on each repaint. An empty size is
// skipped, since scaling to it would give a null picture and lose the one held.
void FightArea::resizeEvent(QResizeEvent* e) {
  if (!source_.isNull() && !e->size().isEmpty())
    scaled_ = source_.scaled(e->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QWidget::resizeEvent(e);
}

void FightArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (scaled_.isNull()) {
    p.fillRect(e->rect(), QColor(20, 22, 34));
  } else {
    // Source and target are the same rectangle because scaled_ has the widget's own size, so only
    // the exposed part is copied.
    p.drawPixmap(e->rect(), scaled_, e->rect());
  }
}

// The order matters: layouts and regions first, then the widgets, then the subscriptions, the
// first refreshes, the start of the game and finally the toggles. The build methods assign the
// member pointers that the later steps use without null checks.
BattleScene::BattleScene(Game& game, FloatingText& floating, QWidget* parent)
    : QWidget(parent), game_(game), floating_(floating) {
  setObjectName(QStringLiteral("BattleScene"));
  // A QWidget subclass does not paint its style sheet background without this attribute; the
  // regions styled below need it too.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#BattleScene { background: rgb(16, 18, 28); }"));
  setAutoFillBackground(false);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* upper = new QWidget(this);
  upper_stack_ = new QStackedLayout(upper);
  // The default mode shows only the current widget of the stack. With StackAll the screens' own
  // show, hide and raise calls decide what is seen.
  upper_stack_->setStackingMode(QStackedLayout::StackAll);
  // The stretch is 40 + 220 + 380 + 1000 + 350 = 1990 against 350 for the function bar, 2340 in
  // total. In a window 1170 pixels high that gives 995 and 175.
  outer->addWidget(upper, TOP_MARGIN + STATUS_BAR + MESSAGE_BAR + FIGHT_AREA + ATTRIBUTES);
  auto* function_bar = region(this, "FunctionBar");
  outer->addWidget(function_bar, FUNCTION_BAR);

  battle_view_ = new QWidget(upper);
  upper_stack_->addWidget(battle_view_);
  auto* v = new QVBoxLayout(battle_view_);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* top = region(battle_view_, "TopMargin");
  auto* status = region(battle_view_, "StatusBar");
  auto* messages = region(battle_view_, "MessageRegion");
  auto* fight = region(battle_view_, "FightRegion");
  auto* attrs = region(battle_view_, "AttributeRegion");
  v->addWidget(top, TOP_MARGIN);
  v->addWidget(status, STATUS_BAR);
  v->addWidget(messages, MESSAGE_BAR);
  v->addWidget(fight, FIGHT_AREA);
  v->addWidget(attrs, ATTRIBUTES);
  // Stretch factors alone decide the heights: nothing may ask for more.
  for (QWidget* w : {top, status, messages, fight, attrs})
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  upper->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  function_bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

  // Start-up, in order.
  build_status_bar(status);
  build_message_bar(messages);
  build_fight_area(fight);
  build_attribute_block(attrs);
  // Passed the whole battle view and not a region, and created after the regions, so the box lies
  // on top of them.
  build_dungeon_box(battle_view_);
  danmaku_->setup();
  attributes_->setup();
  dungeon_ui_ = std::make_unique<DungeonUI>(game_.dungeon);
  // Needs the label and box made by build_dungeon_box, so it cannot move above that call.
  dungeon_ui_->setup(dungeon_label_, dungeon_box_);
  floating_.set_enabled(true);
  // In canvas units the clip starts at 40 + 220 + 380 = 640 and is 1000 high, so rising numbers
  // stay between 640 and 1640, within the fight area.
  floating_.set_clip(QRectF(0, TOP_MARGIN + STATUS_BAR + MESSAGE_BAR, CANVAS_WIDTH, FIGHT_AREA));
  build_function_bar(function_bar);
  refresh_pet();
  // Placed after the widgets exist, because the handlers use them, and before game_.start(), so
  // that notifications sent while starting are already heard.
  subscribe();
  refresh_hero();
  refresh_foe();
  refresh_status();
  // The warehouse screen is made ahead of the start; the other screens wait until they are first
  // opened.
  ensure_scene("warehouse");
  game_.start();
  restore_toggles();
  // Read after the start, so on_frame repeats the pet and player number refreshes in a later frame
  // than this one.
  startup_frame_ = game_.scheduler.frame_count();
  startup_pending_ = true;
  // Connected only after game_.start(), so a load announced during the start is not heard here;
  // the direct refresh that follows covers that case.
  connections_.emplace_back(game_.save.data_loaded.connect([this] { _on_data_loaded(); }));
  // The player number now, and once more a frame later in case the save arrives late.
  refresh_player_id();
}

// Builds three rows of equal stretch: figures and message, kill progress and boss, then the
// automatic toggles. Controls only forward presses to the handlers, which pass them on to the
// game's services.
void BattleScene::build_status_bar(QWidget* region) {
  region->setAttribute(Qt::WA_StyledBackground);
  region->setStyleSheet(QStringLiteral("#StatusBar { background: rgba(10, 12, 22, 230); }"));
  auto* v = new QVBoxLayout(region);
  scaler_.on_scale([v](double s) {
    v->setContentsMargins(int(24 * s), int(8 * s), int(24 * s), int(8 * s));
    v->setSpacing(int(6 * s));
  });

  auto* row1 = new QHBoxLayout;
  power_ = make_label(scaler_, region, QStringLiteral("战力 0"), 36, {1, 0.84, 0}, true);
  info_ = make_label(scaler_, region, QString(), 32, {1, 0.35, 0}, true);
  info_->setAlignment(Qt::AlignCenter);
  info_->hide();
  QSizePolicy keep(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Keeps the label's space while it is hidden, so the diamonds and the settings button do not
  // jump when a message comes or goes. The ignored width also stops a long message from widening
  // the row.
  keep.setRetainSizeWhenHidden(true);
  info_->setSizePolicy(keep);
  diamonds_ = make_label(scaler_, region, QStringLiteral("钻石: 0"), 32, {0.4, 0.85, 1}, true);
  setting_button_ = new QPushButton(QStringLiteral("⚙️"), region);
  setting_button_->setObjectName(QStringLiteral("Btn_Setting"));
  // Without this a clicked button would take the keyboard focus, and a later press of Space would
  // trigger it again.
  setting_button_->setFocusPolicy(Qt::NoFocus);
  setting_button_->setToolTip(QStringLiteral("打开设置：改名、VIP权益、数字显示和统计"));
  scaler_.font(setting_button_, 36);
  scaler_.fixed(setting_button_, 72, 64);
  scaler_.on_scale(
      [this](double s) { setting_button_->setStyleSheet(button_style(s, "rgb(40,44,64)")); });
  row1->addWidget(power_);
  row1->addWidget(info_, 1);
  row1->addWidget(diamonds_);
  row1->addSpacing(12);
  row1->addWidget(setting_button_);
  v->addLayout(row1, 1);

  auto* row2 = new QHBoxLayout;
  kill_text_ = make_label(scaler_, region, QStringLiteral("击杀进度: 0/10"), 30, {1, 1, 1}, true);
  kill_bar_ = new HpBar(QColor(255, 170, 0), region);
  kill_bar_->set_value(0);
  // At scale 0.5 the bar is 11 pixels high; the lower bound keeps at least 2 in a very small
  // window.
  scaler_.on_scale([this](double s) { kill_bar_->setFixedHeight(std::max(2, int(22 * s))); });
  boss_button_ = new QPushButton(QStringLiteral("挑战BOSS"), region);
  boss_button_->setObjectName(QStringLiteral("Btn_Boss"));
  boss_button_->setFocusPolicy(Qt::NoFocus);
  // Starts disabled; refresh_boss_button lights it when progress and the fight allow it.
  boss_button_->setEnabled(false);
  boss_button_->setToolTip(QStringLiteral("挑战本关BOSS，击杀进度满后可用（快捷键 B）"));
  scaler_.font(boss_button_, 30, true);
  scaler_.fixed(boss_button_, 180, 60);
  scaler_.on_scale(
      [this](double s) { boss_button_->setStyleSheet(button_style(s, "rgb(170,40,40)")); });
  player_id_ = make_label(scaler_, region, QStringLiteral("ID: #"), 26, {0.7, 0.7, 0.75});
  row2->addWidget(kill_text_);
  row2->addWidget(kill_bar_, 1);
  row2->addWidget(boss_button_);
  row2->addWidget(player_id_);
  v->addLayout(row2, 1);

  toggles_ = new AutoToggles(scaler_, region);
  v->addWidget(toggles_, 1);
  toggles_->on_auto = [this](bool on) { _on_auto_toggled(on); };
  toggles_->on_decompose = [this](bool on) { _on_auto_decompose_toggled(on); };
  toggles_->on_rebirth = [this](bool on) { _on_auto_rebirth_toggled(on); };
  toggles_->on_quality = [this](const std::string& q, ToggleButton* t) {
    _on_decompose_quality_toggled(q, t);
  };
  // Passing this as the context object ends the connection when the screen is destroyed, so the
  // captured pointer is not used after that.
  connect(boss_button_, &QPushButton::clicked, this, [this] { _on_boss_pressed(); });
  connect(setting_button_, &QPushButton::clicked, this, [this] { _on_setting_pressed(); });
}

void BattleScene::build_message_bar(QWidget* region) {
  auto* l = new QVBoxLayout(region);
  l->setContentsMargins(0, 0, 0, 0);
  // The view is given the game's message list and only created here; the constructor calls its
  // setup() once all the regions are built.
  danmaku_ = new DanmakuView(game_.messages, scaler_, region);
  l->addWidget(danmaku_);
}

// Only the background is in a layout. The panels and the exit button are its children, placed in
// canvas units relative to the fight area, so they keep their positions over the picture at any
// scale.
void BattleScene::build_fight_area(QWidget* region) {
  auto* l = new QVBoxLayout(region);
  l->setContentsMargins(0, 0, 0, 0);
  fight_area_ = new FightArea(region);
  l->addWidget(fight_area_);
  hero_ = new HeroPanel(game_.player, game_.display, scaler_, fight_area_);
  scaler_.place(hero_, 50, 110, 440, 640);
  foe_ = new FoePanel(game_.monster, game_.display, scaler_, fight_area_);
  // The hero spans x 50 to 490 and the foe 590 to 1030, which leaves 100 units between them. Both
  // end at y = 750, above the pet panel (790 to 970) and the exit button (860 to 960).
  scaler_.place(foe_, 590, 110, 440, 640);
  tower_exit_ = new QPushButton(QStringLiteral("🚪 退出千层塔"), fight_area_);
  tower_exit_->setObjectName(QStringLiteral("Btn_TowerExit"));
  tower_exit_->setFocusPolicy(Qt::NoFocus);
  tower_exit_->setToolTip(QStringLiteral("退出千层塔，当前层进度将丢失"));
  scaler_.font(tower_exit_, 36, true);
  scaler_.on_scale(
      [this](double s) { tower_exit_->setStyleSheet(button_style(s, "rgb(150,50,40)")); });
  scaler_.place(tower_exit_, 600, 860, 400, 100);
  // Stays hidden until the tower_entered handler shows it.
  tower_exit_->hide();
  connect(tower_exit_, &QPushButton::clicked, this, [this] { _on_tower_exit_pressed(); });
  pet_ = new PetPanel(scaler_, fight_area_);
  scaler_.place(pet_, 50, 790, 380, 180);
}

void BattleScene::build_attribute_block(QWidget* region) {
  region->setAttribute(Qt::WA_StyledBackground);
  region->setStyleSheet(QStringLiteral("#AttributeRegion { background: rgb(18, 20, 32); }"));
  auto* l = new QVBoxLayout(region);
  l->setContentsMargins(0, 0, 0, 0);
  attributes_ = new AttributeDisplay(game_.player, game_.display, scaler_, region);
  l->addWidget(attributes_);
}

// The box belongs to no layout of its parent, so its place and size come from scaler_ alone.
// Placed at y = 1 and 38 high, it ends at 39, inside the 40 units of the top margin.
void BattleScene::build_dungeon_box(QWidget* parent) {
  dungeon_box_ = new QWidget(parent);
  dungeon_box_->setObjectName(QStringLiteral("DungeonBox"));
  dungeon_box_->setAttribute(Qt::WA_StyledBackground);
  auto* l = new QHBoxLayout(dungeon_box_);
  l->setContentsMargins(0, 0, 0, 0);
  dungeon_label_ =
      make_label(scaler_, dungeon_box_, QStringLiteral("副本: 0/11"), 24, {0, 1, 1}, true);
  dungeon_label_->setAlignment(Qt::AlignCenter);
  l->addWidget(dungeon_label_);
  scaler_.on_scale([this](double s) {
    dungeon_box_->setStyleSheet(
        QStringLiteral("#DungeonBox { background: rgba(0,0,0,180); border: %1px solid "
                       "rgb(0,255,255); border-radius: %2px; }")
            .arg(std::max(1, int(3 * s)))
            .arg(int(10 * s)));
  });
  // Inside the top margin: lower, it would cover the ⚙️ button of the status bar.
  scaler_.place(dungeon_box_, 760, 1, 300, TOP_MARGIN - 2);
  // Hidden after dungeon_ui_ is not yet set up, so the battle view starts without an empty
  // counter.
  dungeon_box_->hide();
}

void BattleScene::build_function_bar(QWidget* region) {
  region->setAttribute(Qt::WA_StyledBackground);
  region->setStyleSheet(QStringLiteral("#FunctionBar { background: rgb(12, 14, 24); }"));
  function_bar_ = region;
  struct Entry {
    const char* text;
    const char* object;
    const char* scene;
    const char* help;  // the tooltip: what the button opens, and its key
  };
  // The position in this table is also the position in function_order_: row r, column c becomes
  // index r * 5 + c, so "商城" (row 1, column 2) is index 7, key 8. Moving an entry therefore
  // changes its key, and the key named in its tooltip must change with it.
  static const Entry ROWS[2][5] = {
      {{"仓库", "Btn_Warehouse", "warehouse", "打开仓库：查看、穿戴、强化和分解物品（快捷键 1）"},
       {"副本", "Btn_Dungeon", "dungeon",
        "打开副本：消耗副本卷轴挑战11只怪物，获得永久属性（快捷键 2）"},
       {"战斗", "Btn_Battle", "battle", "回到战斗画面（快捷键 3 或 Esc）"},
       {"千层塔", "Btn_Tower", "tower", "打开千层塔：转生10次后开放，逐层挑战（快捷键 4）"},
       {"锻体", "Btn_Temper", "temper", "打开锻体：消耗锻体石提升属性（快捷键 5）"}},
      {{"宠物", "Btn_Pet", "pet", "打开宠物：孵化和装备宠物，宠物分享一半经验（快捷键 6）"},
       {"转生", "Btn_Rebirth", "rebirth",
        "打开转生：100级起可转生，转生点提升永久属性（快捷键 7）"},
       {"商城", "Btn_Shop", "shop", "打开商城：用钻石购买道具（快捷键 8）"},
       {"拓展", "Btn_Extend", "extend", "打开拓展：用回收点提升属性（快捷键 9）"},
       {"成就", "Btn_Achievement", "achievement", "打开成就：查看目标进度，领取奖励（快捷键 0）"}},
  };
  auto* grid = new QGridLayout(region);
  scaler_.on_scale([grid](double s) {
    grid->setContentsMargins(int(24 * s), int(24 * s), int(24 * s), int(24 * s));
    grid->setSpacing(int(18 * s));
  });
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 5; ++c) {
      const Entry& e = ROWS[r][c];
      // An entry without text would leave its cell empty and take no place in function_order_,
      // which would shift the index of the buttons after it.
      if (!e.text) continue;
      auto* b = new QPushButton(QString::fromUtf8(e.text), region);
      b->setObjectName(QString::fromLatin1(e.object));
      b->setFocusPolicy(Qt::NoFocus);
      // Ignoring the size hints lets the equal grid stretches set the size, so a longer caption
      // does not widen its column.
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      scaler_.font(b, 40, true);
      scaler_.on_scale([b](double s) { b->setStyleSheet(button_style(s, "rgb(48,56,86)")); });
      grid->addWidget(b, r, c);
      function_buttons_[b->objectName()] = b;
      function_order_.push_back(b);
      b->setToolTip(QString::fromUtf8(e.help));
      // The click handler runs long after this loop, so it captures its own copy of the name.
      const std::string scene = e.scene;
      connect(b, &QPushButton::clicked, this, [this, scene] { _on_function_pressed(scene); });
      if (scene == "achievement") attach_achievement_mark(b, game_, scaler_);
    }
  }
  for (int r = 0; r < 2; ++r) grid->setRowStretch(r, 1);
  for (int c = 0; c < 5; ++c) grid->setColumnStretch(c, 1);
}

// Looks up by object name, such as "Btn_Shop", and gives null for an unknown one, so callers must
// check the result.
QPushButton* BattleScene::function_button(const QString& object_name) const {
  const auto it = function_buttons_.find(object_name);
  return it == function_buttons_.end() ? nullptr : it->second;
}

}  // namespace idle::ui
