/*
 * Builds the dimmed panel for one warehouse entry and turns its button presses into calls on the
 * game's rules. show_popup() closes what is open, checks the index and has build() make a new
 * overlay; each handler then asks resolve() where the entry is now before acting. Equipping,
 * decomposing and using end through finish(), which reports to the callback, while enhancing and
 * hatching reopen the popup on the same entry with the callback carried over. Refining puts a
 * second popup on top and leaves this one open. setup() has to come first, as show_popup() shows
 * nothing without a warehouse.
 */
#include "ui/popups/ItemDetailPopup.h"

#include <QHBoxLayout>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "core/Game.h"
#include "core/growth/PetEggs.h"
#include "core/items/ItemActions.h"
#include "core/items/ItemDetailText.h"
#include "core/items/Refining.h"
#include "core/items/Warehouse.h"
#include "ui/kit/PhraseText.h"
#include "ui/popups/RefinePopup.h"

namespace idle::ui {

namespace {

// One span per character, because each carries its own colour. The text is escaped, so a name
// holding < or & is shown as written. Both values go into a single arg() call, so a % in the text
// is not taken for a placeholder.
QString gradient_html(const std::vector<ColoredChar>& chars) {
  QString html;
  for (const ColoredChar& c : chars)
    html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                .arg(css_rgb(c.color), qs(c.ch).toHtmlEscaped());
  return html;
}

// Sizes are logical and truncated after scaling: at s = 0.5 the border is 1 px, the radius 7 and
// the padding 10. The border is held at 1 px or more, since int(3 * 0.25) would be 0 and the frame
// would vanish.
QString button_style(double s, const char* background) {
  return QStringLiteral(
             "QPushButton { color: white; background: %1; border: %2px solid rgb(255,214,0); "
             "border-radius: %3px; padding: 0 %4px; } QPushButton:pressed { background: "
             "rgb(90,70,20); } QPushButton:disabled { color: rgb(150,150,150); border-color: "
             "rgb(90,90,90); background: rgb(55,55,65); }")
      .arg(QString::fromLatin1(background))
      .arg(std::max(1, int(3 * s)))
      .arg(int(14 * s))
      .arg(int(20 * s));
}

}  // namespace

ItemDetailPopup::ItemDetailPopup(Game& game, QWidget* host) : game_(game), host_(host) {}

// Deletes at once rather than later, because the overlay's handlers capture this object and must
// not outlive it. Both members are QPointers, so a popup that Qt has already destroyed reads as
// null here and is not deleted twice.
ItemDetailPopup::~ItemDetailPopup() {
  delete refine_.data();
  delete current_popup_.data();
}

void ItemDetailPopup::show_popup(std::int64_t index, Callback callback) {
  _close_popup();
  // A bad index still closes the old popup. The new callback is then dropped without being run,
  // and callback_func_ keeps the earlier one.
  if (!warehouse_data_ref_ || !warehouse_data_ref_->get_item(index)) return;
  callback_func_ = std::move(callback);
  build(index);
}

// Does not run the callback; finish() does that. Clearing the pointers makes is_open() false at
// once, although the hidden widgets live on until the event loop deletes them.
void ItemDetailPopup::_close_popup() {
  if (refine_) {
    refine_->hide();
    refine_->deleteLater();
    refine_ = nullptr;
  }
  if (current_popup_) {
    current_popup_->hide();
    current_popup_->deleteLater();  // a button of the popup may be running this
    current_popup_ = nullptr;
  }
  // With the index at -1, resolve() reports the entry as gone until build() sets a new one.
  current_index_ = -1;
  current_id_.clear();
  current_name_.clear();
}

// Pieces are checked in their old slot first and then searched for by id: a piece opened at 5 and
// now at 4 fails the slot check and is found by the search. An entry with an empty id is matched
// by name in its old slot and not searched for, so a stack that has moved counts as gone. Callers
// treat any negative result as gone.
std::int64_t ItemDetailPopup::resolve() const {
  if (!warehouse_data_ref_ || current_index_ < 0) return -1;
  const Warehouse& wh = *warehouse_data_ref_;
  const ItemRecord* at = wh.get_item(current_index_);
  if (!current_id_.empty()) {
    if (at && at->id() == current_id_) return current_index_;
    return wh.find_by_id(current_id_);
  }
  if (at && at->name() == current_name_) return current_index_;
  return -1;
}

// The callback runs last, so it may open a new popup without that one being closed again. It runs
// from a copy because such a show_popup() call replaces callback_func_ while the callback is still
// executing.
void ItemDetailPopup::finish(bool changed) {
  Callback cb = callback_func_;
  _close_popup();
  if (cb) cb(changed, -1);
}

// Needs a warehouse and a valid index, both checked by show_popup(), as the entry is dereferenced
// unchecked. The reference serves only while building; the handlers look the entry up afresh,
// since it may move.
void ItemDetailPopup::build(std::int64_t index) {
  const ItemRecord& item = *warehouse_data_ref_->get_item(index);
  current_index_ = index;
  // Left empty for anything but equipment, which is what sends resolve() down its name branch.
  current_id_ = item.is_equipment() ? item.id() : std::string();
  current_name_ = item.name();

  auto* overlay = new DimmingOverlay(0.6, host_);
  overlay->setObjectName(QStringLiteral("ItemDetailPopup"));
  current_popup_ = overlay;
  Scaler& sc = overlay->scaler();
  overlay->on_outside_press = [this] { finish(false); };

  auto* panel = new QWidget(overlay);
  panel->setObjectName(QStringLiteral("DetailPanel"));
  panel->setAttribute(Qt::WA_StyledBackground);
  overlay->set_panel(panel);
  auto* outer = new QVBoxLayout(overlay);
  // Equal stretches above and below keep the panel in the vertical middle as its height follows
  // its contents.
  outer->addStretch(1);
  outer->addWidget(panel, 0, Qt::AlignHCenter);
  outer->addStretch(1);

  const ItemHeader head = detail_text::header(item);
  auto* v = new QVBoxLayout(panel);
  auto* header_row = new QHBoxLayout;
  // The base colour is that of the first character; the check keeps head.name[0] from being read
  // when the name is empty.
  auto* name =
      make_label(sc, panel, QString(), 50, head.name.empty() ? Color{} : head.name[0].color, true);
  name->setObjectName(QStringLiteral("DetailName"));
  name->setTextFormat(Qt::RichText);
  name->setText(gradient_html(head.name));
  auto* quality = make_label(sc, panel, qs(head.quality_text), 40, head.quality_color, true);
  quality->setObjectName(QStringLiteral("DetailQuality"));
  header_row->addWidget(name);
  header_row->addWidget(quality);
  header_row->addStretch(1);
  v->addLayout(header_row);

  // The texts are worked out once, here, and not refreshed, which is why enhancing and hatching
  // build the popup again.
  const std::vector<TextLine> lines =
      item.is_equipment()
          ? detail_text::equipment_lines(
                item, detail_text::comparison_target(*warehouse_data_ref_, item),
                game_.player.level(), game_.player.rebirth_count(), game_.display.number_style())
          : detail_text::other_lines(item, game_.display.number_style());
  for (const TextLine& line : lines) {
    auto* l = make_phrase_label(sc, panel, qs(line.text), 34, line.color);
    l->setObjectName(QStringLiteral("DetailLine"));
    v->addWidget(l);
  }

  const DetailButtons b = detail_text::buttons(item);
  auto* row = new QHBoxLayout;
  std::vector<std::pair<QPushButton*, const char*>> made;
  // Creates a button, hooks it to a handler and returns it so the caller can still adjust it, as
  // with the disabled enhance button. The colour has to be a string literal: its bare pointer is
  // kept in `made` and read again at later scale changes.
  auto add = [&](const QString& caption, const char* object_name, const char* colour,
                 void (ItemDetailPopup::*handler)()) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QString::fromLatin1(object_name));
    // A button that takes no focus does not catch key presses itself, which leaves Enter to the
    // overlay's key buttons.
    button->setFocusPolicy(Qt::NoFocus);
    sc.font(button, 36, true);
    // This class is no QObject, so the overlay is the connection's context and the connection ends
    // with it.
    QObject::connect(button, &QPushButton::clicked, overlay,
                     [this, handler] { (this->*handler)(); });
    row->addWidget(button);
    made.emplace_back(button, colour);
    return button;
  };
  if (b.is_equipment) {
    add(qs(b.equip_caption), "Btn_Equip", "rgb(40,110,190)", &ItemDetailPopup::_on_equip_pressed);
    add(qs(b.enhance_caption), "Btn_Enhance", "rgb(200,130,30)",
        &ItemDetailPopup::_on_enhance_pressed)
        ->setEnabled(b.enhance_enabled);
    add(QStringLiteral("分解"), "Btn_Decompose", "rgb(170,60,50)",
        &ItemDetailPopup::_on_decompose_pressed);
    if (b.show_refine)
      add(QStringLiteral("洗炼"), "Btn_Refine", "rgb(170,60,150)",
          &ItemDetailPopup::_on_refine_pressed);
  }
  if (b.show_hatch)
    add(QStringLiteral("孵化"), "Btn_Hatch", "rgb(170,70,150)",
        &ItemDetailPopup::_on_hatch_pressed);
  if (b.show_hatch_all)
    add(QStringLiteral("全部孵化"), "Btn_HatchAll", "rgb(120,60,170)",
        &ItemDetailPopup::_on_hatch_all_pressed);
  if (b.show_use)
    add(QStringLiteral("使用"), "Btn_Use", "rgb(40,140,80)", &ItemDetailPopup::_on_use_pressed);
  if (!made.empty()) v->addLayout(row);
  // Enter presses the first button (装备 or 使用); Esc closes like a press outside.
  if (!made.empty()) overlay->set_key_buttons(made.front().first, nullptr);

  const QString frame = css_rgb(head.frame_color);
  // `made` and `frame` are captured by value because they are locals of build() and the function
  // is used again whenever the scale changes. At s = 0.5 the panel is 450 px wide with side
  // margins of 20.
  sc.on_scale([panel, v, row, made, frame](double s) {
    panel->setStyleSheet(QStringLiteral("#DetailPanel { background: rgb(30, 33, 50); border: %1px "
                                        "solid %2; border-radius: %3px; }")
                             .arg(std::max(1, int(4 * s)))
                             .arg(frame)
                             .arg(int(22 * s)));
    panel->setFixedWidth(int(900 * s));
    v->setContentsMargins(int(40 * s), int(34 * s), int(40 * s), int(34 * s));
    v->setSpacing(int(12 * s));
    row->setSpacing(int(20 * s));
    for (const auto& [button, colour] : made) {
      button->setStyleSheet(button_style(s, colour));
      button->setMinimumHeight(int(96 * s));
    }
  });
  // A child widget created after its host is visible stays hidden until show(); raise() puts it
  // above the host's other children.
  overlay->show();
  overlay->raise();
}

