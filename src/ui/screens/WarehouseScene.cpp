/*
 * Draws the warehouse as a fixed grid of slots and opens a detail popup for the item in a pressed
 * slot. The warehouse's signals lead to _refresh, which turns each record into display data and
 * hands it to the slot view of the same index; the view repaints only if something changed. A
 * press travels the other way: the view reports its index, the scene checks that an item is there,
 * and the popup reports back when it closes.
 */
#include "ui/screens/WarehouseScene.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/Game.h"
#include "core/items/ItemActions.h"
#include "core/items/Warehouse.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/ImageManager.h"
#include "ui/kit/Palette.h"
#include "ui/popups/ItemDetailPopup.h"

namespace idle::ui {

namespace {
constexpr int SLOT_SIZE = 150;  // logical units; 6 × 150 plus gaps fits the 1080 width
// Six slots and five gaps take 900 + 70 = 970 units; with side margins of 40 each that is 1050,
// within the 1080 width.
constexpr int SLOT_GAP = 14;
}  // namespace

// ---- one slot ----

WarehouseSlotView::WarehouseSlotView(int index, Scaler& scaler, QWidget* parent)
    : QWidget(parent), index_(index), scaler_(scaler) {
  setObjectName(QStringLiteral("Slot_%1").arg(index));
  scaler.fixed(this, SLOT_SIZE, SLOT_SIZE);
}

// A null slot means an empty cell. Equal content returns early, so a refresh of the whole
// warehouse repaints only the cells that differ.
void WarehouseSlotView::show_entry(const WarehouseSlot* slot, const std::string& picture) {
  if (!slot) {
    if (empty_) return;
    empty_ = true;
    slot_ = {};
    picture_path_.clear();
    picture_ = {};
    scaled_ = {};
    update();
    return;
  }
  if (!empty_ && *slot == slot_ && picture == picture_path_) return;
  // The empty test matters for an item without a picture: its path equals the cleared one, yet the
  // cell is changing. Dropping scaled_ makes the next paint scale the new picture instead of
  // reusing the old one.
  if (empty_ || picture != picture_path_) {
    picture_path_ = picture;
    picture_ = picture.empty() ? QPixmap() : cached_picture(asset_path(picture));
    scaled_ = {};
  }
  empty_ = false;
  // A copy is kept because the caller's object may be gone by the time Qt paints.
  slot_ = *slot;
  update();
}

void WarehouseSlotView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = scaler_.scale();
  // The half-pixel inset puts the centre of the border line on pixel centres instead of on the
  // widget's edge.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.fillRect(rect(), QColor(28, 30, 44));
  if (empty_) {
    p.setPen(QPen(QColor(70, 74, 92), std::max(1.0, 2 * s)));
    p.drawRect(r);
    return;
  }
  // Painted from back to front: quality tint, picture, top bar, border, then texts. A different
  // order would let the picture cover the marks.
  p.fillRect(rect(), to_qcolor(slot_.quality_color, 0.25));
  if (!picture_.isNull()) {
    // At a scale of 0.5 the slot is 75 pixels and the inset 9 on each side, leaving an area of 57.
    const int inset = int(18 * s);
    const QRect area = rect().adjusted(inset, inset, -inset, -inset);
    // Smooth scaling is costly: keep the result until the picture or the size changes.
    if (scaled_.isNull() || scaled_for_ != area.size()) {
      scaled_ = picture_.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
      scaled_for_ = area.size();
    }
    // Keeping the aspect ratio can leave room on one axis, so the picture is centred: 40 pixels
    // wide in an area of 57 starts (57 - 40) / 2 = 8 pixels in.
    p.drawPixmap(area.x() + (area.width() - scaled_.width()) / 2,
                 area.y() + (area.height() - scaled_.height()) / 2, scaled_);
  }
  p.fillRect(QRectF(0, 0, width(), std::max(2.0, 8 * s)), to_qcolor(slot_.top_bar));
  p.setPen(QPen(to_qcolor(slot_.quality_color), std::max(1.0, 3 * s)));
  p.drawRect(r);

