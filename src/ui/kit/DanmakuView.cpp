/*
 * Shows the tail of the message queue in a fixed column of labels that are created once and
 * reused. After setup, each change signal rewrites all lines from the queue, so no scrolling
 * position has to be tracked.
 */
#include "ui/kit/DanmakuView.h"
#include "core/feedback/MessageBar.h"

#include <QVBoxLayout>

namespace idle::ui {

DanmakuView::DanmakuView(MessageBar& messages, Scaler& scaler, QWidget* parent)
    : QWidget(parent), messages_(messages) {
  setObjectName(QStringLiteral("MessageBar"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#MessageBar { background: rgba(0, 0, 0, 110); }"));
  auto* v = new QVBoxLayout(this);
  scaler.on_scale([v](double s) {
    v->setContentsMargins(int(36 * s), int(10 * s), int(36 * s), int(10 * s));
    v->setSpacing(0);
  });
  // Top to bottom on screen: line 4 first, line 0 last.
  for (int i = LINES - 1; i >= 0; --i) {
    lines_[i] = make_label(scaler, this, QString(), 34);
    // A hidden line keeps its slot, so the newest message stays on the bottom line.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setRetainSizeWhenHidden(true);
    // The Ignored width keeps a long message from forcing the bar wider.
    lines_[i]->setSizePolicy(policy);
    lines_[i]->hide();
    v->addWidget(lines_[i], 1);
  }
}

void DanmakuView::setup() {
  changed_conn_ = messages_.changed.connect([this](auto&&...) { redraw(); });
  redraw();
}

void DanmakuView::redraw() {
  const auto& queue = messages_.shown_lines();
  const int n = static_cast<int>(queue.size());
  for (int i = 0; i < LINES; ++i) {
    QLabel* l = lines_[i];
    if (i < n) {
      const auto& m = queue[n - 1 - i];
      set_text(l, qs(m.text));
      set_label_color(l, m.color);
      l->setVisible(true);
    } else {
      l->setVisible(false);
    }
  }
}

}  // namespace idle::ui
