// The game window and first screen: it letterboxes the 1080 x 2340 canvas into the window,
// switches to the main screen once the first frame has run (handing it the rising numbers,
// which lie under its popups), carries the tip and the toast above everything, and drives the
// frames: one 60 Hz precise timer whose measured real frame time goes to Scheduler::tick.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace idle {
class Game;
}

namespace idle::ui {

class BattleScene;
class FloatingText;
class OfflineProgressView;
class RunPopup;
class KeyboardControl;
class SoundBoard;
class TipView;
class ToastView;

class MainUI : public QWidget {
  Q_OBJECT
 public:
  // `drive_frames` false leaves the frames to the caller (tests call run_frame).
  explicit MainUI(Game& game, bool drive_frames = true, QWidget* parent = nullptr);
  ~MainUI() override;

  // One frame: the game's tick with the real frame time, then the views' frame work.
  void run_frame(double real_dt);

  // Scale of the canvas on screen: window height / 2340 (width / 1080 when the window is
  // relatively wider than the canvas).
  double scale() const { return scale_; }
  QRect canvas_rect() const;

  // The main screen, once the first frame has run (null before).
  BattleScene* battle_scene() const { return battle_scene_; }
  FloatingText* floating_text() const { return floating_; }
  ToastView* toast_view() const { return toast_; }
  TipView* tip_view() const { return tip_; }
  // While the time away is replayed at start-up: the progress view (once the replay has
  // taken a quarter of a second); afterwards the summary popup until it is closed.
  OfflineProgressView* offline_progress_view() const { return progress_view_; }
  RunPopup* offline_summary() const;
  // Wall time of replay per frame and how long a replay runs before its progress shows
  // (tests make both 0: one batch of frames per frame, the view at once).
  void set_replay_pacing(double slice_seconds, int progress_after_ms) {
    replay_slice_ = slice_seconds;
    progress_after_ms_ = progress_after_ms;
  }
  KeyboardControl& keyboard() const { return *keyboard_; }
  // The game's sound (key M mutes it).
  SoundBoard& sound() const { return *sound_; }

  // Runs when the window is asked to close, before it quits (the game saves here).
  std::function<void()> on_close;

  // Frame statistics: thread CPU seconds spent per frame (tick, notifications, painting).
  void record_frame_stats(bool on) { record_stats_ = on; }
  const std::vector<double>& frame_cpu_seconds() const { return frame_cpu_; }
  // Frames per second between the first and the last recorded frame.
  double recorded_fps() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Key presses that no widget took (a name being typed keeps its keys) go to the game's
  // keyboard before Qt's own Tab handling.
  bool event(QEvent* e) override;
  // A press anywhere but in the text field being typed in takes the keyboard back from it.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void on_timer();
  void layout_canvas();
  // Start-up once the save is loaded: the game starts, through the replay of the time away
  // when there is one. True while that replay runs (the main screen waits for its end).
  bool start_game();
  void continue_replay();
  void build_main_screen();
  void show_offline_summary();

  Game& game_;
  BattleScene* battle_scene_ = nullptr;
  FloatingText* floating_ = nullptr;
  ToastView* toast_ = nullptr;
  TipView* tip_ = nullptr;
  SoundBoard* sound_ = nullptr;
  bool game_started_ = false;
  bool in_replay_ = false;
  QElapsedTimer replay_clock_;
  // 8 ms of replay per frame leaves the rest of the 1/60 s frame to input and painting.
  double replay_slice_ = 0.008;
  int progress_after_ms_ = 250;
  OfflineProgressView* progress_view_ = nullptr;
  QPointer<RunPopup> summary_;
  std::unique_ptr<KeyboardControl> keyboard_;
  QTimer frame_timer_;
  QElapsedTimer frame_clock_;
  double next_due_ms_ = 0.0;
  double last_frame_ms_ = 0.0;
  double scale_ = 1.0;
  bool record_stats_ = false;
  double last_cpu_ = -1.0;
  std::vector<double> frame_cpu_;
  double first_frame_ms_ = -1.0, last_recorded_ms_ = 0.0;
};

}  // namespace idle::ui
