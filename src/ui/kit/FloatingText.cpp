#include "ui/kit/FloatingText.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/Scheduler.h"

namespace idle::ui {

namespace {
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
  scale_ = scale;
  for (auto& item : items_) item.layout = QStaticText(item.text);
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
  items_.clear();
  update(dirty_);
}

void FloatingText::add(const QString& text, const QColor& color, int size, QPointF start) {
  if (!enabled_) return;
  QStaticText layout(text);
  layout.setTextFormat(Qt::PlainText);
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
  items_.push_back({text, color, size, start, scheduler_.now(), width, std::move(layout)});
  update(pixel_rect(items_.back()));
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

QRect FloatingText::pixel_rect(const Item& item) const {
  const QPointF p = position(item);
  const double w = item.width + 8.0;  // and the shadow
  const double h = item.size * 1.5;
  QRect r = QRectF(p.x() * scale_ - 4, p.y() * scale_ - 4, w * scale_ + 8, h * scale_ + 8)
                .toAlignedRect();
  return clip_.isEmpty() ? r : r & pixel_clip();
}

QRect FloatingText::pixel_clip() const {
  return QRectF(clip_.x() * scale_, clip_.y() * scale_, clip_.width() * scale_,
                clip_.height() * scale_)
      .toAlignedRect();
}

void FloatingText::on_frame() {
  if (items_.empty() && dirty_.isEmpty()) return;
  const double now = scheduler_.now();
  std::erase_if(items_, [now](const Item& i) { return now - i.born >= LIFETIME; });
  // Only the texts' own rectangles: what lies under them repaints, nothing more.
  QRegion next;
  for (const auto& item : items_) next += pixel_rect(item);
  update(dirty_ | next);
  dirty_ = next;
}

void FloatingText::paintEvent(QPaintEvent*) {
  if (items_.empty()) return;
  QPainter p(this);
  // Never over the message bar above the fight or the attributes below it.
  if (!clip_.isEmpty()) p.setClipRect(pixel_clip());
  int font_size = -1;
  for (const auto& item : items_) {
    const double alpha = opacity(item);
    if (alpha <= 0.0) continue;
    if (item.size != font_size) {
      font_size = item.size;
      QFont f = font();
      f.setPixelSize(std::max(1, static_cast<int>(std::lround(item.size * scale_))));
      f.setBold(true);
      p.setFont(f);
    }
    const QPointF at = position(item) * scale_;
    const double shadow = std::max(1.0, 3.0 * scale_);
    p.setOpacity(alpha);
    p.setPen(QColor(0, 0, 0, 200));
    p.drawStaticText(at + QPointF(shadow, shadow), item.layout);
    p.setPen(item.color);
    p.drawStaticText(at, item.layout);
  }
}

}  // namespace idle::ui
