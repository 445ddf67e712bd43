/*
 * Paints a banner from a toast model and picks where it sits. The model's signals drive it:
 * showing copies text, colour and opacity, then places and raises the widget; an update swaps the
 * text and places it again; hiding zeroes the opacity. Between signals, on_frame picks up opacity
 * changes. An application-wide event filter remembers the last button pressed, and that rectangle
 * steers the placement together with the panels of the visible popups. Size and position derive
 * from the canvas and scale, so set_canvas has to run before a toast can sit correctly.
 */
#include "ui/kit/ToastView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/feedback/ToastSystem.h"
#include "ui/kit/PhraseText.h"
#include "ui/kit/UiKit.h"
#include "ui/popups/DimmingOverlay.h"

namespace idle::ui {

ToastView::ToastView(ToastSystem& toasts, QWidget* parent) : QWidget(parent), toasts_(toasts) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  shown_conn_ = toasts_.toast_shown.connect([this](auto&&...) { _on_toast_shown(); });
  updated_conn_ = toasts_.toast_updated.connect([this](auto&&...) { _on_toast_updated(); });
  hidden_conn_ = toasts_.toast_hidden.connect([this](auto&&...) { _on_toast_hidden(); });
  // Which control the player pressed last, so the news it brings does not cover it.
  qApp->installEventFilter(this);
}

ToastView::~ToastView() { qApp->removeEventFilter(this); }

bool ToastView::eventFilter(QObject* watched, QEvent* e) {
  // Buttons only: an unaccepted press travels on to every parent up to the window.
  if (e->type() == QEvent::MouseButtonPress) {
    auto* b = qobject_cast<QAbstractButton*>(watched);
    // mapTo needs an ancestor of the button, so buttons outside this parent, such as those in
    // another window, leave the old rectangle in place.
    if (b && parentWidget() && parentWidget()->isAncestorOf(b))
      pressed_ = QRect(b->mapTo(parentWidget(), QPoint(0, 0)), b->size());
  }
  // The base filter returns false, so the press still reaches its button.
  return QWidget::eventFilter(watched, e);
}

QRect ToastView::popup_rect() const {
  // Every open popup's panel: a refining popup stands on the detail popup it came from.
  QRect all;
  if (!parentWidget()) return all;
  for (const DimmingOverlay* o : parentWidget()->findChildren<DimmingOverlay*>()) {
    const QWidget* panel = o->panel_widget();
    // A closed popup hides at once but stays a child until its deferred deletion, so hidden ones
    // must not count.
    if (!o->isVisible() || !panel) continue;
    // The union is one bounding box, so a gap between two panels counts as covered too.
    all |= QRect(panel->mapTo(parentWidget(), QPoint(0, 0)), panel->size());
  }
  return all;
}

void ToastView::set_canvas(const QRect& canvas, double scale) {
  if (canvas != canvas_) pressed_ = QRect();  // a place on the old canvas means nothing now
  canvas_ = canvas;
  scale_ = scale;
  // The font has to be set before place(), which measures the text with it.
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
  // At scale 1 the text wraps at 960 - 2 * 48 = 864 pixels, and a text box of 300 by 60 gives a
  // banner of 396 by 116.
  const QRect text_box = fm.boundingRect(QRect(0, 0, max_w - 2 * pad_x, 10000),
                                         Qt::AlignCenter | Qt::TextWordWrap, phrase_text(text_));
  const int w = std::min(max_w, text_box.width() + 2 * pad_x);
  const int h = text_box.height() + 2 * pad_y;
  const int x = canvas_.x() + (canvas_.width() - w) / 2;
  auto at = [&](double logical_y) { return canvas_.y() + static_cast<int>(logical_y * scale_); };
  // The first row fixes the bottom edge, so taller text grows upwards; the other two fix the top
  // edge and grow downwards.
  const std::array<QRect, 3> places{QRect(x, at(ABOVE_FUNCTIONS) - h, w, h),
                                    QRect(x, at(FIGHT_TOP), w, h), QRect(x, at(CANVAS_TOP), w, h)};
  // The first place that covers neither; failing that, the one that covers least.
  const std::array<QRect, 2> avoid{popup_rect(), pressed_};
  const QRect best = least_covering(places, avoid);
  setGeometry(best);
}

void ToastView::_on_toast_shown() {
  text_ = qs(toasts_.text());
  color_ = to_qcolor(toasts_.color());
  opacity_ = toasts_.opacity();
  place();
  show();
  raise();
  update();
}

void ToastView::_on_toast_updated() {
  // Same toast, same timeline: only the words change.
  text_ = qs(toasts_.text());
  place();
  update();
}

void ToastView::_on_toast_hidden() {
  opacity_ = 0.0;
  hide();
}

void ToastView::on_frame() {
  if (!isVisible()) return;
  const double o = toasts_.opacity();
  // Repaints only when the opacity moved, so a steady toast costs nothing per frame.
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
  p.setPen(
      QPen(QColor(color_.red(), color_.green(), color_.blue(), 150), std::max(1.0, 3 * scale_)));
  p.setBrush(QColor(14, 16, 26));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
  p.setPen(color_);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, phrase_text(text_));
}

}  // namespace idle::ui
