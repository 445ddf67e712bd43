/*
 * Lists the affixes of one piece with a lock box each and passes the chosen locks to the refining
 * rule on confirmation. locks_ is the state that lasts; boxes_, marks_ and row_widgets_ run in
 * parallel and are thrown away and refilled by rebuild_rows() after each successful refine. The
 * piece is followed by id: resolve() runs before and after the refine, and index_ must hold its
 * result before rebuild_rows() reads that slot. A refused refine leaves rows and locks as they
 * are.
 */
#include "ui/popups/RefinePopup.h"

#include <QHBoxLayout>

#include "core/Game.h"
#include "core/items/Refining.h"
#include "core/items/Warehouse.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PhraseText.h"

namespace idle::ui {

namespace {
constexpr int ROW_FONT = 36;

// Fonts and the check box's tick square of one affix row.
void style_row(QWidget* row, double s) {
  // Sets the font on each widget in the row by hand, since rows are not registered with the
  // scaler. The floor of 1 is needed because Qt rejects a pixel size of 0.
  for (QWidget* c : row->findChildren<QWidget*>()) {
    QFont f = c->font();
    f.setPixelSize(std::max(1, int(ROW_FONT * s)));
    c->setFont(f);
  }
  // The tick square is 20 px at s = 0.5 but never under 8, so it can still be hit at tiny scales.
  row->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(217,153,255); spacing: %1px; } "
                                    "QCheckBox::indicator { width: %2px; height: %2px; }")
                         .arg(int(16 * s))
                         .arg(std::max(8, int(40 * s))));
}
}  // namespace

