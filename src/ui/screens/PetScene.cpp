/*
 * Shows the pet collection as a grid of slots under a title, the equipped pet's line and a notice
 * for pets that do not fit. Signals from game_.pets lead to refresh(), which reads the collection
 * again and hands each slot its record or null. A press on a filled slot sends the pet's id to
 * open_detail(), and the popup's buttons come back to handlers here that call the pet service or
 * PetRelease. The detail popup and the release confirmation are created on popup_host_, not on
 * this screen, so popup_ and confirm_ are checked before use and their callbacks are cut in the
 * destructor.
 */
#include "ui/screens/PetScene.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "core/Game.h"
#include "core/growth/PetRelease.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/ImageManager.h"
#include "ui/kit/Palette.h"
#include "ui/popups/PetDetailPopup.h"

namespace idle::ui {

namespace {

// Side of a slot before scaling; the child positions in the PetSlot constructor use the same
// units.
constexpr int SLOT_SIZE = 160;
// Seconds after a pet level-up toast before the next one may show.
constexpr double LEVEL_UP_TOAST_QUIET = 10.0;

void fill(QWidget* w, const Color& c) {
  w->setStyleSheet(QStringLiteral("background: %1;").arg(css_rgb(c)));
}

}  // namespace

// ---- slot ----

PetSlot::PetSlot(Scaler& scaler, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("PetSlot"));
  setAttribute(Qt::WA_StyledBackground);
  scaler.fixed(this, SLOT_SIZE, SLOT_SIZE);
  // The border is kept at one pixel or more: at scale 0.3, int(2 * 0.3) is 0 and is raised to 1.
  scaler.on_scale([this](double s) {
    setStyleSheet(QStringLiteral("#PetSlot { background: rgb(36, 40, 58); border: %1px solid "
                                 "rgb(70, 76, 100); border-radius: %2px; }")
                      .arg(std::max(1, int(2 * s)))
                      .arg(int(10 * s)));
  });
  bar_ = new QWidget(this);
  square_ = new QWidget(this);
  for (QWidget* w : {bar_, square_}) w->setAttribute(Qt::WA_StyledBackground);
  // 6 units stay free on each side: 160 - 12 gives a width of 148, ending at 154.
  scaler.place(bar_, 6, 4, SLOT_SIZE - 12, 8);
  scaler.place(square_, 12, 20, 22, 22);
  picture_ = new QLabel(this);
  picture_->setScaledContents(true);
  // Centred across the slot: 35 + 90 + 35 = 160.
  scaler.place(picture_, 35, 38, 90, 90);
  equipped_ = make_label(scaler, this, QString(), 24, palette::MARK_GREEN, true);
  equipped_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  scaler.place(equipped_, 56, 14, 96, 32);
  level_ = make_label(scaler, this, QString(), 28, {1, 1, 1}, true);
  level_->setAlignment(Qt::AlignCenter);
  scaler.place(level_, 0, 124, SLOT_SIZE, 32);
  show_pet(nullptr);
}

// Null empties the slot, and the cleared id makes presses on it do nothing here. The slot keeps a
// copy of the id and not the record pointer, which refresh() takes straight from the collection.
void PetSlot::show_pet(const PetRecord* pet, NumberStyle style) {
  pet_id_ = pet ? pet->id : std::string();
  for (QWidget* w : {bar_, square_, static_cast<QWidget*>(level_)}) w->setVisible(pet != nullptr);
  if (!pet) {
    picture_->hide();
    equipped_->hide();
    set_text(level_, QString());
    return;
  }
  const Color c = PetSystem::get_pet_color(pet->quality);
  // refresh() comes here for every slot on many signals, so the style sheets are rewritten only
  // when the colour differs from the last one used.
  if (!(c == color_)) {
    color_ = c;
    fill(bar_, c);
    fill(square_, c);
  }
  const QString path = asset_path(ImageManager::get_pet_image(pet->quality));
  // The path is remembered even if the picture fails to load, so the lookup runs again only when
  // the path changes.
  if (path != picture_path_) {
    picture_path_ = path;
    const QPixmap& pix = cached_picture(path);
    if (pix.isNull())
      picture_->clear();
    else
      picture_->setPixmap(pix);
  }
  // A picture that cannot be loaded is left out.
  picture_->setVisible(!picture_->pixmap().isNull());
  set_text(level_, qs("Lv." + format_number(pet->level, style)));
  set_text(equipped_, pet->equipped ? QStringLiteral("已装备") : QString());
  equipped_->setVisible(pet->equipped);
}

