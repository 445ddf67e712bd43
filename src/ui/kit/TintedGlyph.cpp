/*
 * Paints the mark in white into an off-screen image, then rewrites each pixel so that the glyph's
 * brightness shades the wanted colour; paintEvent draws the result centred. The image is kept with
 * the Key it was made for and is rebuilt only when the text, colour, pixel size or device pixel
 * ratio differs.
 */
#include "ui/kit/TintedGlyph.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace idle::ui {

TintedGlyph::TintedGlyph(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TintedGlyph::set_color(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

TintedGlyph::Key TintedGlyph::key() const {
  return {text(), color_.rgb(), font().pixelSize(), devicePixelRatioF()};
}

QSize TintedGlyph::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(text()) + 4, fm.height()};
}

QImage TintedGlyph::tinted() const {
  const Key k = key();
  if (k == cached_key_ && !cached_.isNull()) return cached_;
  const QSize size = sizeHint();
  // Allocated in device pixels; the ratio set next lets the painter work in logical ones.
  QImage img(size * k.dpr, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(k.dpr);
  img.fill(Qt::transparent);
  {
    // The block ends the painter before the pixels are edited directly.
    QPainter p(&img);
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text());
  }
  // Brightness of the drawn glyph scales the wanted colour; transparency stays.
  const QColor c = QColor::fromRgb(k.color);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb px = line[x];
      const int a = qAlpha(px);
      if (a == 0) continue;
      // Premultiplied: undo it for the brightness, then premultiply the tint again.
      const double lum = (0.299 * qRed(px) + 0.587 * qGreen(px) + 0.114 * qBlue(px)) / a;
      // White has brightness 1 and is clamped to the full colour; black keeps 45% of it.
      const double f = std::clamp(0.45 + 0.75 * lum, 0.0, 1.0) * a / 255.0;
      line[x] = qRgba(int(c.red() * f), int(c.green() * f), int(c.blue() * f), a);
    }
  }
  cached_key_ = k;
  cached_ = img;
  return cached_;
}

void TintedGlyph::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  const QImage img = tinted();
  QPainter p(this);
  const QSize s = img.size() / img.devicePixelRatio();
  const QPoint at((width() - s.width()) / 2, (height() - s.height()) / 2);
  p.drawImage(at, img);
}

}  // namespace idle::ui
