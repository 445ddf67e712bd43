#include "ui/kit/FloatingText.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStaticText>

#include <algorithm>
#include <cmath>

#include "platform/Scheduler.h"

namespace idle::ui {

namespace {
// The smallest rectangle holding every pixel of `image` that is not fully transparent
// (a 1x1 rectangle when there is none).
QRect ink_rect(const QImage& image) {
  const int width = image.width(), height = image.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(row[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {0, 0, 1, 1};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

constexpr std::size_t RECENT_SPRITES = 16;

const QColor DAMAGE_COLOR = QColor::fromRgbF(1.0f, 0.2f, 0.2f);
const QColor DODGE_COLOR = QColor::fromRgbF(0.4f, 0.7f, 1.0f);
const QColor HEAL_COLOR = QColor::fromRgbF(0.0f, 1.0f, 0.0f);
}  // namespace

FloatingText::FloatingText(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), scheduler_(scheduler) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void FloatingText::set_scale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  recent_.clear();
  for (auto& item : items_) draw_sprite(item);
  update();
}

void FloatingText::set_clip(const QRectF& logical) {
  clip_ = logical;
  update();
}

void FloatingText::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) clear_all();
}

void FloatingText::show_damage(const QString& text, QPointF pos, bool is_critical) {
  add(text, DAMAGE_COLOR, is_critical ? CRIT_SIZE : NORMAL_SIZE, pos + QPointF(75, -30));
}

void FloatingText::show_dodge(QPointF pos) {
  add(QStringLiteral("闪避"), DODGE_COLOR, NORMAL_SIZE, pos + QPointF(-150, -30));
}

void FloatingText::show_heal(const QString& text, QPointF pos) {
  add(text, HEAL_COLOR, NORMAL_SIZE, pos + QPointF(-50, -30));
}

void FloatingText::clear_all() {
  if (items_.empty()) return;
  QRegion shown;
  for (const auto& item : items_) shown += item.shown;
  items_.clear();
  update(shown);
}

void FloatingText::add(const QString& text, const QColor& color, int size, QPointF start) {
  if (!enabled_) return;
  QFont f = font();
  f.setPixelSize(size);
  f.setBold(true);
  const double width = QFontMetricsF(f).horizontalAdvance(text);
  if (!clip_.isEmpty()) {
    // A long critical hit near the foe's panel would lose its last digits at the edge.
    const double shadow = 4.0;
    const double right = clip_.right() - width - shadow;
    start.setX(std::max(clip_.left(), std::min(start.x(), right)));
  }
  items_.push_back({text, color, size, start, scheduler_.now(), width, {}, {}, {}});
  Item& item = items_.back();
  draw_sprite(item);
  item.shown = pixel_rect(item);
  update(item.shown);
}

void FloatingText::draw_sprite(Item& item) {
  const double ratio = devicePixelRatioF();
  const auto same = [&](const Item& r) {
    return r.size == item.size && r.color == item.color && r.text == item.text &&
           r.sprite.devicePixelRatio() == ratio;
  };
  if (const auto it = std::find_if(recent_.begin(), recent_.end(), same); it != recent_.end()) {
    item.sprite = it->sprite;
    item.sprite_offset = it->sprite_offset;
    return;
  }
  QFont f = font();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(item.size * scale_))));
  f.setBold(true);
  const double shadow = std::max(1.0, 3.0 * scale_);
  // Room for the line with its shadow and a margin for glyphs reaching past their box.
  const QFontMetricsF fm(f);
  QRectF room = fm.boundingRect(item.text).translated(0, fm.ascent());
  room |= QRectF(0, 0, fm.horizontalAdvance(item.text), fm.height());
  room |= room.translated(shadow, shadow);
  const int spare = static_cast<int>(std::ceil(fm.height() * ratio / 4));
  const QRect device =
      QRectF(room.x() * ratio, room.y() * ratio, room.width() * ratio, room.height() * ratio)
          .toAlignedRect()
          .adjusted(-spare, -spare, spare, spare);
  QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(f);
    QStaticText layout(item.text);
    layout.setTextFormat(Qt::PlainText);
    const QPointF at = -QPointF(device.topLeft()) / ratio;
    p.setPen(QColor(0, 0, 0, 200));
    p.drawStaticText(at + QPointF(shadow, shadow), layout);
    p.setPen(item.color);
    p.drawStaticText(at, layout);
  }
  // Only the ink is kept: every frame repaints what lies under the picture, and a line's
  // box is half as tall again as its digits.
  const QRect ink = ink_rect(image);
  item.sprite = image.copy(ink);
  item.sprite.setDevicePixelRatio(ratio);
  item.sprite_offset = QPointF(device.topLeft() + ink.topLeft()) / ratio;
  if (recent_.size() >= RECENT_SPRITES) recent_.erase(recent_.begin());
  recent_.push_back(item);
}

