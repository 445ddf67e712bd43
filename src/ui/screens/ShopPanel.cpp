/*
 * Builds a dimmed overlay holding one card per entry of Shop::SHOP_ITEMS and turns a click on a
 * card's buy button into a purchase by the core shop. The index of a good ties everything
 * together: it sets the grid cell, is captured by the buy button and selects the entry in cards_,
 * so cards must be built in list order. A result flows back into the status line, and a successful
 * one also rereads the diamond count. Sizes go through the Scaler, whose callbacks compute pixels
 * from logical units.
 */
#include "ui/screens/ShopPanel.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/Game.h"
#include "core/items/EquipmentData.h"
#include "core/items/Shop.h"
#include "ui/kit/FighterPanels.h"
#include "ui/kit/ImageManager.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PhraseText.h"

namespace idle::ui {

namespace {
// Side of the square picture area in logical units; the pixel size is this times the scale, so a
// scale of 0.5 gives 65.
constexpr int PICTURE = 130;
}  // namespace

QuantityField::QuantityField(QWidget* parent) : QLineEdit(QStringLiteral("1"), parent) {
  // Every edit keeps digits only and at most four of them; setText puts the cursor at the end.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    // setText emits textChanged again and re-enters this handler. The comparison below ends that
    // recursion as soon as cleaning leaves the text unchanged; without it the field would keep
    // setting itself.
    const QString clean = qs(Shop::clean_quantity_text(t.toStdString()));
    if (clean != t) setText(clean);
  });
}

void QuantityField::focusOutEvent(QFocusEvent* e) {
  // The text is corrected before the base class handles the focus loss, so whatever reacts to the
  // end of editing already sees the corrected quantity.
  const QString after = qs(Shop::quantity_text_on_blur(text().toStdString()));
  if (after != text()) setText(after);
  QLineEdit::focusOutEvent(e);
}

ShopPanel::ShopPanel(Game& game, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game), scaler_(scaler) {
  setObjectName(QStringLiteral("ShopPanel"));

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("ShopBox"));
  panel->setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addWidget(panel, 0, Qt::AlignHCenter);
  outer->addStretch(1);

  auto* v = new QVBoxLayout(panel);
  auto* title =
      make_label(scaler, panel, QStringLiteral("🏪 商城"), SCREEN_TITLE_PX, palette::GOLD, true);
  title->setAlignment(Qt::AlignHCenter);
  v->addWidget(title);
  diamonds_ = make_label(scaler, panel, QString(), 42, {0.4, 0.85, 1.0}, true);
  diamonds_->setObjectName(QStringLiteral("ShopDiamonds"));
  diamonds_->setAlignment(Qt::AlignHCenter);
  v->addWidget(diamonds_);

  auto* grid = new QGridLayout;
  // Two cards per row: index 3 lands in row 3 / 2 = 1, column 3 % 2 = 1. Building in index order
  // also keeps cards_[i] matched to SHOP_ITEMS[i].
  for (std::size_t i = 0; i < Shop::SHOP_ITEMS.size(); ++i)
    grid->addWidget(build_card(i, panel), int(i / 2), int(i % 2));
  v->addLayout(grid);

  status_ = make_phrase_label(scaler, panel, QString(), 36);
  status_->setObjectName(QStringLiteral("ShopStatus"));
  status_->setAlignment(Qt::AlignHCenter);
  v->addWidget(status_);

  close_ = new QPushButton(QStringLiteral("关闭商城"), panel);
  close_->setObjectName(QStringLiteral("Btn_CloseShop"));
  close_->setFocusPolicy(Qt::NoFocus);
  scaler.font(close_, 40, true);
  v->addWidget(close_, 0, Qt::AlignHCenter);
  connect(close_, &QPushButton::clicked, this, [this] { _on_close_pressed(); });

  // Pixel values are cut to whole numbers, so the borders are held at one pixel or more: at a
  // scale of 0.2 the panel border would be int(0.8) = 0 and vanish. A place marker used several
  // times in the sheet, such as %3 or %5, is filled by one arg call, so the order of the calls
  // must follow the numbers.
  scaler.on_scale([panel, v, grid, this](double s) {
    panel->setStyleSheet(
        QStringLiteral("#ShopBox { background: rgb(30, 33, 50); border: %1px solid rgb(255,214,0); "
                       "border-radius: %2px; } #ShopCard { background: rgb(42, 46, 68); border: "
                       "%3px solid rgb(90, 96, 130); border-radius: %4px; } QLineEdit { color: "
                       "white; background: rgb(20, 22, 34); border: %3px solid rgb(120,126,160); "
                       "border-radius: %5px; } QPushButton { color: white; background: "
                       "rgb(40,130,80); border-radius: %5px; min-height: %6px; padding: 0 %7px; } "
                       "QPushButton:pressed { background: rgb(30,90,60); }")
            .arg(std::max(1, int(4 * s)))
            .arg(int(24 * s))
            .arg(std::max(1, int(2 * s)))
            .arg(int(16 * s))
            .arg(int(10 * s))
            .arg(int(84 * s))
            .arg(int(24 * s)));
    // A widget's own sheet takes precedence over its ancestors', so this replaces the green
    // background only. Text colour, corner radius, height and padding still come from the panel's
    // QPushButton rule.
    close_->setStyleSheet(QStringLiteral("QPushButton { background: rgb(150,60,50); }"));
    panel->setFixedWidth(int(980 * s));
    v->setContentsMargins(int(36 * s), int(36 * s), int(36 * s), int(36 * s));
    v->setSpacing(int(22 * s));
    grid->setSpacing(int(24 * s));
    close_->setMinimumWidth(int(400 * s));
  });
  // Filled when built and after each purchase; showing the shop again leaves it as it is.
  refresh_diamonds();
}