// Other buttons and presses on an empty slot go to the base class, which leaves them to the parent
// widget.
void PetSlot::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !pet_id_.empty() && on_pressed) {
    e->accept();
    const std::string id = pet_id_;  // the handler may refresh this slot
    on_pressed(id);
    return;
  }
  QFrame::mousePressEvent(e);
}

// ---- screen ----

PetScene::PetScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent)
    : QWidget(parent), game_(game), scaler_(scaler), popup_host_(popup_host) {
  setObjectName(QStringLiteral("PetScene"));
  // A QWidget subclass needs this attribute to paint the background given in its style sheet.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#PetScene { background: rgb(22, 26, 40); }"));
  auto* v = new QVBoxLayout(this);
  title_ = make_label(scaler, this, QString(), SCREEN_TITLE_PX, {1, 0.84, 0}, true);
  title_->setAlignment(Qt::AlignHCenter);
  equipped_ = make_label(scaler, this, QString(), 40, palette::GREY);
  equipped_->setAlignment(Qt::AlignHCenter);
  overflow_ = make_label(scaler, this, QString(), 34, palette::ORANGE);
  overflow_->setAlignment(Qt::AlignHCenter);
  overflow_->hide();
  v->addWidget(title_);
  v->addWidget(equipped_);
  v->addWidget(overflow_);

  auto* grid = new QGridLayout;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    auto* s = new PetSlot(scaler, this);
    s->on_pressed = [this](const std::string& id) { open_detail(id); };
    slots_[static_cast<std::size_t>(i)] = s;
    grid->addWidget(s, i / COLUMNS, i % COLUMNS);
  }
  v->addLayout(grid);
  v->addStretch(1);
  // The popup sits outside this screen's layout, so a new scale is passed on to it while it is
  // open.
  scaler.on_scale([v, grid, this](double s) {
    v->setContentsMargins(int(30 * s), int(24 * s), int(30 * s), int(10 * s));
    v->setSpacing(int(12 * s));
    grid->setSpacing(int(12 * s));
    if (popup_) popup_->set_scale(s);
  });
  subscribe();
  refresh();
}

// An open popup belongs to the main screen; it must not call back into a screen that is gone.
PetScene::~PetScene() {
  if (popup_) popup_->on_closed = nullptr;
  if (confirm_) confirm_->on_confirm = confirm_->on_cancel = nullptr;
}

void PetScene::subscribe() {
  auto& p = game_.pets;
  connections_.emplace_back(
      p.pet_obtained.connect([this](const std::string&, const PetRecord& pet) {
        refresh();
        game_.toasts.show_success("🐾 获得新宠物！", pet.name.empty() ? "未知" : pet.name);
      }));
  connections_.emplace_back(
      p.pet_leveled_up.connect([this](const std::string& id, std::int64_t level) {
        refresh();
        rebuild_detail_if(id);
        // The signal brings only the id and level, so the name is looked up, with a fallback for a
        // missing pet or an empty name.
        const PetRecord* pet = game_.pets.get_pet(id);
        const std::string name = pet && !pet->name.empty() ? pet->name : "未知";
        // A pet fed by fast kills levels up every few seconds: one toast tells it, and
        // the next waits, so the news does not take over the screen.
        game_.toasts.show_collapsed("🐾 宠物升级！", fmt::format("{} Lv.{}", name, level),
                                    ToastSystem::SUCCESS, LEVEL_UP_TOAST_QUIET);
      }));
  // The grid shows no experience, so only an open popup for this pet is rebuilt.
  connections_.emplace_back(p.pet_exp_changed.connect(
      [this](const std::string& id, std::int64_t, std::int64_t) { rebuild_detail_if(id); }));
  connections_.emplace_back(p.pet_equipped.connect([this](const std::string& id) {
    refresh();
    rebuild_detail_if(id);
  }));
  // This signal carries no id, so an open popup is closed whichever pet it shows.
  connections_.emplace_back(p.pet_unequipped.connect([this] {
    refresh();
    close_detail();
  }));
  connections_.emplace_back(p.pet_released.connect([this](const std::string& id, const PetRecord&) {
    refresh();
    if (popup_ && popup_->pet_id() == id) close_detail();
  }));
}

