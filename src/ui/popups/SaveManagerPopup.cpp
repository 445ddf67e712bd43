/*
 * Builds the panel of save buttons, status line and backup list, and turns each press into a call
 * on the game's save manager. Imports and restores first pass through a confirmation overlay;
 * export and copy run at once, and the outcome lands in the status line. The list is rebuilt after
 * a confirmed restore or import and on every scale change. Its rows are made in small time slices,
 * the first at once and the rest from a repeating scheduler timer, with next_row_ marking where
 * the next slice goes on. That timer holds a bare pointer to the popup, so it must be cancelled
 * before the popup is gone.
 */
#include "ui/popups/SaveManagerPopup.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>

#include <fmt/format.h>

#include "core/Game.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StandardDialogs.h"

namespace idle::ui {

namespace {

// Rows are rebuilt often: they take their sizes from the scale at build time instead of
// registering with the popup's scaler, whose rules outlive the widgets.
void set_px(QWidget* w, double s, int logical, bool bold = false) {
  QFont f = w->font();
  // Qt rejects a pixel size of zero or less, so very small scales stop at 1: a logical 34 at scale
  // 0.02 truncates to 0 and becomes 1.
  f.setPixelSize(std::max(1, int(logical * s)));
  f.setBold(bold);
  w->setFont(f);
}

// Sizes are baked into the text, so a new scale needs a new style sheet. At scale 0.5 the border
// is int(1.5) = 1 px, the radius 7, the height 42 and the side padding 9. The border never drops
// below 1 px, or a small scale would lose the outline altogether.
QString button_css(double s, const Color& c) {
  return QStringLiteral(
             "QPushButton { color: %1; background: rgb(48,54,80); border: %2px solid %1; "
             "border-radius: %3px; min-height: %4px; padding: 0 %5px; } "
             "QPushButton:disabled { color: rgb(110,110,110); border-color: rgb(80,80,80); } "
             "QPushButton:pressed { background: rgb(30,34,52); }")
      .arg(css_rgb(c))
      .arg(std::max(1, int(3 * s)))
      .arg(int(14 * s))
      .arg(int(84 * s))
      .arg(int(18 * s));
}
}  // namespace

SaveManagerPopup::SaveManagerPopup(Game& game, QWidget* host, double scale)
    : DimmingPopup(host, scale, 980), game_(game) {
  setObjectName(QStringLiteral("SaveManagerPopup"));
  Scaler& sc = scaler();
  QVBoxLayout* v = panel_layout();
  title_ = make_label(sc, panel(), QStringLiteral("💾 存档管理"), 54, palette::GOLD, true);
  title_->setAlignment(Qt::AlignHCenter);
  v->addWidget(title_);

  export_ = _button(QStringLiteral("导出存档"), "Btn_ExportSave");
  copy_ = _button(QStringLiteral("复制到剪贴板"), "Btn_CopySave");
  import_ = _button(QStringLiteral("导入存档"), "Btn_ImportSave");
  paste_ = _button(QStringLiteral("从剪贴板导入"), "Btn_PasteSave");
  for (auto [left, right] : {std::pair{export_, copy_}, std::pair{import_, paste_}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(right);
    v->addLayout(row);
  }

  status_ = make_label(sc, panel(), QString(), 32);
  status_->setAlignment(Qt::AlignHCenter);
  status_->setWordWrap(true);
  v->addWidget(status_);

  auto* heading =
      make_label(sc, panel(), QStringLiteral("📋 备份（新的在前）"), 40, palette::GOLD, true);
  v->addWidget(heading);
  scroll_ = new QScrollArea(panel());
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(
      QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                     "{ background: transparent; }"));
  v->addWidget(scroll_);
  hint_ = make_label(sc, panel(), QStringLiteral("💡 每小时自动备份，转生和导入前自动保留恢复点"),
                     30, palette::GREY);
  hint_->setWordWrap(true);
  v->addWidget(hint_);

  // The four fixed buttons get a fresh style sheet for the new scale, while the rows are thrown
  // away and made again, since they carry sizes from the moment they were built. A scale change
  // therefore also reads the snapshot list anew.
  sc.on_scale([this](double s) {
    for (QPushButton* b : {export_, copy_, import_, paste_})
      b->setStyleSheet(button_css(s, palette::GOLD));
    scroll_->setFixedHeight(int(1080 * s));
    rebuild_list();
  });
  connect(export_, &QPushButton::clicked, this, [this] { _on_export_pressed(); });
  connect(copy_, &QPushButton::clicked, this, [this] { _on_copy_pressed(); });
  connect(import_, &QPushButton::clicked, this, [this] { _on_import_pressed(); });
  connect(paste_, &QPushButton::clicked, this, [this] { _on_paste_pressed(); });

  // Set here, so a replacement has to be assigned after construction. The scale is asked for at
  // the time of the call, which gives the dialog the size in force when it opens. Both callers
  // take an empty path as a cancelled choice.
  pick_file = [this](bool save, const QString& suggested) {
    const double s = scaler().scale();
    if (save)
      return run_file_dialog(this, s, true, QStringLiteral("导出存档"), suggested,
                             QStringLiteral("存档文本 (*.txt);;所有文件 (*)"));
    return run_file_dialog(this, s, false, QStringLiteral("导入存档"), QString(),
                           QStringLiteral("存档 (*.txt *.json);;所有文件 (*)"));
  };
  rebuild_list();
  show();
  raise();
}

QPushButton* SaveManagerPopup::_button(const QString& text, const char* name) {
  auto* b = new QPushButton(text, panel());
  b->setObjectName(QString::fromLatin1(name));
  b->setFocusPolicy(Qt::NoFocus);
  scaler().font(b, 38, true);
  return b;
}

// The timer's callback captures this directly, so it must not fire once the popup is gone. An id
// of 0 means that no timer is running.
SaveManagerPopup::~SaveManagerPopup() {
  if (fill_timer_) game_.scheduler.cancel(fill_timer_);
}

// Starts over from row 0 with a new container widget. The row pointers and the empty label are
// dropped before the old container, which owns those widgets, is deleted. The new container must
// be in list_ before filling starts, because _add_row uses it as the parent of each frame.
void SaveManagerPopup::rebuild_list() {
  const double s = scaler().scale();
  entries_ = game_.save_manager.snapshot_entries();
  next_row_ = 0;
  rows_.clear();
  empty_ = nullptr;
  auto* list = new QWidget;
  list_layout_ = new QVBoxLayout(list);
  list_layout_->setContentsMargins(0, 0, 0, 0);
  list_layout_->setSpacing(int(12 * s));
  if (entries_.empty()) {
    empty_ = new QLabel(QStringLiteral("暂无备份"), list);
    set_px(empty_, s, 34);
    set_label_color(empty_, palette::GREY);
    empty_->setAlignment(Qt::AlignHCenter);
    list_layout_->addWidget(empty_);
  }
  // The stretch stays the last item of the layout and pushes the rows to the top; _add_row counts
  // on it being there.
  list_layout_->addStretch(1);
  scroll_->setWidget(list);  // deletes the previous list
  list_ = list;
  _fill_rows(FILL_BUDGET_SECONDS);
  // A timer left from an earlier rebuild is kept instead of starting a second one: it works on the
  // members, so it carries on with the new list. If the first slice already completes the new
  // list, that timer cancels itself at its next run.
  if (!list_complete() && !fill_timer_) {
    // Once per frame, on the game's frames (a long frame fires a repeating timer more than
    // once: the budget is the frame's, not the timer's).
    fill_timer_ = game_.scheduler.start_repeating(1.0 / 60.0, [this] {
      // At 60 runs a second, a frame of 50 ms can fire this about three times; the first run fills
      // rows and the others return here. filled_frame_ starts at the largest possible number, so
      // an early frame number is not taken for one already served.
      if (game_.scheduler.frame_count() == filled_frame_) return;
      filled_frame_ = game_.scheduler.frame_count();
      _fill_rows(FILL_BUDGET_SECONDS);
      if (list_complete() && fill_timer_) {
        game_.scheduler.cancel(fill_timer_);
        // Back to 0, so that a later rebuild can start a timer again.
        fill_timer_ = 0;
      }
    });
  }
}

void SaveManagerPopup::_fill_rows(double budget_seconds) {
  QElapsedTimer spent;
  spent.start();
  // At least one row per call, so that the list always moves on.
  do {
    if (list_complete()) return;
    // The index moves on before the row is built, and rows are added in entry order, so rows_[n]
    // belongs to entries_[n]. The time is checked after each row: with a budget of 0.002 s, or
    // 2,000,000 ns, one slow file may overrun it, but no further row is begun in that call.
    _add_row(next_row_++);
  } while (spent.nsecsElapsed() < static_cast<qint64>(budget_seconds * 1e9));
}

void SaveManagerPopup::_add_row(std::size_t i) {
  const double s = scaler().scale();
  // A reference, not a copy: what read_snapshot finds has to stay in entries_, where the restore
  // handler later looks at check.ok and takes its confirmation lines.
  SaveManager::Entry& e = entries_[i];
  if (!e.read) game_.save_manager.read_snapshot(e);
  auto* frame = new QFrame(list_);
  frame->setObjectName(QStringLiteral("SnapshotRow"));
  frame->setAttribute(Qt::WA_StyledBackground);
  // The selector names the frame, which keeps the background and the rounded corners off the label
  // and button inside it.
  frame->setStyleSheet(QStringLiteral("#SnapshotRow { background: rgb(40,44,64); "
                                      "border-radius: %1px; }")
                           .arg(int(12 * s)));
  auto* h = new QHBoxLayout(frame);
  h->setContentsMargins(int(20 * s), int(12 * s), int(20 * s), int(12 * s));
  const std::string head = fmt::format("{}  【{}】", SaveManager::local_time_text(e.info.time),
                                       Backups::label(e.info.kind));
  const std::string body = e.check.ok ? SaveManager::summary_line(e.check.summary)
                                      : "⚠️ 存档已损坏，无法恢复";
  auto* text = new QLabel(qs(head + "\n" + body), frame);
  set_px(text, s, 32);
  set_label_color(text, e.check.ok ? palette::SAVES_TEXT : palette::DAMAGED_RED);
  auto* restore = new QPushButton(QStringLiteral("恢复"), frame);
  restore->setObjectName(QStringLiteral("Btn_Restore"));
  restore->setFocusPolicy(Qt::NoFocus);
  restore->setEnabled(e.check.ok);
  set_px(restore, s, 34, true);
  restore->setStyleSheet(button_css(s, palette::OK_GREEN));
  h->addWidget(text, 1);
  h->addWidget(restore);
  connect(restore, &QPushButton::clicked, this, [this, i] { _on_restore_pressed(i); });
  // Before the closing stretch.
  list_layout_->insertWidget(list_layout_->count() - 1, frame);
  rows_.push_back({text, restore});
}

void SaveManagerPopup::_confirm(const QString& title, const std::vector<std::string>& lines,
                                const QString& confirm_text, std::function<void()> on_confirm) {
  // One question at a time: a request made while an overlay is open is dropped, and its action
  // never runs.
  if (confirm_) return;
  // A new question: the outcome of an earlier one no longer stands.
  set_text(status_, QString());
  QStringList body;
  for (const std::string& l : lines) body << qs(l);
  // The overlay is parented to the popup's own parent, so it can outlive the popup. Both callbacks
  // therefore hold a guarded pointer and do nothing if the popup has gone, which also protects the
  // bare this inside on_confirm.
  confirm_ = new ConfirmOverlay(title, body, confirm_text, QStringLiteral("取消"), parentWidget());
  // It deletes itself later; it counts as closed the moment a button is pressed.
  QPointer<SaveManagerPopup> self(this);
  confirm_->on_confirm = [self, on_confirm = std::move(on_confirm)] {
    if (!self) return;
    // Cleared before the action runs, so that the action, or a press right after it, can open a
    // new question although the old overlay still awaits its deletion.
    self->confirm_ = nullptr;
    on_confirm();
  };
  confirm_->on_cancel = [self] {
    if (self) self->confirm_ = nullptr;
  };
}

void SaveManagerPopup::_show_outcome(const SaveOutcome& outcome) {
  set_text(status_, qs(outcome.text));
  set_label_color(status_, outcome.ok ? palette::OK_GREEN : palette::DAMAGED_RED);
}

void SaveManagerPopup::_on_restore_pressed(std::size_t row) {
  if (row >= entries_.size() || !entries_[row].check.ok) return;
  // The path is copied out because entries_ may be rebuilt while the question is open, for
  // instance by a scale change; the same row number could then mean another snapshot.
  const std::string path = entries_[row].info.path;
  _confirm(QStringLiteral("恢复存档"), SaveManager::restore_confirm_lines(entries_[row]),
           QStringLiteral("确认恢复"), [this, path] {
             _show_outcome(game_.save_manager.restore_snapshot(path));
             rebuild_list();
           });
}

void SaveManagerPopup::_ask_import(const ImportCheck& check) {
  if (!check.ok) {
    // The core refuses it with the reason's toast and changes nothing.
    _show_outcome(game_.save_manager.import_checked(check));
    return;
  }
  // The check is captured by value: the caller's object is a temporary that is gone long before
  // the question is answered. What gets imported is thus the content that was checked and
  // described, even if the file or clipboard changes in the meantime.
  _confirm(QStringLiteral("导入存档"), SaveManager::import_confirm_lines(check),
           QStringLiteral("确认导入"), [this, check] {
             _show_outcome(game_.save_manager.import_checked(check));
             rebuild_list();
           });
}

void SaveManagerPopup::_on_import_pressed() {
  const QString path = pick_file(false, QString());
  if (path.isEmpty()) return;
  _ask_import(game_.save_manager.check_import_file(path.toStdString()));
}

void SaveManagerPopup::_on_paste_pressed() {
  const QString text = QGuiApplication::clipboard()->text();
  _ask_import(game_.save_manager.check_import_text(text.toStdString()));
}

void SaveManagerPopup::_on_export_pressed() {
  // The stamp uses the game's clock, shown in local time, and has no characters that file names
  // forbid. Exports made in different seconds get different suggested names, which also sort by
  // time within one time zone.
  const QString stamp = QDateTime::fromSecsSinceEpoch(game_.clock().now_seconds())
                            .toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QString path = pick_file(
      true, QDir(documents_folder()).filePath(QStringLiteral("挂机勇者存档-%1.txt").arg(stamp)));
  if (path.isEmpty()) return;
  _show_outcome(game_.save_manager.export_to_file(path.toStdString()));
}

void SaveManagerPopup::_on_copy_pressed() {
  QGuiApplication::clipboard()->setText(qs(game_.save_manager.export_text()));
  game_.toasts.show_success("📋 存档已复制到剪贴板", "可粘贴到其他设备导入");
  _show_outcome({true, "📋 存档已复制到剪贴板"});
}

}  // namespace idle::ui