QWidget* ShopPanel::build_card(std::size_t i, QWidget* parent) {
  const ShopGood& good = Shop::SHOP_ITEMS[i];
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("ShopCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  auto* v = new QVBoxLayout(card);

  auto* picture = new QLabel(card);
  picture->setObjectName(QStringLiteral("ShopPicture"));
  picture->setAlignment(Qt::AlignCenter);
  scaler_.fixed(picture, PICTURE, PICTURE);
  const std::string path = ImageManager::get_item_image(good.name);
  // One branch yields a temporary, and binding it to a const reference keeps it alive until the
  // function returns.
  const QPixmap& pixmap = path.empty() ? QPixmap() : cached_picture(asset_path(path));
  // A good with no picture path, or whose file can't be loaded, shows its text icon instead, so
  // the card keeps its layout either way.
  if (pixmap.isNull()) {
    picture->setText(qs(std::string(good.icon)));
    scaler_.font(picture, 80);
  } else {
    // The callback holds its own QPixmap, which shares the image data, because the local reference
    // ends with this function. Each rescale starts from the full-size picture, so repeated
    // resizing doesn't add blur.
    scaler_.on_scale([picture, pixmap](double s) {
      picture->setPixmap(pixmap.scaled(int(PICTURE * s), int(PICTURE * s), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
    });
  }
  v->addWidget(picture, 0, Qt::AlignHCenter);

  auto* name = make_label(scaler_, card, qs(std::string(good.name)), 42,
                          EquipmentData::get_quality_color(good.quality), true);
  name->setAlignment(Qt::AlignHCenter);
  v->addWidget(name);
  auto* desc = make_label(scaler_, card, qs(std::string(good.desc)), 30, palette::SHOP_TEXT);
  desc->setAlignment(Qt::AlignHCenter);
  v->addWidget(desc);
  auto* price = make_label(scaler_, card, qs(Shop::price_text(good)), 34, palette::GOLD, true);
  price->setAlignment(Qt::AlignHCenter);
  v->addWidget(price);

  auto* row = new QHBoxLayout;
  auto* field = new QuantityField(card);
  // The key is a string_view and need not end in a zero byte, so its length is passed along with
  // the pointer.
  field->setObjectName(
      QStringLiteral("Qty_%1").arg(QString::fromLatin1(good.key.data(), int(good.key.size()))));
  field->setAlignment(Qt::AlignCenter);
  scaler_.font(field, 36);
  scaler_.fixed(field, 160, 84);
  auto* buy = new QPushButton(QStringLiteral("购买"), card);
  buy->setObjectName(
      QStringLiteral("Buy_%1").arg(QString::fromLatin1(good.key.data(), int(good.key.size()))));
  // Without focus on click, pressing the button doesn't take focus from the quantity field. Its
  // focus-out correction therefore may not have run yet, which is why the buy handler deals with
  // an empty field or zeros itself.
  buy->setFocusPolicy(Qt::NoFocus);
  scaler_.font(buy, 36, true);
  row->addWidget(field);
  row->addWidget(buy, 1);
  v->addLayout(row);
  // The index is captured rather than a reference to the Card, since adding later cards can move
  // the vector's elements.
  connect(buy, &QPushButton::clicked, this, [this, i] { _on_buy_pressed(i); });

  scaler_.on_scale([v, row](double s) {
    v->setContentsMargins(int(24 * s), int(20 * s), int(24 * s), int(24 * s));
    v->setSpacing(int(10 * s));
    row->setSpacing(int(16 * s));
  });
  cards_.push_back({good.key, field, buy, picture});
  return card;
}

void ShopPanel::refresh_diamonds() {
  set_text(diamonds_, QStringLiteral("💎 %1").arg(qs(game_.num(game_.player.get_diamond()))));
}

void ShopPanel::_on_buy_pressed(std::size_t i) {
  Card& card = cards_[i];
  // Read before the field is rewritten: for "00" the field changes to "1" while parse_quantity
  // still gets "00". An empty string has no character other than '0' either, so one test covers
  // both cases.
  const std::string text = card.field->text().toStdString();
  // An empty field or only zeros buys one, and the field says so.
  if (text.find_first_not_of('0') == std::string::npos) card.field->setText(QStringLiteral("1"));
  const PurchaseResult r = game_.shop.purchase(card.key, Shop::parse_quantity(text));
  // An empty status means there is nothing to report: the previous message and the diamond count
  // stay on screen.
  if (r.status.empty()) return;
  set_text(status_, qs(r.status));
  set_label_color(status_, r.status_color);
  if (r.ok) refresh_diamonds();
}

void ShopPanel::_on_close_pressed() {
  // The hook may be unset, and calling an empty std::function throws.
  if (on_close) on_close();
}

void ShopPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The alpha is 0.75 × 255 + 0.5 = 191.75, cut to 191, so about a quarter of the screen below
  // shows through.
  p.fillRect(rect(), QColor(0, 0, 0, int(0.75 * 255 + 0.5)));
}

// The dimmed area takes every click and does nothing with it.
void ShopPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }

}  // namespace idle::ui