QPointF FloatingText::position(const Item& item) const {
  const double t = std::clamp((scheduler_.now() - item.born) / LIFETIME, 0.0, 1.0);
  // From 30 above the panel's top edge to RISE above it, at an even speed.
  const double rise = (RISE - 30.0) * t;
  return {item.start.x(), item.start.y() - rise};
}

double FloatingText::opacity(const Item& item) const {
  if (clip_.isEmpty()) return 1.0;
  return std::clamp((position(item).y() - clip_.top()) / EDGE_FADE, 0.0, 1.0);
}

QRectF FloatingText::sprite_rect(const Item& item) const {
  const double ratio = item.sprite.devicePixelRatio();
  const QPointF at = position(item) * scale_ * ratio;
  const QPointF snapped(std::round(at.x()) / ratio, std::round(at.y()) / ratio);
  return {snapped + item.sprite_offset, item.sprite.deviceIndependentSize()};
}

QRect FloatingText::pixel_rect(const Item& item) const {
  const QRect r = sprite_rect(item).toAlignedRect();
  return clip_.isEmpty() ? r : r & pixel_clip();
}

QRect FloatingText::pixel_clip() const {
  return QRectF(clip_.x() * scale_, clip_.y() * scale_, clip_.width() * scale_,
                clip_.height() * scale_)
      .toAlignedRect();
}

void FloatingText::on_frame() {
  if (items_.empty()) return;
  const double now = scheduler_.now();
  // Only the texts' own rectangles: what lies under them repaints, nothing more. A text
  // only rises, so where it was and where it is now make one rectangle.
  QRegion changed;
  std::erase_if(items_, [&](const Item& i) {
    if (now - i.born < LIFETIME) return false;
    changed += i.shown;
    return true;
  });
  for (auto& item : items_) {
    const QRect now_at = pixel_rect(item);
    if (now_at == item.shown) continue;
    if (now_at.isEmpty() || item.shown.isEmpty())
      changed += now_at.isEmpty() ? item.shown : now_at;
    else
      changed += now_at.united(item.shown);
    item.shown = now_at;
  }
  if (!changed.isEmpty()) update(changed);
}

void FloatingText::paintEvent(QPaintEvent*) {
  if (items_.empty()) return;
  // Moved to a screen of another pixel ratio: every picture is drawn again for it.
  if (devicePixelRatioF() != sprite_ratio_) {
    sprite_ratio_ = devicePixelRatioF();
    for (auto& item : items_)
      if (item.sprite.devicePixelRatio() != sprite_ratio_) draw_sprite(item);
  }
  QPainter p(this);
  for (const auto& item : items_) {
    const double alpha = opacity(item);
    if (alpha <= 0.0) continue;
    // One rectangle for each text (never over the message bar above the fight or the
    // attributes below it): within a plain rectangle Qt blends the picture in one pass,
    // where the region of several texts would send it through its general path.
    const QRect r = pixel_rect(item);
    if (r.isEmpty()) continue;
    p.setClipRect(r);
    p.setOpacity(alpha);
    p.drawImage(sprite_rect(item).topLeft(), item.sprite);
  }
}

}  // namespace idle::ui