void PetScene::refresh() {
  const auto& pets = game_.pets.get_all_pets();
  set_text(title_, qs(fmt::format("🐾 宠物 ({}/{})", pets.size(), SLOT_COUNT)));
  if (const PetRecord* pet = game_.pets.get_equipped_pet()) {
    set_text(equipped_, qs(fmt::format("当前装备: {} 【{}】", pet->name, pet->quality)));
    set_label_color(equipped_, PetSystem::get_pet_color(pet->quality));
  } else {
    set_text(equipped_, QStringLiteral("当前装备: 无"));
    set_label_color(equipped_, palette::GREY);
  }
  // Slots follow the collection's order: with 3 pets, slots 0 to 2 are filled and the rest are
  // emptied.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    slots_[i]->show_pet(i < pets.size() ? &pets[i] : nullptr, game_.display.number_style());
  // A save from before the limit may hold more than the grid shows; releasing brings the
  // rest into view.
  const bool over = pets.size() > slots_.size();
  // The sizes are unsigned, so the subtraction is done only when there are more pets than slots;
  // otherwise it would wrap to a huge number.
  if (over)
    set_text(overflow_,
             qs(fmt::format("还有 {} 只宠物未显示，放生后可见", pets.size() - slots_.size())));
  overflow_->setVisible(over);
}

// Nothing tells the screen about a collection replaced by loading a save: it reads the
// service again whenever it is shown.
void PetScene::showEvent(QShowEvent* e) {
  refresh();
  QWidget::showEvent(e);
}

// The lookup comes before close_detail(), so an unknown id leaves an open popup as it is.
void PetScene::open_detail(const std::string& pet_id) {
  const PetRecord* pet = game_.pets.get_pet(pet_id);
  if (!pet) return;
  close_detail();
  shown_pet_id_ = pet_id;
  auto* popup =
      new PetDetailPopup(popup_host_, scaler_.scale(), *pet, game_.display.number_style());
  popup_ = popup;
  // The comparison keeps a late close of a replaced popup from clearing the pointer to its
  // successor.
  popup->on_closed = [this, popup] {
    if (popup_ == popup) popup_ = nullptr;
  };
  // With this as the context object, Qt drops both button connections when the screen is
  // destroyed.
  connect(popup->action_button(), &QPushButton::clicked, this,
          [this] { _on_detail_action_pressed(); });
  connect(popup->release_button(), &QPushButton::clicked, this, [this] { _on_release_pressed(); });
}

// Does nothing harmful without a popup, and popup_ is null on return whether or not on_closed has
// run by then.
void PetScene::close_detail() {
  if (popup_) popup_->close_popup();
  popup_ = nullptr;
}

// Updates the popup in place if it shows this pet, or closes it if the pet is no longer found.
void PetScene::rebuild_detail_if(const std::string& pet_id) {
  if (!popup_ || popup_->pet_id() != pet_id) return;
  if (const PetRecord* pet = game_.pets.get_pet(pet_id))
    popup_->rebuild(*pet);
  else
    close_detail();
}

void PetScene::_on_detail_action_pressed() {
  if (!popup_) return;
  // Copied first, because the equip and unequip signals may rebuild or close the popup during the
  // calls below.
  const std::string id = popup_->pet_id();
  const PetRecord* pet = game_.pets.get_pet(id);
  // One button serves both actions, chosen by the pet's state at the time of the press. On failure
  // the popup stays open.
  if (pet && pet->equipped) {
    if (game_.pets.unequip_pet()) {
      close_detail();
      refresh();
      game_.toasts.show_success("已卸下");
    } else {
      game_.toasts.show_error("卸下失败");
    }
    return;
  }
  if (game_.pets.equip_pet(id)) {
    close_detail();
    refresh();
    game_.toasts.show_success("装备成功");
  } else {
    game_.toasts.show_error("装备失败");
  }
}

void PetScene::_on_release_pressed() {
  // Only one confirmation at a time; both of its callbacks reset confirm_ so that a later press
  // can open another.
  if (!popup_ || confirm_) return;
  const std::string id = popup_->pet_id();
  const ActionResult check = PetRelease::check_release(game_.pets, id);
  if (!check.ok) {
    show_toast(game_.toasts, check);  // the equipped pet: the popup stays
    return;
  }
  const std::vector<std::string> lines = PetRelease::confirm_lines(*game_.pets.get_pet(id));
  QStringList body;
  // The first line is the heading and the rest form the body: four lines give a heading and three
  // body lines.
  for (std::size_t i = 1; i < lines.size(); ++i) body << qs(lines[i]);
  // Above the detail popup, which stays open behind it until the release is confirmed.
  confirm_ = new ConfirmOverlay(qs(lines.front()), body, QStringLiteral("确认放生"),
                                QStringLiteral("取消"), popup_host_);
  // The id is held by value, since the detail popup may be gone by the time of the answer.
  // Refreshing the grid and closing that popup are left to the pet_released handler.
  confirm_->on_confirm = [this, id] {
    confirm_ = nullptr;
    // The rule checks again: the pet may have been equipped meanwhile.
    PetRelease::release(game_.pets, game_.toasts, id);
  };
  confirm_->on_cancel = [this] { confirm_ = nullptr; };
}

}  // namespace idle::ui
