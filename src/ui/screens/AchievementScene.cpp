/*
 * Lists the achievements by category with their progress, and lets the player claim rewards one at
 * a time or all at once. The constructor builds a fixed set of rows, and refresh then only updates
 * their texts, colours and visibility from the game's state. Signals from the achievements, the
 * statistics and the display settings lead to refresh while the screen is visible, and showing the
 * screen catches up on what it missed. A claim that pays out also refreshes the rest of the
 * interface and saves the game. A separate function puts a badge with the number of waiting
 * rewards on a button elsewhere.
 */
#include "ui/screens/AchievementScene.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Game.h"
#include "ui/kit/GrowthWidgets.h"
#include "ui/kit/Palette.h"

namespace idle::ui {

namespace {
constexpr int RIGHT_COLUMN = 250;  // logical width of the 领取 and date column
}  // namespace

// A bar with "当前/目标" written over it; painted, so a refresh costs one repaint.
class ProgressStrip : public QWidget {
 public:
  explicit ProgressStrip(QWidget* parent) : QWidget(parent) {}
  // Clamps first and compares afterwards, so a call that changes nothing visible costs no repaint.
  // Refreshes come with every change of the counters, while most bars stay as they were.
  void set(double fraction, const QString& text, bool done) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == fraction_ && text == text_ && done == done_) return;
    fraction_ = fraction;
    text_ = text;
    done_ = done;
    update();
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 62));
    p.drawRoundedRect(r, radius, radius);
    if (fraction_ > 0) {
      p.setBrush(done_ ? QColor(70, 170, 90) : QColor(200, 150, 40));
      // The filled part is never narrower than the bar is high, since the rounded ends need that
      // much room. On a bar of 400 by 40 px, 5% would be 20 px and is drawn as a 40 px circle; at
      // 0 nothing is filled.
      p.drawRoundedRect(
          QRectF(r.x(), r.y(), std::max(r.height(), r.width() * fraction_), r.height()), radius,
          radius);
    }
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text_);
  }

 private:
  // Outside the clamped range of 0 to 1, so the first set never matches and the bar gets its first
  // content.
  double fraction_ = -1;
  QString text_;
  bool done_ = false;
};

