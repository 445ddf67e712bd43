/*
 * Shows the current tip as a card and frames the controls it names in gold. Card and highlight are
 * siblings under one parent: frames are held relative to the canvas, the card's position relative
 * to the parent. A signal from Tips fills in the texts, finds the targets, then places and shows
 * the card; set_canvas finds and places again for a new size, and on_frame looks at intervals for
 * controls that have moved, appeared or been covered. follow_targets has to run before place,
 * which chooses a spot by the frames just found.
 */
#include "ui/kit/TipView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/feedback/Tips.h"
#include "ui/kit/UiKit.h"

namespace idle::ui {

namespace {
const QColor FRAME_GOLD(255, 214, 0);

// Whether another screen lies over the control's middle (the warehouse covers the status
// bar's toggles). Asked of the screen the control belongs to, so the tip's own card,
// which may still stand where the frame will be, does not count.
bool covered(QWidget* w, QWidget* host) {
  QWidget* screen = w;
  while (screen->parentWidget() && screen->parentWidget() != host) screen = screen->parentWidget();
  // childAt gives the topmost visible child at that point, so a result other than w or one of its
  // own parts lies over it. Null means nothing does.
  const QWidget* top = screen->childAt(w->mapTo(screen, w->rect().center()));
  return top && top != w && !w->isAncestorOf(top);
}

void set_px(QWidget* w, double logical, double scale, bool bold) {
  QFont f = w->font();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(logical * scale))));
  f.setBold(bold);
  w->setFont(f);
}
}  // namespace

TipHighlight::TipHighlight(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TipHighlight"));
  // The highlight spans the whole canvas, so clicks have to pass through it to the framed
  // controls.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TipHighlight::set_frames(std::vector<QRect> frames, double scale) {
  if (frames == frames_ && scale == scale_) return;
  frames_ = std::move(frames);
  scale_ = scale;
  setVisible(!frames_.empty());
  update();
}

void TipHighlight::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  const double radius = 16 * scale_;
  for (const QRect& r : frames_) {
    // A soft halo under a sharp gold line, so the frame reads on light and dark controls.
    const QRectF box = QRectF(r).adjusted(-6 * scale_, -6 * scale_, 6 * scale_, 6 * scale_);
    p.setPen(QPen(QColor(255, 214, 0, 90), std::max(2.0, 14 * scale_)));
    p.drawRoundedRect(box, radius, radius);
    p.setPen(QPen(FRAME_GOLD, std::max(1.5, 5 * scale_)));
    p.drawRoundedRect(box, radius, radius);
  }
}

TipView::TipView(Tips& tips, QWidget* parent) : QFrame(parent), tips_(tips) {
  setObjectName(QStringLiteral("TipCard"));
  setAttribute(Qt::WA_StyledBackground);
  // A child of the parent, not of the card, so it can cover the canvas and is not hidden or
  // clipped with the card.
  highlight_ = new TipHighlight(parent);
  auto* v = new QVBoxLayout(this);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("TipTitle"));
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("TipText"));
  text_->setWordWrap(true);
  dismiss_ = new QPushButton(QStringLiteral("知道了"), this);
  dismiss_->setObjectName(QStringLiteral("Btn_TipDismiss"));
  dismiss_->setFocusPolicy(Qt::NoFocus);
  v->addWidget(title_);
  v->addWidget(text_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(dismiss_);
  v->addLayout(row);
  // The click goes to the model alone; hiding the card or filling it anew is left to
  // _on_tip_changed.
  connect(dismiss_, &QPushButton::clicked, this, [this] { tips_.dismiss(); });
  changed_conn_ = tips_.changed.connect([this] { _on_tip_changed(); });
  hide();
  restyle();
}

void TipView::restyle() {
  const double s = scale_;
  // The sheet holds sizes in real pixels, so it is rebuilt for each scale. Borders keep at least 1
  // pixel: at scale 0.2 the card's 4 would be cut to 0.
  setStyleSheet(QStringLiteral("#TipCard { background: rgb(14,16,26); border: %1px solid "
                               "rgb(255,214,0); border-radius: %2px; }"
                               "#TipTitle { color: rgb(255,214,0); }"
                               "#TipText { color: white; }"
                               "#Btn_TipDismiss { color: white; background: rgb(40,110,60); "
                               "border: %3px solid rgb(120,220,140); border-radius: %4px; "
                               "padding: %5px %6px; }")
                    .arg(std::max(1, int(4 * s)))
                    .arg(int(24 * s))
                    .arg(std::max(1, int(3 * s)))
                    .arg(int(14 * s))
                    .arg(int(10 * s))
                    .arg(int(36 * s)));
  set_px(title_, 46, s, true);
  set_px(text_, 38, s, false);
  set_px(dismiss_, 38, s, true);
  if (auto* v = qobject_cast<QVBoxLayout*>(layout())) {
    v->setContentsMargins(int(44 * s), int(32 * s), int(44 * s), int(32 * s));
    v->setSpacing(int(18 * s));
  }
}

