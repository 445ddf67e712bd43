/*
 * Covers its parent with a dimmed layer and a centred panel of text lines and buttons. The
 * constructor builds, sizes and shows everything; add_button then appends to a row that starts out
 * empty. Everything inside is scaled by the private own_, and the outer scaler only forwards its
 * factor to it. Button clicks and accepted clicks on the dimmed area both end in close_popup,
 * which hides the popup at once and leaves the deletion to the event loop.
 */
#include "ui/RunPopup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace idle::ui {

namespace {
// At s = 0.5 this gives a 7px radius, a 48px minimum height and 20px side padding; the radius
// never drops below 1px.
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

RunPopup::RunPopup(const std::vector<ResultLine>& lines, bool dim_click_closes, Scaler& scaler,
                   QWidget* parent)
    : QWidget(parent), dim_click_closes_(dim_click_closes) {
  setObjectName(QStringLiteral("RunPopup"));
  // The parent is dereferenced here, so it must not be null.
  setGeometry(parent->rect());
  parent->installEventFilter(this);  // follow the main screen's size
  own_.apply(scaler.scale());

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("RunPopupPanel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addWidget(panel_, 0, Qt::AlignHCenter);
  outer->addStretch(1);

  auto* v = new QVBoxLayout(panel_);
  // A list whose lines are indented (the tower's rewards) reads best aligned left;
  // otherwise every line stands centred under the title.
  const bool list = std::any_of(lines.begin(), lines.end(),
                                [](const ResultLine& l) { return l.text.starts_with(' '); });
  // The first line becomes the title, at 54 against 40 for the others. An empty list simply leaves
  // the button row.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool title = i == 0;
    auto* l = make_label(own_, panel_, qs(lines[i].text), title ? 54 : 40, lines[i].color, title);
    l->setObjectName(title ? QStringLiteral("PopupTitle") : QStringLiteral("PopupLine"));
    l->setAlignment(title || !list ? Qt::AlignHCenter : Qt::AlignLeft);
    v->addWidget(l);
    labels_.push_back(l);
  }
  row_ = new QHBoxLayout;
  v->addSpacing(1);
  v->addLayout(row_);

  // The panel grows with its lines (the layout does that), kept within a sensible range.
  own_.on_scale([this, v](double s) {
    panel_->setStyleSheet(
        QStringLiteral("#RunPopupPanel { background: rgb(30, 34, 52); border: %1px solid "
                       "rgb(255,214,0); border-radius: %2px; }")
            .arg(std::max(1, int(4 * s)))
            .arg(int(24 * s)));
    // At s = 0.5 the panel may be 380 to 490 wide and 210 to 800 high.
    panel_->setMinimumWidth(int(760 * s));
    panel_->setMaximumWidth(int(980 * s));
    panel_->setMinimumHeight(int(420 * s));
    panel_->setMaximumHeight(int(1600 * s));
    v->setContentsMargins(int(56 * s), int(40 * s), int(56 * s), int(40 * s));
    v->setSpacing(int(20 * s));
    row_->setSpacing(int(40 * s));
  });
  // The main scaler keeps this rule after the popup is gone: it only holds a guarded pointer.
  scaler.on_scale([self = QPointer<RunPopup>(this)](double s) {
    if (self) self->own_.apply(s);
  });
  // A child created under an already visible parent stays hidden until shown; raise then puts it
  // above its siblings.
  show();
  raise();
}

// The button belongs to the panel, so the returned pointer is dead once the popup has been
// deleted.
QPushButton* RunPopup::add_button(const QString& text, const Color& background,
                                  std::function<void()> action) {
  auto* b = new QPushButton(text, panel_);
  b->setFocusPolicy(Qt::NoFocus);
  own_.font(b, 40, true);
  own_.on_scale([b, background](double s) { b->setStyleSheet(button_style(background, s)); });
  row_->addWidget(b);
  buttons_.push_back(b);
  connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
    if (closing_) return;
    // Closing comes before the action, so the popup is already hidden when the action runs.
    // Deletion is only scheduled, which keeps this lambda and the action stored in it alive during
    // the call.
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

// With duplicate texts the button added first is returned; without a match, null.
QPushButton* RunPopup::button(const QString& text) const {
  for (QPushButton* b : buttons_)
    if (b->text() == text) return b;
  return nullptr;
}

void RunPopup::close_popup() {
  if (closing_) return;
  closing_ = true;
  hide();
  // This can be reached from a click handler of the popup's own button, so deleting immediately
  // would destroy the sender in mid-signal.
  deleteLater();
}

void RunPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 160));
}

// Nothing below the dimmed area gets a click while the popup is up.
void RunPopup::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // Both the position and the panel's geometry are in popup coordinates, so they compare directly.
  // A press the panel leaves unhandled also arrives here, hence the contains test.
  if (dim_click_closes_ && e->button() == Qt::LeftButton &&
      !panel_->geometry().contains(e->position().toPoint()))
    close_popup();
}

bool RunPopup::eventFilter(QObject* watched, QEvent* e) {
  // The filter only observes: the base call returns false, so the parent still handles its own
  // resize.
  if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, e);
}

}  // namespace idle::ui