AchievementScene::AchievementScene(Game& game, Scaler& scaler, QWidget* parent)
    : QWidget(parent), game_(game) {
  setObjectName(QStringLiteral("AchievementScene"));
  style_growth_screen(this, scaler);

  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* title =
      make_label(scaler, this, QStringLiteral("🏆 成就"), SCREEN_TITLE_PX, palette::GOLD, true);
  top->addWidget(title);
  top->addStretch(1);
  header_ = make_label(scaler, this, QString(), 40, palette::WHITE, true);
  header_->setObjectName(QStringLiteral("Achievement_Header"));
  top->addWidget(header_);
  claim_all_ = new QPushButton(QStringLiteral("全部领取"), this);
  claim_all_->setObjectName(QStringLiteral("Achievement_ClaimAll"));
  claim_all_->setFocusPolicy(Qt::NoFocus);
  claim_all_->setToolTip(QStringLiteral("领取所有已达成成就的奖励"));
  scaler.font(claim_all_, 38, true);
  scaler.fixed(claim_all_, 260, 90);
  top->addWidget(claim_all_);
  v->addLayout(top);
  connect(claim_all_, &QPushButton::clicked, this, [this] { _on_claim_all(); });

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Achievement_List"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The lower limits keep the scroll bar usable at small scales: at 0.2 its width would be 3 px
  // and becomes 4, its radius 1 and becomes 2, its handle 16 and becomes 20.
  scaler.on_scale([this](double s) {
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: rgb(32, 37, 56); width: %1px;"
                       " border-radius: %2px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgb(90, 100, 130);"
                       " border-radius: %2px; min-height: %3px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: none; }")
            .arg(std::max(4, int(16 * s)))
            .arg(std::max(2, int(8 * s)))
            .arg(std::max(20, int(80 * s))));
  });
  auto* content = new QWidget;
  auto* list = new QVBoxLayout(content);
  const auto rows = achievement_catalogue::all();
  // Sized once, before any reference to an element is taken. Rows are stored by catalogue index
  // although they are laid out by category, so refresh, progress_text and the claim handlers can
  // share that index.
  rows_.resize(rows.size());
  for (const std::string_view category : achievement_catalogue::categories()) {
    auto* heading = make_label(scaler, content, qs("— " + std::string(category) + " —"), 42,
                               palette::GOLD, true);
    heading->setAlignment(Qt::AlignCenter);
    list->addWidget(heading);
    // The whole catalogue is gone through for each category, so its entries need not be grouped;
    // within a category they keep their catalogue order. An entry whose category is missing from
    // categories() would get no widgets, and refresh would then follow null pointers.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const AchievementDef& def = rows[i];
      if (def.category != category) continue;
      auto* frame = new QFrame(content);
      frame->setObjectName(QStringLiteral("AchievementRow"));
      auto* g = new QGridLayout(frame);
      Row& row = rows_[i];
      row.name = make_label(scaler, frame, qs(std::string(def.name)), 40, palette::WHITE, true);
      auto* goal = make_label(scaler, frame, qs(std::string(def.goal)), 30, palette::STAT_GREY);
      auto* reward = make_label(scaler, frame, qs(achievement_catalogue::reward_text(def.reward)),
                                28, palette::REWARD_BLUE);
      reward->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      row.bar = new ProgressStrip(frame);
      scaler.font(row.bar, 28, true);
      row.claim = new QPushButton(QStringLiteral("领取"), frame);
      row.claim->setObjectName(QStringLiteral("Achievement_Claim_%1").arg(qs(std::string(def.id))));
      row.claim->setFocusPolicy(Qt::NoFocus);
      row.claim->setToolTip(QStringLiteral("领取这项成就的奖励"));
      scaler.font(row.claim, 34, true);
      row.status = make_label(scaler, frame, QString(), 28, palette::STAT_GREY);
      row.status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      auto* head = new QHBoxLayout;
      head->addWidget(row.name);
      head->addStretch(1);
      head->addWidget(reward);
      g->addLayout(head, 0, 0, 1, 2);
      g->addWidget(goal, 1, 0);
      g->addWidget(row.bar, 2, 0);
      // The button and the status label share one cell across the goal and bar lines; refresh
      // shows the button while a reward waits and the label otherwise.
      g->addWidget(row.claim, 1, 1, 2, 1);
      g->addWidget(row.status, 1, 1, 2, 1);
      g->setColumnStretch(0, 1);
      // The widgets are captured as pointers by value, not through the row reference, which ends
      // with this pass of the loop.
      scaler.on_scale([frame, g, bar = row.bar, claim = row.claim](double s) {
        g->setContentsMargins(int(20 * s), int(12 * s), int(20 * s), int(12 * s));
        g->setHorizontalSpacing(int(20 * s));
        g->setVerticalSpacing(int(6 * s));
        // The fixed minimum keeps the bars equally long whether a row shows its button or its
        // status text.
        g->setColumnMinimumWidth(1, int(RIGHT_COLUMN * s));
        bar->setFixedHeight(int(40 * s));
        claim->setFixedSize(int(200 * s), int(80 * s));
        frame->setStyleSheet(QStringLiteral("QFrame#AchievementRow { background: rgb(32, 37, "
                                            "56); border-radius: %1px; }")
                                 .arg(std::max(1, int(12 * s))));
      });
      connect(row.claim, &QPushButton::clicked, this, [this, i] { _on_claim(i); });
      list->addWidget(frame);
    }
  }
  list->addStretch(1);
  scaler.on_scale([list, v](double s) {
    list->setSpacing(int(12 * s));
    list->setContentsMargins(0, 0, int(16 * s), 0);
    v->setContentsMargins(int(30 * s), int(20 * s), int(30 * s), int(20 * s));
    v->setSpacing(int(16 * s));
  });
  scroll_->setWidget(content);
  v->addWidget(scroll_, 1);

  // Progress follows the counters, but only a shown screen redraws.
  auto follow = [this] {
    if (isVisible()) refresh();
  };
  connections_.emplace_back(game_.achievements.changed.connect(follow));
  connections_.emplace_back(game_.statistics.changed.connect(follow));
  connections_.emplace_back(game_.display.changed.connect(follow));
  refresh();
}

// Changes that came while the screen was hidden were skipped, so it is brought up to date here. Qt
// has already made the children visible when this event arrives, so the isVisible tests in refresh
// see their actual state.
void AchievementScene::showEvent(QShowEvent* e) {
  refresh();
  QWidget::showEvent(e);
}

// The index is the catalogue's, not the position on screen; at() throws for one out of range.
QString AchievementScene::progress_text(std::size_t index) const {
  return rows_.at(index).bar->text();
}

