#include "ui/popups/RunPopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace idle::ui {

namespace {
QString button_style(const Color& bg, double s) {
  return QStringLiteral(
             "QPushButton { color: white; background: %1; border-radius: %2px; "
             "min-height: %3px; padding: 0 %4px; }")
      .arg(css_rgb(bg))
      .arg(std::max(1, int(14 * s)))
      .arg(int(96 * s))
      .arg(int(40 * s));
}
}  // namespace

RunPopup::RunPopup(const std::vector<ResultLine>& lines, bool dim_click_closes, QWidget* parent)
    : DimmingOverlay(160 / 255.0, parent) {
  setObjectName(QStringLiteral("RunPopup"));
  Scaler& own = scaler();

  panel_ =
      make_centered_panel(QStringLiteral("RunPopupPanel"), {30 / 255.0, 34 / 255.0, 52 / 255.0});

  auto* v = new QVBoxLayout(panel_);
  // A list whose lines are indented (the tower's rewards) reads best aligned left;
  // otherwise every line stands centred under the title.
  const bool list = std::any_of(lines.begin(), lines.end(),
                                [](const ResultLine& l) { return l.text.starts_with(' '); });
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool title = i == 0;
    auto* l = make_label(own, panel_, qs(lines[i].text), title ? 54 : 40, lines[i].color, title);
    l->setObjectName(title ? QStringLiteral("PopupTitle") : QStringLiteral("PopupLine"));
    l->setAlignment(title || !list ? Qt::AlignHCenter : Qt::AlignLeft);
    v->addWidget(l);
    labels_.push_back(l);
  }
  row_ = new QHBoxLayout;
  v->addSpacing(1);
  v->addLayout(row_);

  // The panel grows with its lines (the layout does that), kept within a sensible range.
  own.on_scale([this, v](double s) {
    panel_->setMinimumWidth(int(760 * s));
    panel_->setMaximumWidth(int(980 * s));
    panel_->setMinimumHeight(int(420 * s));
    panel_->setMaximumHeight(int(1600 * s));
    v->setContentsMargins(int(56 * s), int(40 * s), int(56 * s), int(40 * s));
    v->setSpacing(int(20 * s));
    row_->setSpacing(int(40 * s));
  });
  // Nothing below the dimmed area gets a click while the popup is up; some popups close.
  if (dim_click_closes) on_outside_press = [this] { close_popup(); };
  show();
  raise();
}

QPushButton* RunPopup::add_button(const QString& text, const Color& background,
                                  std::function<void()> action) {
  auto* b = new QPushButton(text, panel_);
  b->setFocusPolicy(Qt::NoFocus);
  scaler().font(b, 40, true);
  scaler().on_scale([b, background](double s) { b->setStyleSheet(button_style(background, s)); });
  row_->addWidget(b);
  buttons_.push_back(b);
  // The first button is the popup's answer; a later one ("取消") is its way out.
  set_key_buttons(buttons_.front(), buttons_.size() > 1 ? b : nullptr);
  connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
    if (closing_) return;
    close_popup();
    if (action) action();
  });
  return b;
}

QStringList RunPopup::texts() const {
  QStringList out;
  for (const QLabel* l : labels_) out << l->text();
  return out;
}

QPushButton* RunPopup::button(const QString& text) const {
  for (QPushButton* b : buttons_)
    if (b->text() == text) return b;
  return nullptr;
}

void RunPopup::close_popup() {
  if (closing_) return;
  closing_ = true;
  hide();
  deleteLater();
}

}  // namespace idle::ui
