// Small helpers every view shares: colour and text conversion, labels that are only
// written when their text changes, and the one scale factor (window height / 2340) that
// every font size and fixed size of the main screen is derived from.
#pragma once

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/Color.h"
#include "ui/kit/Pictures.h"

namespace idle::ui {

inline constexpr int CANVAS_WIDTH = 1080;
inline constexpr int CANVAS_HEIGHT = 2340;
// Font size of every screen's heading ("转生", "♻️ 回收", "🏪 商城", ...).
inline constexpr int SCREEN_TITLE_PX = 64;

inline QColor to_qcolor(const Color& c, double alpha = 1.0) {
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                          static_cast<float>(alpha));
}
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
// "rgb(r,g,b)" for style sheets.
QString css_rgb(const Color& c);

// Of the places in order of preference, the first that covers none of `avoid`; failing
// that, the one that covers least of them (a banner kept clear of what it speaks of).
QRect least_covering(std::span<const QRect> places, std::span<const QRect> avoid);

// A one-line label that never cuts its text: when the text is wider than the label, its
// font shrinks just enough to fit (the scaler's size stays the one it asks the layout for).
// Word-wrapped and rich-text labels keep their font.
class FitLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  // Re-measures after a text change (set_text calls it).
  void refit();
  // The size the text has when it fits (the scaler's), then shrunk as needed. Said
  // outright: a font set to the size it already has, shrunk, sends no change to learn from.
  void set_full_font(int px, bool bold);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  int full_px_ = 0;  // the font size the scaler set; 0 until a pixel size is known
  bool refitting_ = false;
};

// Writes the text only when it differs: a label repaints and relayouts on every setText.
inline void set_text(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  if (auto* fit = qobject_cast<FitLabel*>(label)) fit->refit();
}
// Sets the label's font colour through its palette, only when it changes.
void set_label_color(QLabel* label, const Color& c);

// Keeps logical sizes and re-applies them whenever the scale changes.
class Scaler {
 public:
  double scale() const { return scale_; }
  int px(double logical) const;

  // Registers a font of `logical_px` pixels (bold optional) for the widget.
  void font(QWidget* w, int logical_px, bool bold = false);
  // Registers a fixed size.
  void fixed(QWidget* w, int logical_w, int logical_h);
  // Registers any other re-scaling work (style sheets with frame widths, geometry).
  void on_scale(std::function<void(double)> fn);
  // Places a child at a logical rectangle of its parent, following the scale.
  void place(QWidget* w, int x, int y, int width, int height);

  void apply(double scale);

 private:
  struct FontRule {
    QWidget* widget;
    int px;
    bool bold;
  };
  struct SizeRule {
    QWidget* widget;
    int w, h;
  };
  void apply_font(const FontRule& r) const;
  void apply_size(const SizeRule& r) const;

  double scale_ = 1.0;
  std::vector<FontRule> fonts_;
  std::vector<SizeRule> sizes_;
  std::vector<std::function<void(double)>> others_;
};

// A label with a logical font size and colour, registered with the scaler.
QLabel* make_label(Scaler& scaler, QWidget* parent, const QString& text, int logical_px,
                   const Color& color = {}, bool bold = false);

}  // namespace idle::ui