void AchievementScene::refresh() {
  const Achievements& a = game_.achievements;
  const auto rows = achievement_catalogue::all();
  set_text(header_, QStringLiteral("已达成 %1/%2").arg(a.reached_count()).arg(rows.size()));
  const bool waiting = a.claimable_count() > 0;
  if (claim_all_->isEnabled() != waiting) claim_all_->setEnabled(waiting);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AchievementDef& def = rows[i];
    const AchievementState& st = a.state(i);
    Row& row = rows_[i];
    // A reached achievement shows its full target whatever the counter says now, and one not yet
    // reached never shows more than its target. With a target of 100, a value of 30 gives 30 and a
    // bar of 0.3, while a reached one gives 100 and a full bar.
    const std::int64_t now = st.reached() ? def.target : std::min(a.value(def.metric), def.target);
    row.bar->set(static_cast<double>(now) / static_cast<double>(def.target),
                 qs(game_.num(now) + "/" + game_.num(def.target)), st.reached());
    set_label_color(row.name, st.reached() ? palette::GOLD : palette::WHITE);
    // Reached and claimed are separate states: before the target and after the claim the status
    // text shows, and only in between does the button.
    const bool claimable = st.reached() && !st.claimed;
    if (row.claim->isVisible() != claimable) row.claim->setVisible(claimable);
    if (row.status->isVisible() == claimable) row.status->setVisible(!claimable);
    if (st.reached()) {
      set_text(
          row.status,
          QDateTime::fromSecsSinceEpoch(st.reached_at).toString(QStringLiteral("yyyy-MM-dd 达成")));
      set_label_color(row.status, palette::SUMMARY_GREEN);
    } else {
      set_text(row.status, QStringLiteral("未达成"));
      set_label_color(row.status, palette::STAT_GREY);
    }
  }
}

void AchievementScene::_on_claim(std::size_t index) {
  const auto rows = achievement_catalogue::all();
  if (index >= rows.size()) return;
  // The interface is refreshed and the game saved only if something was paid, so a refused claim
  // writes nothing. Saving right away keeps the reward and its claimed mark from being lost if the
  // game ends soon after. The rows are refreshed in either case.
  if (game_.achievements.claim(rows[index].id).paid > 0) {
    game_.force_refresh_ui();
    game_.save_game();
  }
  refresh();
}

void AchievementScene::_on_claim_all() {
  // One save covers the whole batch, however many rewards were paid.
  if (game_.achievements.claim_all().paid > 0) {
    game_.force_refresh_ui();
    game_.save_game();
  }
  refresh();
}

namespace {

// Keeps the mark in the button's top-right corner as the button resizes.
class MarkPlacer : public QObject {
 public:
  // Owned by the button, so the filter lasts exactly as long as the button it watches.
  MarkPlacer(QPushButton* button, QLabel* mark) : QObject(button), button_(button), mark_(mark) {
    button->installEventFilter(this);
  }
  void place() {
    // The mark is square, so its height serves as its width too, and a quarter of it is the
    // margin. On a button 200 px wide a 44 px mark goes to x = 200 - 44 - 11 = 145 and y = 11.
    const int d = mark_->height();
    mark_->move(button_->width() - d - d / 4, d / 4);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == button_ && e->type() == QEvent::Resize) place();
    // False lets the event go on to the button, which still has to handle its own resize.
    return false;
  }

 private:
  QPushButton* button_;
  QLabel* mark_;
};

}  // namespace

// Adds a round counter to the button and keeps it current until the button is destroyed. The game
// is captured by reference, so it has to outlive the button.
void attach_achievement_mark(QPushButton* button, Game& game, Scaler& scaler) {
  auto* mark = new QLabel(button);
  mark->setObjectName(QStringLiteral("Achievement_Mark"));
  mark->setAlignment(Qt::AlignCenter);
  // Clicks on the mark fall through to the button below it.
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* placer = new MarkPlacer(button, mark);
  scaler.font(mark, 26, true);
  scaler.on_scale([mark, placer](double s) {
    // Half the side as the radius makes a circle, 22 for 44 px. The mark is placed again here
    // because its own size has changed, which the filter on the button does not notice.
    const int d = std::max(8, int(44 * s));
    mark->setFixedSize(d, d);
    mark->setStyleSheet(QStringLiteral("color: white; background: rgb(230, 50, 50); "
                                       "border-radius: %1px;")
                            .arg(d / 2));
    placer->place();
  });
  auto update = [mark, &game] {
    const std::int64_t n = game.achievements.claimable_count();
    // Two digits at most: 99 is shown as it is, 100 and more as 99+.
    set_text(mark, n > 99 ? QStringLiteral("99+") : QString::number(n));
    // Asks about visibility relative to the button, so the answer holds even while the screen
    // around the button is hidden. With nothing to claim the mark disappears.
    if (mark->isVisibleTo(mark->parentWidget()) != (n > 0)) mark->setVisible(n > 0);
  };
  // The connection lives as long as the button: the mark is its child.
  auto* keeper = new QObject(button);
  // Shared so that the lambda below can hold it; once this function returns, the lambda is the
  // only owner, and its reset when the keeper is destroyed ends the connection.
  auto conn = std::make_shared<ScopedConnection>(game.achievements.changed.connect(update));
  QObject::connect(keeper, &QObject::destroyed, [conn]() mutable { conn.reset(); });
  update();
}

}  // namespace idle::ui