  const int pad = int(8 * s);
  const QRect inner = rect().adjusted(pad, int(10 * s), -pad, -pad / 2);
  // A font of `px` logical pixels, smaller when that is what it takes to fit `room`.
  auto fitted = [&](const QString& t, int px, bool bold, int room) {
    QFont f = font();
    f.setBold(bold);
    // Never below 1, since Qt needs a pixel size above zero; the loop stops at 1 too, even if the
    // text is still too wide.
    int size = std::max(1, int(px * s));
    f.setPixelSize(size);
    while (size > 1 && QFontMetrics(f).horizontalAdvance(t) > room) f.setPixelSize(--size);
    return f;
  };
  auto text = [&](const std::string& t, const Color& c, int px, Qt::Alignment a, bool bold,
                  const QRect& box) {
    if (t.empty()) return;
    const QString q = qs(t);
    p.setFont(fitted(q, px, bold, box.width()));
    // A dark outline keeps the text readable over any picture.
    p.setPen(QColor(0, 0, 0, 200));
    // The dark copy goes first, one pixel right and down, so that the coloured text lies on top of
    // it.
    p.drawText(box.translated(1, 1), int(a), q);
    p.setPen(to_qcolor(c));
    p.drawText(box, int(a), q);
  };
  text(slot_.prefix, palette::GOLD, 34, Qt::AlignLeft | Qt::AlignTop, true, inner);
  text(slot_.enhance_text, palette::GOLD, 28, Qt::AlignRight | Qt::AlignTop, true, inner);
  text(slot_.level_text, {1, 1, 1}, 24, Qt::AlignLeft | Qt::AlignBottom, false, inner);
  text(slot_.count_text, {1, 1, 1}, 26, Qt::AlignLeft | Qt::AlignBottom, true, inner);
  if (slot_.worn) {
    // "已装备" shares the bottom line with the level while both fit; otherwise it sits
    // on the line above, so that neither covers the other.
    const QString worn = QStringLiteral("已装备");
    // Measured with the same size, weight and room as the level text drawn above. If those values
    // change in one place only, the overlap test no longer matches what is painted.
    const QFont level_font = fitted(qs(slot_.level_text), 24, false, inner.width());
    const QFont worn_font = fitted(worn, 22, true, inner.width());
    const int gap = std::max(2, int(6 * s));
    // At full scale the inner width is 150 - 16 = 134 and the gap is 6. A level text of 60 and a
    // mark of 66 need 132 and share the line; a level text of 70 needs 142, so the mark moves up.
    const bool shared = QFontMetrics(level_font).horizontalAdvance(qs(slot_.level_text)) + gap +
                            QFontMetrics(worn_font).horizontalAdvance(worn) <=
                        inner.width();
    // Raising the bottom edge by one line height of the level font places the bottom-aligned mark
    // just above the level.
    const QRect box = shared ? inner : inner.adjusted(0, 0, 0, -QFontMetrics(level_font).height());
    text("已装备", palette::BETTER_GREEN, 22, Qt::AlignRight | Qt::AlignBottom, true, box);
  }
}