// Defined here because reading the QPointer needs the full RefinePopup type, which the header only
// declares.
RefinePopup* ItemDetailPopup::refine_popup() const { return refine_; }

QPushButton* ItemDetailPopup::button(const char* object_name) const {
  if (!current_popup_) return nullptr;
  return current_popup_->findChild<QPushButton*>(QString::fromLatin1(object_name));
}

// The name label holds one HTML span per character, so it is turned back into plain text; other
// labels are returned as stored. Button captions are not included.
QStringList ItemDetailPopup::texts() const {
  QStringList out;
  if (!current_popup_) return out;
  for (QLabel* l : current_popup_->findChildren<QLabel*>()) {
    if (l->objectName() == QStringLiteral("DetailName")) {
      out << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
    } else {
      out << l->text();
    }
  }
  return out;
}

// ---- buttons ----

void ItemDetailPopup::_on_equip_pressed() {
  // The entry may have moved or gone since the popup opened, so its index is looked up at the
  // press. A refused action leaves the popup open.
  const std::int64_t index = resolve();
  if (index < 0) return finish(false);
  if (game_.item_actions.toggle_equip(index).ok) finish(true);
}

void ItemDetailPopup::_on_enhance_pressed() {
  const std::int64_t index = resolve();
  if (index < 0) return finish(false);
  if (!game_.item_actions.enhance(index).ok) return;  // the toast says why; the popup stays
  // Stones taken in front of the piece move it up: open again on the piece itself.
  current_index_ = index;
  // Looks the piece up again after the stones are taken. If it stood at 7 and an emptied stack at
  // 3 was removed, slot 7 no longer holds its id and the search yields 6, where the popup opens
  // again.
  const std::int64_t now = resolve();
  Callback cb = callback_func_;
  _close_popup();
  if (now >= 0) show_popup(now, std::move(cb));
}

