/*
 * Decides whether values outside a variable's range may widen it, asking the user when the
 * variable already has a set range. AcceptIntoRange is the entry point: it tests the values, runs
 * the dialog if needed and extends the limits on consent. The dialog only displays the facts and
 * returns the answer; it does not change the variable.
 */
#include "ParDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "TCNumber.h"
#include "engine/Parameter.h"

namespace {

// Pads to at least six characters and uses the variable's own number of decimals: 3.14159 with 2
// decimals becomes "3.14" with two spaces in front.
QString CellText(const Parameter& variable, double value) {
  return QString::fromStdString(TCNumber::Format("%6.*lf", variable.decimals, value));
}

// The numeric id becomes the object name, by which the label can be looked up among the dialog's
// children.
QLabel* Static(QWidget* parent, int id, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::number(id));
  return label;
}

}  // namespace

ParDlg::ParDlg(QWidget* parent, TUserServices& services, const Parameter& variable, double value)
    : THelpDialog(parent, services, HelpTopic) {
  setWindowTitle(QStringLiteral("Value is out of range! How to proceed?"));

  auto* entered = new QLineEdit(CellText(variable, value), this);
  entered->setObjectName(QString::number(IdValue));
  entered->setReadOnly(true);

  auto* facts = new QGridLayout;
  facts->addWidget(new QLabel(QStringLiteral("Variable:"), this), 0, 0);
  facts->addWidget(Static(this, IdName, QString::fromStdString(variable.name)), 0, 1);
  facts->addWidget(new QLabel(QStringLiteral("min. value:"), this), 1, 0);
  facts->addWidget(Static(this, IdMinimum, CellText(variable, variable.rangeMinimum)), 1, 1);
  facts->addWidget(new QLabel(QStringLiteral("max. value:"), this), 2, 0);
  facts->addWidget(Static(this, IdMaximum, CellText(variable, variable.rangeMaximum)), 2, 1);
  facts->addWidget(new QLabel(QStringLiteral("Entered value:"), this), 3, 0);
  facts->addWidget(entered, 3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Entered value is out of range!"), this));
  layout->addLayout(facts);
  layout->addWidget(new QLabel(QStringLiteral("Press OK to accept entered value."), this));
  layout->addWidget(new QLabel(QStringLiteral("Range will change accordingly!"), this));
  layout->addWidget(new QLabel(QStringLiteral("or"), this));
  layout->addWidget(new QLabel(QStringLiteral("Press Cancel to discard entered value."), this));
  layout->addLayout(CreateStandardButtons());
}

// Takes the lowest and highest of the new values, so a whole group needs one question at most.
// False means the user declined and the variable is unchanged.
bool ParDlg::AcceptIntoRange(QWidget* parent, TUserServices& services, Parameter& variable, float lowest,
                             float highest) {
  if (lowest >= variable.rangeMinimum && highest <= variable.rangeMaximum)
    return true;
  // A variable without a set range is widened without asking.
  if (variable.rangeSet) {
    const bool above = highest > variable.rangeMaximum;
    const bool below = lowest < variable.rangeMinimum;
    // When both ends lie outside, the one further out is shown, and a tie shows the highest. For a
    // range of 0 to 10 and values from -5 to 12, the excess is 5 below and 2 above, so -5 appears.
    const float shown =
        above && (!below || highest - variable.rangeMaximum >= variable.rangeMinimum - lowest) ? highest : lowest;
    ParDlg question(parent, services, variable, shown);
    if (question.exec() != QDialog::Accepted)
      return false;
  }
  // Each limit can only move outwards, so an end that was already inside keeps its old limit. The
  // example above ends as -5 to 12.
  variable.rangeMaximum = std::max(variable.rangeMaximum, highest);
  variable.rangeMinimum = std::min(variable.rangeMinimum, lowest);
  return true;
}