void WarehouseSlotView::mousePressEvent(QMouseEvent* e) {
  // Other buttons, empty cells and a view without a handler fall through to QWidget, which ignores
  // the press so that the parent can receive it.
  if (e->button() == Qt::LeftButton && !empty_ && on_pressed) {
    on_pressed(index_);
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

// ---- the screen ----

WarehouseScene::WarehouseScene(Game& game, Scaler& scaler, QWidget* popup_host, QWidget* parent)
    : QWidget(parent), game_(game), scaler_(scaler) {
  setObjectName(QStringLiteral("WarehouseScene"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#WarehouseScene { background: rgb(22, 26, 40); }"));

  auto* v = new QVBoxLayout(this);
  title_ = make_label(scaler, this, QString(), SCREEN_TITLE_PX, palette::GOLD, true);
  title_->setObjectName(QStringLiteral("WarehouseTitle"));
  title_->setAlignment(Qt::AlignCenter);
  v->addWidget(title_);

  auto* grid = new QGridLayout;
  // The view index is also the warehouse index. With six columns, index 13 sits in row 2, column
  // 1.
  for (int i = 0; i < COLUMNS * ROWS; ++i) {
    auto* slot = new WarehouseSlotView(i, scaler, this);
    slot->on_pressed = [this](int index) { _on_slot_pressed(index); };
    grid->addWidget(slot, i / COLUMNS, i % COLUMNS);
    slots_.push_back(slot);
  }
  v->addLayout(grid);
  v->addStretch(1);

  decompose_ = new QPushButton(QStringLiteral("一键分解"), this);
  decompose_->setObjectName(QStringLiteral("Btn_DecomposeAll"));
  decompose_->setFocusPolicy(Qt::NoFocus);
  scaler.font(decompose_, 40, true);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(decompose_);
  row->addStretch(1);
  v->addLayout(row);
  connect(decompose_, &QPushButton::clicked, this, [this] { _on_decompose_all_pressed(); });

  scaler.on_scale([this, v, grid](double s) {
    v->setContentsMargins(int(40 * s), int(30 * s), int(40 * s), int(40 * s));
    v->setSpacing(int(24 * s));
    grid->setSpacing(int(SLOT_GAP * s));
    decompose_->setMinimumSize(int(420 * s), int(110 * s));
    decompose_->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: rgb(170, 70, 40); border: %1px "
                       "solid rgb(255,214,0); border-radius: %2px; } QPushButton:pressed { "
                       "background: rgb(110, 50, 30); }")
            .arg(std::max(1, int(3 * s)))
            .arg(int(18 * s)));
  });

  popup_ = std::make_unique<ItemDetailPopup>(game_, popup_host);
  // The popup is given its warehouse here, before any slot press can show it.
  popup_->setup(game_.get_warehouse());

  Warehouse& wh = game_.get_warehouse();
  connections_.emplace_back(wh.refreshed.connect([this] { _refresh(); }));
  connections_.emplace_back(wh.warehouse_refresh_needed.connect([this] { _refresh(); }));
  _refresh();
}

WarehouseScene::~WarehouseScene() = default;

void WarehouseScene::_refresh() {
  const Warehouse& wh = game_.get_warehouse();
  set_text(title_, qs(warehouse_title(wh.get_item_count(), Warehouse::max_slots)));
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // A null record marks a free slot and must still be passed on, or an item that was removed
    // would stay on screen.
    const ItemRecord* e = wh.get_item(static_cast<std::int64_t>(i));
    if (!e) {
      slots_[i]->show_entry(nullptr);
      continue;
    }
    const WarehouseSlot slot = warehouse_slot(*e, game_.display.number_style());
    slots_[i]->show_entry(&slot, ImageManager::get_entry_image(*e));
  }
}

void WarehouseScene::_on_slot_pressed(int index) {
  // The record is looked up at press time, so a press on a slot that has just become empty opens
  // nothing.
  if (!game_.get_warehouse().get_item(index)) return;
  popup_->show_popup(index, [this](bool changed, std::int64_t i) { _on_popup_closed(changed, i); });
}

// Every unworn ordinary piece goes, whatever the automatic-decomposition choice says.
void WarehouseScene::_on_decompose_all_pressed() { game_.item_actions.decompose_all(); }

// The slot index isn't needed: the warehouse is told whether anything changed, and the grid
// redraws when one of the connected signals fires.
void WarehouseScene::_on_popup_closed(bool changed, std::int64_t) {
  game_.get_warehouse()._on_popup_closed(changed);
}

}  // namespace idle::ui
