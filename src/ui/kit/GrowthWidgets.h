// Pieces the growth screens (rebirth, temper, recycle) share: the dark screen backdrop,
// one attribute row (name, gain, amount field, " + ", "确定", level label), and the
// summary drawn three entries to a line.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/growth/GrowthText.h"
#include "ui/kit/UiKit.h"

namespace idle::ui {

// Paints the screen's backdrop and styles its buttons and fields from the scale.
void style_growth_screen(QWidget* screen, Scaler& scaler);

// A button whose caption and enabled state come from a core rule; written only on change.
void set_button(QPushButton* button, bool enabled, const QString& caption);

struct AttrRow {
  QLabel* name = nullptr;
  QLabel* unit = nullptr;
  QLineEdit* input = nullptr;
  QPushButton* plus = nullptr;
  QPushButton* confirm = nullptr;
  QLabel* level = nullptr;
};

// Appends a row to `grid` (six columns). Both buttons call `on_press`, which reads the
// row's input itself. Child names end in the key ("Input_atk") so tests can find them.
AttrRow add_attr_row(Scaler& scaler, QWidget* parent, QGridLayout* grid, const QString& key,
                     const QString& name, const Color& name_color, const QString& unit,
                     std::function<void()> on_press);

// The level label in green when a purchase is possible, grey otherwise.
void set_level_label(const AttrRow& row, const std::string& text, bool green);

// A fixed set of labels, three to a line, updated in place.
class SummaryGrid : public QWidget {
  Q_OBJECT
 public:
  SummaryGrid(Scaler& scaler, int count, QWidget* parent);
  void set_entries(const std::vector<SummaryEntry>& entries);
  QLabel* entry(int i) const { return labels_.at(static_cast<std::size_t>(i)); }
  int size() const { return static_cast<int>(labels_.size()); }

 private:
  std::vector<QLabel*> labels_;
};

}  // namespace idle::ui
