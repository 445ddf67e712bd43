#include "ui/kit/ToastView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "ui/kit/UiKit.h"

namespace idle::ui {

ToastView::ToastView(Game& game, QWidget* parent) : QWidget(parent), game_(game) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  shown_conn_ = game_.toasts.toast_shown.connect([this](auto&&...) { _on_toast_shown(); });
  hidden_conn_ = game_.toasts.toast_hidden.connect([this](auto&&...) { _on_toast_hidden(); });
}

void ToastView::set_canvas(const QRect& canvas, double scale) {
  canvas_ = canvas;
  scale_ = scale;
  QFont f = font();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(FONT_SIZE * scale_))));
  f.setBold(true);
  setFont(f);
  place();
}

void ToastView::place() {
  const QFontMetrics fm(font());
  const int pad_x = static_cast<int>(48 * scale_);
  const int pad_y = static_cast<int>(28 * scale_);
  const int max_w = static_cast<int>(960 * scale_);
  const QRect text_box = fm.boundingRect(QRect(0, 0, max_w - 2 * pad_x, 10000),
                                         Qt::AlignCenter | Qt::TextWordWrap, text_);
  const int w = std::min(max_w, text_box.width() + 2 * pad_x);
  const int h = text_box.height() + 2 * pad_y;
  const int cx = canvas_.x() + canvas_.width() / 2;
  const int cy = canvas_.y() + canvas_.height() / 3;
  setGeometry(cx - w / 2, cy - h / 2, w, h);
}

void ToastView::_on_toast_shown() {
  text_ = qs(game_.toasts.text());
  color_ = to_qcolor(game_.toasts.color());
  opacity_ = game_.toasts.opacity();
  place();
  show();
  raise();
  update();
}

void ToastView::_on_toast_hidden() {
  opacity_ = 0.0;
  hide();
}

void ToastView::on_frame() {
  if (!isVisible()) return;
  const double o = game_.toasts.opacity();
  if (o != opacity_) {
    opacity_ = o;
    update();
  }
}

void ToastView::paintEvent(QPaintEvent*) {
  if (opacity_ <= 0.0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  const double radius = 24 * scale_;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 12, 20, 205));
  p.drawRoundedRect(QRectF(rect()), radius, radius);
  p.setPen(color_);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text_);
}

}  // namespace idle::ui
