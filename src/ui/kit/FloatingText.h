// The rising numbers: one drawing layer above every screen that paints damage, dodges and
// heals itself (no widget per number) and lets every click through to the controls below.
// Positions are logical canvas units; the rise follows the game's scheduler time. Each text
// is drawn once, with its shadow, into a picture of its own that every frame then only
// copies: drawing the glyphs again sixty times a second is what made a busy fight slow.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace idle {
class Scheduler;
}

namespace idle::ui {

class FloatingText : public QWidget {
  Q_OBJECT
 public:
  static constexpr int CRIT_SIZE = 64;
  static constexpr int NORMAL_SIZE = 48;
  static constexpr double RISE = 180.0;    // units risen over one life
  static constexpr double LIFETIME = 1.0;  // seconds
  // A text rising towards the top edge of the fight area fades out over this many units
  // and is gone when its top meets the edge, so no glyph is ever cut in half there.
  static constexpr double EDGE_FADE = 60.0;

  struct Item {
    QString text;
    QColor color;
    int size;       // logical font size
    QPointF start;  // logical top-left when placed
    double born;    // scheduler time when placed
    double width;   // logical width of the text
    // The text and its shadow as drawn at the layer's scale and pixel ratio, and where the
    // picture's top-left lies from the text's top-left, in the layer's pixels.
    QImage sprite;
    QPointF sprite_offset;
    QRect shown;  // where it was painted last, in the layer's pixels
  };

  FloatingText(Scheduler& scheduler, QWidget* parent);

  void set_scale(double scale);
  // The fight area in logical units: texts are drawn only inside it, and a text that would
  // run past its left or right edge is moved in just enough to stay whole.
  void set_clip(const QRectF& logical);
  QRectF clip() const { return clip_; }
  // Off clears the layer at once; while off the show operations do nothing.
  void set_enabled(bool enabled);
  bool is_enabled() const { return enabled_; }

  // `pos`: the top-left corner of the panel of the one who was hit or healed.
  void show_damage(const QString& text, QPointF pos, bool is_critical = false);
  void show_dodge(QPointF pos);
  void show_heal(const QString& text, QPointF pos);
  void clear_all();

  // Once per frame: drops finished texts and repaints the ones still rising.
  void on_frame();

  const std::vector<Item>& items() const { return items_; }
  // Logical top-left of an item now.
  QPointF position(const Item& item) const;
  // How opaque an item is drawn now, 0..1: 1 until it nears the fight area's top edge.
  double opacity(const Item& item) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void add(const QString& text, const QColor& color, int size, QPointF start);
  // Gives the item its picture: one drawn lately for the same text, colour and size
  // (a late-game fight repeats the same few numbers), else a new one.
  void draw_sprite(Item& item);
  // Where an item's picture lies now, in the layer's pixels: its top-left on the device's
  // pixel grid, so the copy is a plain blend with no resampling.
  QRectF sprite_rect(const Item& item) const;
  QRect pixel_rect(const Item& item) const;
  QRect pixel_clip() const;

  Scheduler& scheduler_;
  double scale_ = 1.0;
  double sprite_ratio_ = 0.0;  // the pixel ratio the pictures were drawn for
  std::vector<Item> recent_;   // the latest pictures drawn, the newest last
  QRectF clip_;                // empty: the whole layer
  bool enabled_ = true;
  std::vector<Item> items_;
};

}  // namespace idle::ui
