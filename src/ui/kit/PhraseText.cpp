/*
 * Puts word joiners into a copy of the text so that Qt's word wrap finds breaks only where a
 * phrase ends. PhraseLabel measures and paints that copy itself in place of QLabel, while text()
 * keeps the string as set. heightForWidth and paintEvent must agree on the copy, the font, the
 * flags and the inner width, or the reserved height would not fit the drawn lines.
 */
#include "ui/kit/PhraseText.h"

#include <QPainter>

#include <climits>

namespace idle::ui {

namespace {
constexpr QChar WORD_JOINER(0x2060);
// Past this many characters without a break, a run may break anyway: better a phrase cut
// in two than a line that runs out of its label.
constexpr int MAX_RUN = 16;

bool breaks_after(QChar c) {
  static const QString marks = QStringLiteral("，。！？；：、|｜)）】」,.!?;:/");
  return c.isSpace() || marks.contains(c);
}
bool breaks_before(QChar c) {
  static const QString marks = QStringLiteral("(（【「");
  return c.isSpace() || marks.contains(c);
}
// Positions inside one drawn character (a surrogate pair, an emoji with its variation
// selector or joiner) never take a joiner.
bool inside_character(QChar a, QChar b) {
  return a.isHighSurrogate() || b.isLowSurrogate() || b.unicode() == 0xFE0F ||
         b.unicode() == 0xFE0E || a.unicode() == 0x200D || b.unicode() == 0x200D;
}
}  // namespace

QString phrase_text(const QString& text) {
  QString out;
  // At most one joiner goes in per character, so twice the length is enough.
  out.reserve(text.size() * 2);
  int run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (i > 0) {
      const QChar a = text.at(i - 1);
      if (a == QLatin1Char('\n') || breaks_after(a) || breaks_before(c)) {
        run = 0;
      } else if (!inside_character(a, c)) {
        // Counts the gaps since the last allowed break; the sixteenth gets no joiner. A run of 40
        // plain ideographs may thus break after the 16th and the 32nd.
        if (++run < MAX_RUN) {
          out += WORD_JOINER;
        } else {
          run = 0;
        }
      }
    }
    out += c;
  }
  return out;
}

PhraseLabel::PhraseLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

// QLabel::setText is not virtual, so a new text is noticed here, by comparison, when the label is
// next measured or painted.
const QString& PhraseLabel::shown() const {
  if (source_ != text()) {
    source_ = text();
    shown_ = phrase_text(source_);
  }
  return shown_;
}

int PhraseLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  const int inner = std::max(1, width - m.left() - m.right() - 2 * margin());
  // The huge height keeps the rectangle from limiting the text; a quarter of INT_MAX leaves room
  // for sums on it.
  const QRect r = fontMetrics().boundingRect(QRect(0, 0, inner, INT_MAX / 4),
                                             int(alignment()) | Qt::TextWordWrap, shown());
  return r.height() + m.top() + m.bottom() + 2 * margin();
}

QSize PhraseLabel::sizeHint() const {
  const QSize base = QLabel::sizeHint();
  return {base.width(), heightForWidth(base.width())};
}

void PhraseLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  p.drawText(r, int(alignment()) | Qt::TextWordWrap, shown());
}

PhraseLabel* make_phrase_label(Scaler& scaler, QWidget* parent, const QString& text, int logical_px,
                               const Color& color, bool bold) {
  auto* label = new PhraseLabel(text, parent);
  scaler.font(label, logical_px, bold);
  set_label_color(label, color);
  return label;
}

}  // namespace idle::ui
