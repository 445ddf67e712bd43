/*
 * Builds the shared controls of the growth screens and keeps their sizes in step with the scale.
 * Whatever depends on the scale is either passed to Scaler's helpers or set again in a callback
 * given to on_scale. The row and summary builders create empty level and entry labels, which
 * set_level_label and set_entries fill later. No purchase rule is decided here: a press only runs
 * the caller's callback.
 */
#include "ui/kit/GrowthWidgets.h"

#include <algorithm>

#include "core/hero/AttributeHelp.h"

namespace idle::ui {

// The object name is read once, here, so it must be set before the call. The #id selector keeps
// the backdrop off child widgets.
void style_growth_screen(QWidget* screen, Scaler& scaler) {
  // Without this attribute a QWidget subclass doesn't paint its stylesheet background.
  screen->setAttribute(Qt::WA_StyledBackground);
  const QString id = screen->objectName();
  scaler.on_scale([screen, id](double s) {
    // int() truncates, so at scale 0.05 the 0.6 becomes 0 and max lifts it to 1; at 0.5 the radius
    // is 6.
    const int radius = std::max(1, int(12 * s));
    screen->setStyleSheet(
        QStringLiteral(
            "QWidget#%1 { background: rgb(22, 26, 40); }"
            "QPushButton { color: white; background: rgb(60, 90, 150); border-radius: %2px;"
            " padding: %3px %4px; }"
            "QPushButton:disabled { color: rgb(150, 150, 150); background: rgb(60, 64, 78); }"
            "QLineEdit { color: white; background: rgb(40, 44, 62); border: %5px solid "
            "rgb(90, 100, 130); border-radius: %2px; padding: %3px; }")
            .arg(id)
            .arg(radius)
            .arg(std::max(1, int(8 * s)))
            .arg(std::max(1, int(18 * s)))
            .arg(std::max(1, int(2 * s))));
  });
}

void set_button(QPushButton* button, bool enabled, const QString& caption) {
  if (button->text() != caption) button->setText(caption);
  if (button->isEnabled() != enabled) button->setEnabled(enabled);
}

AttrRow add_attr_row(Scaler& scaler, QWidget* parent, QGridLayout* grid, const QString& key,
                     const QString& name, const Color& name_color, const QString& unit,
                     std::function<void()> on_press) {
  // Read before anything is added, since adding widgets grows the count. A new QGridLayout already
  // reports one row, so its first attribute row goes to index 1.
  const int r = grid->rowCount();
  AttrRow row;
  row.name = make_label(scaler, parent, name, 38, name_color, true);
  row.unit = make_label(scaler, parent, unit, 34, {0.85, 0.85, 0.85});
  const QString help = qs(std::string(attribute_help(key.toStdString())));
  row.name->setToolTip(help);
  row.unit->setToolTip(help);
  row.input = new QLineEdit(QStringLiteral("1"), parent);
  row.input->setObjectName(QStringLiteral("Input_") + key);
  // Limits the length only; on_press may still find an empty or non-numeric text.
  row.input->setMaxLength(3);
  row.input->setAlignment(Qt::AlignCenter);
  scaler.font(row.input, 34);
  scaler.fixed(row.input, 120, 72);
  row.plus = new QPushButton(QStringLiteral(" + "), parent);
  row.plus->setObjectName(QStringLiteral("Plus_") + key);
  row.confirm = new QPushButton(QStringLiteral("确定"), parent);
  row.confirm->setObjectName(QStringLiteral("Confirm_") + key);
  for (QPushButton* b : {row.plus, row.confirm}) {
    scaler.font(b, 34, true);
    // A click leaves the keyboard focus where it was, for example in the amount field.
    b->setFocusPolicy(Qt::NoFocus);
    // Each button holds its own copy of on_press, and the connection ends with parent. An empty
    // std::function would throw when clicked.
    QObject::connect(b, &QPushButton::clicked, parent, [on_press] { on_press(); });
  }
  row.level = make_label(scaler, parent, QString(), 34, AttrColors::GREY);
  row.level->setObjectName(QStringLiteral("Level_") + key);
  grid->addWidget(row.name, r, 0);
  grid->addWidget(row.unit, r, 1);
  grid->addWidget(row.input, r, 2);
  grid->addWidget(row.plus, r, 3);
  grid->addWidget(row.confirm, r, 4);
  grid->addWidget(row.level, r, 5);
  return row;
}

void set_level_label(const AttrRow& row, const std::string& text, bool green) {
  set_text(row.level, qs(text));
  set_label_color(row.level, green ? AttrColors::LABEL_GREEN : AttrColors::GREY);
}

SummaryGrid::SummaryGrid(Scaler& scaler, int count, QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    QLabel* l = make_label(scaler, this, QString(), 34, AttrColors::GREY);
    labels_.push_back(l);
    grid->addWidget(l, i / 3, i % 3);
  }
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  scaler.on_scale([grid](double s) {
    grid->setVerticalSpacing(int(10 * s));
    grid->setHorizontalSpacing(int(20 * s));
  });
}

void SummaryGrid::set_entries(const std::vector<SummaryEntry>& entries) {
  // Surplus entries are dropped. With fewer entries than labels, the remaining labels keep their
  // former text.
  const std::size_t n = std::min(entries.size(), labels_.size());
  for (std::size_t i = 0; i < n; ++i) {
    set_text(labels_[i], qs(entries[i].text));
    set_label_color(labels_[i], entries[i].color);
  }
}

}  // namespace idle::ui