RefinePopup::RefinePopup(Game& game, std::string id, std::int64_t index, QWidget* host)
    : DimmingOverlay(0.7, host), game_(game), id_(std::move(id)), index_(index) {
  setObjectName(QStringLiteral("RefinePopup"));
  on_outside_press = [this] { close_popup(); };
  Scaler& sc = scaler();

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("RefinePanel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  set_panel(panel_);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addWidget(panel_, 0, Qt::AlignHCenter);
  outer->addStretch(1);

  auto* v = new QVBoxLayout(panel_);
  auto* title =
      make_label(sc, panel_, qs(std::string(Refining::TITLE)), 50, palette::DIVINE_PINK, true);
  title->setAlignment(Qt::AlignHCenter);
  v->addWidget(title);
  auto* separator = new QWidget(panel_);
  separator->setAttribute(Qt::WA_StyledBackground);
  separator->setStyleSheet(QStringLiteral("background: rgb(255,102,204);"));
  v->addWidget(separator);
  // Rows have a layout of their own, so rebuilt ones land between the separator and the cost line
  // instead of at the panel's end.
  rows_ = new QVBoxLayout;
  v->addLayout(rows_);
  auto* cost =
      make_phrase_label(sc, panel_, qs(std::string(Refining::COST_LINE)), 30, palette::LIGHT_GREY);
  v->addWidget(cost);
  v->addWidget(make_label(sc, panel_, qs(std::string(Refining::WARNING)), 30, palette::ORANGE));

  auto* buttons = new QHBoxLayout;
  confirm_ = new QPushButton(QStringLiteral("确认洗炼"), panel_);
  confirm_->setObjectName(QStringLiteral("Btn_ConfirmRefine"));
  cancel_ = new QPushButton(QStringLiteral("取消"), panel_);
  cancel_->setObjectName(QStringLiteral("Btn_CancelRefine"));
  set_key_buttons(confirm_, cancel_);
  for (QPushButton* b : {confirm_, cancel_}) {
    b->setFocusPolicy(Qt::NoFocus);
    sc.font(b, 38, true);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  connect(confirm_, &QPushButton::clicked, this, [this] { _on_confirm_pressed(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { close_popup(); });

  sc.on_scale([this, v, separator, buttons](double s) {
    panel_->setStyleSheet(QStringLiteral("#RefinePanel { background: rgb(34, 28, 48); border: %1px "
                                         "solid rgb(255,102,204); border-radius: %2px; }")
                              .arg(std::max(1, int(4 * s)))
                              .arg(int(22 * s)));
    panel_->setFixedWidth(int(900 * s));
    separator->setFixedHeight(std::max(1, int(3 * s)));
    v->setContentsMargins(int(40 * s), int(34 * s), int(40 * s), int(34 * s));
    v->setSpacing(int(18 * s));
    rows_->setSpacing(int(14 * s));
    buttons->setSpacing(int(40 * s));
    const QString style = QStringLiteral(
        "QPushButton { color: white; background: %1; border-radius: %2px; min-height: %3px; }");
    confirm_->setStyleSheet(style.arg("rgb(190,60,150)").arg(int(14 * s)).arg(int(96 * s)));
    cancel_->setStyleSheet(style.arg("rgb(80,90,110)").arg(int(14 * s)).arg(int(96 * s)));
    // The rows are rebuilt after every refine, so they are sized here, not registered.
    for (QWidget* w : row_widgets_) style_row(w, s);
  });

  // Reads the slot directly, without resolve(), so the index passed in must be current. Each affix
  // starts unlocked; with no piece there, the popup opens without rows.
  const ItemRecord* piece = game_.get_warehouse().get_item(index_);
  locks_.assign(piece ? Refining::affix_rows(*piece).size() : 0, false);
  rebuild_rows();
  show();
  raise();
}

// Tries the last known slot before searching by id. An empty id is never searched for, so it gives
// -1 unless the slot itself matches.
std::int64_t RefinePopup::resolve() const {
  const Warehouse& wh = game_.get_warehouse();
  const ItemRecord* at = wh.get_item(index_);
  if (at && at->id() == id_) return index_;
  return id_.empty() ? -1 : wh.find_by_id(id_);
}

void RefinePopup::rebuild_rows() {
  // Deletes at once, and each row takes its box and mark with it, so the lists of bare pointers
  // must be emptied too. This must not be called from a check box's own signal, which would
  // destroy the sender while it is still emitting; the confirm button is outside the rows.
  for (QWidget* w : row_widgets_) delete w;
  row_widgets_.clear();
  boxes_.clear();
  marks_.clear();
  const ItemRecord* piece = game_.get_warehouse().get_item(index_);
  if (!piece) return;
  const std::vector<std::string> captions = Refining::affix_rows(*piece);
  // Flags already set keep their positions: with 3 flags and 4 affixes, a fourth is added
  // unlocked.
  if (locks_.size() < captions.size()) locks_.resize(captions.size(), false);
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* row = new QWidget(panel_);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* box = new QCheckBox(qs(captions[i]), row);
    box->setObjectName(QStringLiteral("Lock_%1").arg(i));
    box->setFocusPolicy(Qt::NoFocus);
    box->setChecked(locks_[i]);
    auto* mark = new TintedGlyph(row);
    h->addWidget(box, 1);
    h->addWidget(mark);
    style_row(row, scaler().scale());
    rows_->addWidget(row);
    row_widgets_.push_back(row);
    boxes_.push_back(box);
    marks_.push_back(mark);
    // Called by hand to draw the mark: the box is not connected yet, and setChecked(false) on a
    // new box emits nothing anyway. It has to follow the push into marks_, or the range check
    // would skip it.
    _on_lock_toggled(static_cast<int>(i), locks_[i]);
    connect(box, &QCheckBox::toggled, this,
            [this, i](bool on) { _on_lock_toggled(static_cast<int>(i), on); });
  }
}

// Stores the flag and redraws the mark together, so what is shown matches what the next refine is
// given. Positions outside either list are ignored.
void RefinePopup::_on_lock_toggled(int i, bool on) {
  const auto n = static_cast<std::size_t>(i);
  if (n >= locks_.size() || n >= marks_.size()) return;
  locks_[n] = on;
  set_text(marks_[n], qs(std::string(on ? Refining::LOCKED_MARK : Refining::UNLOCKED_MARK)));
  marks_[n]->set_color(to_qcolor(on ? palette::GOLD : palette::GREY));
}

void RefinePopup::_on_confirm_pressed() {
  const std::int64_t index = resolve();
  if (index < 0) return close_popup();  // the piece is gone
  index_ = index;
  // locks_ goes in by position, in the order of the affix rows.
  if (!game_.refining.refine(index_, locks_).ok) return;  // the toast says why
  // Taking the stones may have moved the piece.
  const std::int64_t now = resolve();
  if (now < 0) return close_popup();
  // If the piece was at 9 and a used-up stack at 2 was removed, it is now at 8; rebuilding from 9
  // would list another entry's affixes.
  index_ = now;
  rebuild_rows();
}

// Runs inside the click of a child button, so the popup is hidden now and deleted once control is
// back in the event loop.
void RefinePopup::close_popup() {
  hide();
  deleteLater();
}

}  // namespace idle::ui
