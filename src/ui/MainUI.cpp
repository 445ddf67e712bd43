#include "ui/MainUI.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextEdit>

#include <algorithm>
#include <ctime>

#include "core/Game.h"
#include "ui/kit/FloatingText.h"
#include "ui/kit/KeyboardControl.h"
#include "ui/kit/StandardDialogs.h"
#include "ui/kit/TipView.h"
#include "ui/kit/ToastView.h"
#include "ui/kit/UiKit.h"
#include "ui/popups/OfflineProgressView.h"
#include "ui/popups/RunPopup.h"
#include "ui/screens/BattleScene.h"
#include "ui/sound/SoundBoard.h"

namespace idle::ui {

namespace {
constexpr double FRAME_MS = 1000.0 / 60.0;

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
}  // namespace

MainUI::MainUI(Game& game, bool drive_frames, QWidget* parent) : QWidget(parent), game_(game) {
  setWindowTitle(QStringLiteral("挂机勇者"));
  setMinimumSize(CANVAS_WIDTH / 8, CANVAS_HEIGHT / 8);
  setAttribute(Qt::WA_OpaquePaintEvent);
  floating_ = new FloatingText(game_.scheduler, this);
  tip_ = new TipView(game_.tips, this);
  toast_ = new ToastView(game_.toasts, this);
  sound_ = new SoundBoard(game_, *this);
  keyboard_ = std::make_unique<KeyboardControl>(*this);
  qApp->installEventFilter(this);
  resize(CANVAS_WIDTH, CANVAS_HEIGHT);
  layout_canvas();
  if (drive_frames) {
    // One shot per frame, re-armed towards the next 1/60 s boundary so the rate does not
    // drift to the 16 ms timer granularity (62.5 Hz).
    frame_timer_.setTimerType(Qt::PreciseTimer);
    frame_timer_.setSingleShot(true);
    connect(&frame_timer_, &QTimer::timeout, this, &MainUI::on_timer);
    frame_clock_.start();
    next_due_ms_ = FRAME_MS;
    frame_timer_.start(int(FRAME_MS));
  }
}

MainUI::~MainUI() = default;

QRect MainUI::canvas_rect() const {
  const int w = static_cast<int>(CANVAS_WIDTH * scale_);
  const int h = static_cast<int>(CANVAS_HEIGHT * scale_);
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void MainUI::layout_canvas() {
  scale_ = std::min(height() / double(CANVAS_HEIGHT), width() / double(CANVAS_WIDTH));
  const QRect canvas = canvas_rect();
  if (battle_scene_) {
    battle_scene_->set_scale(scale_);
    battle_scene_->setGeometry(canvas);
  }
  // The rising numbers belong to the main screen once it exists (see build_main_screen).
  floating_->setGeometry(battle_scene_ ? QRect(QPoint(0, 0), canvas.size()) : canvas);
  floating_->set_scale(scale_);
  toast_->set_canvas(canvas, scale_);
  tip_->set_canvas(canvas, scale_);
  set_tooltip_scale(scale_);
  if (!battle_scene_) floating_->raise();
  tip_->raise_all();
  toast_->raise();
}

void MainUI::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layout_canvas();
}

void MainUI::paintEvent(QPaintEvent* e) {
  // Only the letterbox bars show through: the canvas is covered by the main screen.
  QPainter p(this);
  p.fillRect(e->rect(), Qt::black);
}

void MainUI::closeEvent(QCloseEvent* e) {
  frame_timer_.stop();
  // Closing during the replay keeps what it has earned, like its skip button.
  game_.offline.skip();
  if (on_close) on_close();
  e->accept();
}

void MainUI::run_frame(double real_dt) {
  if (in_replay_) {
    continue_replay();
    return;
  }
  game_.scheduler.tick(real_dt);
  if (!battle_scene_) {
    // The first screen's only job: switch to the main screen once the first frame is over
    // (the save file is applied in that frame, before the main screen builds itself).
    if (!game_started_ && start_game()) return;
    build_main_screen();
  }
  battle_scene_->on_frame();
  floating_->on_frame();
  toast_->on_frame();
  tip_->on_frame();
  keyboard_->on_frame();
  sound_->on_frame();
}

bool MainUI::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (keyboard_->handle_key(k->key(), k->modifiers(), k->isAutoRepeat())) {
      e->accept();
      return true;
    }
    if (k->key() == Qt::Key_M && battle_scene_ && !k->isAutoRepeat() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      sound_->toggle_mute();
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

bool MainUI::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* pressed = static_cast<QWidget*>(watched);
    QWidget* field = focusWidget();
    const bool typing = qobject_cast<QLineEdit*>(field) || qobject_cast<QTextEdit*>(field) ||
                        qobject_cast<QPlainTextEdit*>(field) ||
                        qobject_cast<QAbstractSpinBox*>(field);
    if (typing && pressed->window() == this && pressed != field && !field->isAncestorOf(pressed))
      field->clearFocus();
  }
  return QWidget::eventFilter(watched, e);
}

