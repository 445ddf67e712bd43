// Line breaking for Chinese text by phrase: Qt breaks a wrapped line between any two
// ideographs, which cuts "千层塔" or "钻石" in half. These helpers allow a break only after
// a space or a punctuation mark (and before an opening bracket), and inside a run only when
// it grows too long to fit any line. The text a label holds stays as given; only the
// drawing changes.
#pragma once

#include <QLabel>
#include <QString>

#include "ui/kit/UiKit.h"

namespace idle::ui {

// `text` with a word joiner (U+2060, drawn as nothing) wherever a break is unwanted.
QString phrase_text(const QString& text);

// A word-wrapped label that breaks its lines by phrase; text() is the text as set.
class PhraseLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PhraseLabel(const QString& text, QWidget* parent = nullptr);

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const QString& shown() const;
  mutable QString source_, shown_;  // the last text() and its phrase form
};

// make_label's word-wrapped sibling.
PhraseLabel* make_phrase_label(Scaler& scaler, QWidget* parent, const QString& text, int logical_px,
                               const Color& color = {}, bool bold = false);

}  // namespace idle::ui
