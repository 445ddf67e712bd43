// A label for one mark ("🔒", "🔓") drawn in a colour of its own. Colour emoji ignore the
// font colour, so the glyph is painted once into a picture and recoloured: its shading is
// kept as brightness and its outline as transparency. text() stays the mark as set. The
// colour is kept here, not in the palette, which a parent's style sheet may reset.
#pragma once

#include <QImage>
#include <QLabel>

namespace idle::ui {

class TintedGlyph : public QLabel {
  Q_OBJECT
 public:
  explicit TintedGlyph(QWidget* parent = nullptr);

  void set_color(const QColor& color);
  QColor color() const { return color_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The picture as drawn now (for tests): the glyph in the label's colour.
  QImage tinted() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  struct Key {
    QString text;
    QRgb color = 0;
    int px = 0;
    qreal dpr = 1;
    bool operator==(const Key&) const = default;
  };
  Key key() const;
  QColor color_ = Qt::white;
  mutable Key cached_key_;
  mutable QImage cached_;
};

}  // namespace idle::ui