bool MainUI::start_game() {
  game_started_ = true;
  if (game_.offline.start_game() != OfflineProgress::Outcome::replay) return false;
  // The screens are built after the replay: nothing draws the frames nobody sees. The
  // replay runs here, on the game's one thread, a slice per frame: the game and its
  // notifications never meet another thread, and the window keeps answering in between.
  in_replay_ = true;
  replay_clock_.start();
  continue_replay();
  return true;
}

void MainUI::continue_replay() {
  if (game_.offline.replaying() && !game_.offline.run_for(replay_slice_)) {
    if (!progress_view_ && replay_clock_.elapsed() >= progress_after_ms_) {
      progress_view_ = new OfflineProgressView(this);
      progress_view_->on_skip = [this] {
        game_.offline.skip();
        continue_replay();
      };
    }
    if (progress_view_) progress_view_->set_progress(game_.offline.progress());
    return;
  }
  in_replay_ = false;
  if (progress_view_) {
    progress_view_->hide();
    progress_view_->deleteLater();  // its own button may be the caller
    progress_view_ = nullptr;
  }
  build_main_screen();
  show_offline_summary();
}

void MainUI::build_main_screen() {
  battle_scene_ = new BattleScene(game_, *floating_, this);
  battle_scene_->set_scale(scale_);
  battle_scene_->setGeometry(canvas_rect());
  battle_scene_->show();
  // The rising numbers lie on the main screen above its regions and below every popup
  // opened later: a popup's dimming layer covers the fight, its numbers included.
  floating_->setParent(battle_scene_);
  floating_->setGeometry(battle_scene_->rect());
  floating_->show();
  floating_->raise();
  tip_->raise_all();
  toast_->raise();
  keyboard_->set_scene(battle_scene_);
  sound_->set_active(true);
}

RunPopup* MainUI::offline_summary() const { return open_or_null(summary_); }

void MainUI::show_offline_summary() {
  auto* popup =
      new RunPopup(game_.offline.summary().lines(), /*dim_click_closes=*/true, battle_scene_);
  popup->setObjectName(QStringLiteral("OfflineSummary"));
  popup->add_button(QStringLiteral("确定"), {0.2, 0.6, 0.3});
  summary_ = popup;
}

double MainUI::recorded_fps() const {
  const double span = (last_recorded_ms_ - first_frame_ms_) / 1000.0;
  return span > 0.0 ? double(frame_cpu_.size()) / span : 0.0;
}

void MainUI::on_timer() {
  const double now_ms = frame_clock_.nsecsElapsed() / 1e6;
  const double dt = std::max(0.0, (now_ms - last_frame_ms_) / 1000.0);
  last_frame_ms_ = now_ms;
  if (record_stats_) {
    // From one frame's start to the next: the tick, the notifications and the painting.
    const double cpu = thread_cpu_seconds();
    if (last_cpu_ >= 0.0) frame_cpu_.push_back(cpu - last_cpu_);
    last_cpu_ = cpu;
    if (first_frame_ms_ < 0.0) first_frame_ms_ = now_ms;
    last_recorded_ms_ = now_ms;
  }
  run_frame(dt);
  next_due_ms_ += FRAME_MS;
  const double after_ms = frame_clock_.nsecsElapsed() / 1e6;
  if (next_due_ms_ < after_ms) next_due_ms_ = after_ms;  // a late frame does not pile up
  frame_timer_.start(std::max(0, int(next_due_ms_ - after_ms)));
}

}  // namespace idle::ui