void TipView::set_canvas(const QRect& canvas, double scale) {
  canvas_ = canvas;
  scale_ = scale;
  // The highlight's origin is the canvas's top left corner, which is why follow_targets subtracts
  // that corner and frames_in_parent adds it back.
  highlight_->setGeometry(canvas);
  restyle();
  if (tips_.current()) {
    follow_targets();
    place();
  }
}

void TipView::raise_all() {
  // The order matters: the card is raised last and so stands above the frames.
  highlight_->raise();
  raise();
}

void TipView::_on_tip_changed() {
  const Tip* tip = tips_.current();
  if (!tip) {
    hide();
    highlight_->set_frames({}, scale_);
    return;
  }
  set_text(title_, qs(tip->title));
  set_text(text_, qs(tip->text));
  follow_targets();
  place();
  show();
  raise_all();
  // The targets were just looked up, so the countdown to the next look starts afresh.
  frames_to_look_ = FOLLOW_EVERY;
}

void TipView::on_frame() {
  // The count runs only while the card is visible; the search over the parent's widgets then
  // happens once in FOLLOW_EVERY calls.
  if (!isVisible() || --frames_to_look_ > 0) return;
  frames_to_look_ = FOLLOW_EVERY;
  const std::vector<QRect> before = highlight_->frames();
  follow_targets();
  // With unchanged frames the card stays where it is.
  if (highlight_->frames() != before) place();
}

void TipView::follow_targets() {
  const Tip* tip = tips_.current();
  QWidget* host = parentWidget();
  if (!tip || !host) {
    highlight_->set_frames({}, scale_);
    return;
  }
  // Controls side by side in one row (the six quality toggles) share one frame.
  struct Group {
    const QWidget* parent;
    QRect rect;
  };
  std::vector<Group> groups;
  const int gap = static_cast<int>(24 * scale_);
  for (const std::string& name : tip->targets) {
    // Several widgets may bear the same object name, and each visible one is framed.
    for (QWidget* w : host->findChildren<QWidget*>(qs(name))) {
      if (!w->isVisible() || w == this || isAncestorOf(w) || covered(w, host)) continue;
      const QRect r(w->mapTo(host, QPoint(0, 0)) - canvas_.topLeft(), w->size());
      auto same_row = [&](const Group& g) {
        // Neighbours must share a parent and lie within the gap. At scale 1, a control covering x
        // 0 to 99 is widened to 123: one starting at 120 joins it, one starting at 130 gets its
        // own frame. The group grows with each member, so a long row is joined link by link.
        return g.parent == w->parentWidget() && g.rect.adjusted(-gap, 0, gap, 0).intersects(r);
      };
      if (auto it = std::find_if(groups.begin(), groups.end(), same_row); it != groups.end()) {
        it->rect |= r;
      } else {
        groups.push_back({w->parentWidget(), r});
      }
    }
  }
  std::vector<QRect> frames;
  for (const Group& g : groups) frames.push_back(g.rect);
  highlight_->set_frames(std::move(frames), scale_);
}

std::vector<QRect> TipView::frames_in_parent() const {
  std::vector<QRect> out;
  for (const QRect& r : highlight_->frames()) out.push_back(r.translated(canvas_.topLeft()));
  return out;
}

void TipView::place() {
  const int w = static_cast<int>(CARD_WIDTH * scale_);
  // The width comes first, because the height of the wrapped text depends on it.
  setFixedWidth(w);
  const int h = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w)
                                              : layout()->totalSizeHint().height();
  const int x = canvas_.x() + (canvas_.width() - w) / 2;
  // Turns a logical height on the canvas into the parent's coordinates.
  auto at = [&](double logical_y) { return canvas_.y() + static_cast<int>(logical_y * scale_); };
  // ABOVE_FUNCTIONS marks the card's lower edge, so the height is taken off; the other two mark
  // its top.
  const std::array<QRect, 3> places{QRect(x, at(FIGHT_TOP), w, h),
                                    QRect(x, at(ABOVE_FUNCTIONS) - h, w, h),
                                    QRect(x, at(CANVAS_TOP), w, h)};
  // The first place that hides none of the framed controls; failing that, the least.
  const QRect best = least_covering(places, frames_in_parent());
  // Set before the geometry, which would otherwise be held to the fixed height of the previous
  // tip.
  setFixedHeight(h);
  setGeometry(best);
}

}  // namespace idle::ui