void ItemDetailPopup::_on_decompose_pressed() {
  const std::int64_t index = resolve();
  if (index < 0) return finish(false);
  if (game_.item_actions.decompose(index).ok) finish(true);
}

// One successful use closes the popup whatever is left of the stack, unlike hatching, which
// reopens it.
void ItemDetailPopup::_on_use_pressed() {
  const std::int64_t index = resolve();
  if (index < 0) return finish(false);
  if (game_.item_actions.use(index).ok) finish(true);
}

// Both hatch buttons share one path; the rule to run is passed as a function pointer, so the two
// rules must keep the same signature.
void ItemDetailPopup::_on_hatch_pressed() { hatch_and_follow(&PetEggs::hatch); }

void ItemDetailPopup::_on_hatch_all_pressed() { hatch_and_follow(&PetEggs::hatch_all); }

void ItemDetailPopup::hatch_and_follow(ActionResult (*hatch)(const PetEggs::Hatchery&,
                                                             std::int64_t)) {
  const std::int64_t index = resolve();
  if (index < 0) return finish(false);
  if (!hatch(game_.hatchery, index).ok)
    return;  // a full collection: the toast says why, the popup stays
  // The stack only shrinks in place, so what is left of it is still at its index.
  const std::int64_t now = resolve();
  // A stack of 3 at index 4 that shrinks to 2 still matches by name and is shown again. Once it is
  // gone, slot 4 is empty or holds another name, and the popup ends with changed = true.
  if (now < 0) return finish(true);
  Callback cb = callback_func_;
  _close_popup();
  show_popup(now, std::move(cb));
}

void ItemDetailPopup::_on_refine_pressed() {
  const std::int64_t index = resolve();
  if (index < 0) return finish(false);
  if (!game_.refining.open(index).ok) return;
  // Drops an earlier refine popup, so that at most one is tracked.
  if (refine_) {
    refine_->hide();
    refine_->deleteLater();
  }
  // Gets the index just resolved, not current_index_, because RefinePopup reads that slot directly
  // when it builds its first rows.
  refine_ = new RefinePopup(game_, current_id_, index, host_);
}

}  // namespace idle::ui
