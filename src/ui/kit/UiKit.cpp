/*
 * Holds the scaling and fitting machinery for widgets. Scaler stores each logical size as a rule,
 * applies it at once and replays every rule when the scale changes. Its font rules hand a FitLabel
 * the full size through set_full_font, and the label then shrinks its own font until the text fits
 * its width. The rules keep bare widget pointers, so a registered widget has to live as long as
 * apply() may still run.
 */
#include "ui/kit/UiKit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace idle::ui {

// Sums the overlap area with each rectangle to avoid, so a spot under two of them counts twice.
// Covers of 500, 200 and 200 pick the second place, since a tie keeps the earlier one. An empty
// rectangle to avoid adds nothing, and with no places the result is a null rectangle.
QRect least_covering(std::span<const QRect> places, std::span<const QRect> avoid) {
  QRect best;
  std::int64_t best_cover = -1;
  for (const QRect& r : places) {
    std::int64_t cover = 0;
    for (const QRect& a : avoid) {
      const QRect i = r & a;
      if (!i.isEmpty()) cover += std::int64_t(i.width()) * i.height();
    }
    if (best_cover < 0 || cover < best_cover) {
      best = r;
      best_cover = cover;
    }
    if (cover == 0) break;
  }
  return best;
}

// Rounds each channel to the nearest integer: 0.84 gives 214.2, written as 214. Channels are
// expected in 0..1 and are not clamped.
QString css_rgb(const Color& c) {
  return QStringLiteral("rgb(%1,%2,%3)")
      .arg(std::lround(c.r * 255))
      .arg(std::lround(c.g * 255))
      .arg(std::lround(c.b * 255));
}

void set_label_color(QLabel* label, const Color& c) {
  const QColor q = to_qcolor(c);
  QPalette pal = label->palette();
  if (pal.color(QPalette::WindowText) == q) return;
  pal.setColor(QPalette::WindowText, q);
  label->setPalette(pal);
}

// Never returns less than 1, because a font's pixel size must be positive: 1 at scale 0.4 rounds
// to 0 and becomes 1.
int Scaler::px(double logical) const {
  return std::max(1, static_cast<int>(std::lround(logical * scale_)));
}

void Scaler::apply_font(const FontRule& r) const {
  if (auto* fit = qobject_cast<FitLabel*>(r.widget)) {
    fit->set_full_font(px(r.px), r.bold);
    return;
  }
  QFont f = r.widget->font();
  f.setPixelSize(px(r.px));
  f.setBold(r.bold);
  r.widget->setFont(f);
}

void Scaler::apply_size(const SizeRule& r) const { r.widget->setFixedSize(px(r.w), px(r.h)); }

void Scaler::font(QWidget* w, int logical_px, bool bold) {
  fonts_.push_back({w, logical_px, bold});
  apply_font(fonts_.back());
}

void Scaler::fixed(QWidget* w, int logical_w, int logical_h) {
  sizes_.push_back({w, logical_w, logical_h});
  apply_size(sizes_.back());
}

// Runs fn immediately with the current scale, so everything it captures must be ready before the
// call.
void Scaler::on_scale(std::function<void(double)> fn) {
  fn(scale_);
  others_.push_back(std::move(fn));
}

// Truncates where px() rounds: 101 at scale 0.5 lands on 50 here, but px() gives 51.
void Scaler::place(QWidget* w, int x, int y, int width, int height) {
  on_scale(
      [=](double s) { w->setGeometry(int(x * s), int(y * s), int(width * s), int(height * s)); });
}

// Fonts and fixed sizes go first, so the registered functions run with those already updated.
void Scaler::apply(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  for (const auto& r : fonts_) apply_font(r);
  for (const auto& r : sizes_) apply_size(r);
  for (const auto& fn : others_) fn(scale_);
}

// A font set from outside defines a new full size. The label's own setFont raises the same event,
// and without the refitting_ guard the shrunk size would be taken for the full one.
void FitLabel::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange && !refitting_) {
    full_px_ = font().pixelSize();
    refit();
  }
}

void FitLabel::set_full_font(int px, bool bold) {
  full_px_ = px;
  QFont f = font();
  f.setPixelSize(px);
  f.setBold(bold);
  refitting_ = true;
  setFont(f);
  refitting_ = false;
  refit();
}

void FitLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  refit();
}

void FitLabel::refit() {
  if (full_px_ <= 0) return;
  QFont f = font();
  f.setPixelSize(full_px_);
  const int room = contentsRect().width() - 2 * std::max(0, margin());
  int px = full_px_;
  // A label that wraps or holds rich text keeps its full size, even when it was made one
  // line (and shrunk to fit) before it was told to wrap.
  const bool fits_by_shrinking = !wordWrap() && textFormat() != Qt::RichText;
  if (room > 0 && fits_by_shrinking) {
    const int wide = QFontMetrics(f).horizontalAdvance(text());
    // Text width grows roughly with font size, so this lands close: full size 40, room 200 and
    // width 250 give 32. The loop below then steps down while the text is still too wide.
    if (wide > room) px = std::max(1, full_px_ * room / wide);
    f.setPixelSize(px);
    while (px > 1 && QFontMetrics(f).horizontalAdvance(text()) > room) f.setPixelSize(--px);
  }
  if (font().pixelSize() == px) return;
  refitting_ = true;
  setFont(f);
  refitting_ = false;
}

// Scales the width back up to the full font: a hint of 200 at size 32 with full size 40 becomes
// 250. Otherwise a shrunk label would ask only for its shrunk width, and the layout would have no
// reason to give it more.
QSize FitLabel::sizeHint() const {
  QSize hint = QLabel::sizeHint();
  const int px = font().pixelSize();
  if (px > 0 && full_px_ > px) hint.setWidth(hint.width() * full_px_ / px);
  return hint;
}

QSize FitLabel::minimumSizeHint() const {
  // Shrinking is how it fits: the layout may give it less than its text's full width.
  QSize hint = QLabel::minimumSizeHint();
  if (!wordWrap() && textFormat() != Qt::RichText) hint.setWidth(std::min(hint.width(), 1));
  return hint;
}

QLabel* make_label(Scaler& scaler, QWidget* parent, const QString& text, int logical_px,
                   const Color& color, bool bold) {
  auto* label = new FitLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  scaler.font(label, logical_px, bold);
  set_label_color(label, color);
  return label;
}

}  // namespace idle::ui
