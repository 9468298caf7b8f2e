#pragma once
// The question after a cell entry outside its variable's range: OK accepts the value (the caller
// widens the range to take it), Cancel discards it. Name, range and entered value are shown in
// the variable's own cell format. A range nobody chose (a new model's) is widened without it.

#include "THelpDialog.h"

class Parameter;

class ParDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int { IdValue = 101, IdName = 102, IdMinimum = 103, IdMaximum = 104 };
  enum : quint32 { HelpTopic = 5025 };

  ParDlg(QWidget* parent, TUserServices& services, const Parameter& variable, double value);

  // Makes the variable's range take every value from `lowest` to `highest`: silently when nobody
  // chose the range, after this question (naming the value farthest outside) otherwise; false
  // when the user discarded the values.
  static bool AcceptIntoRange(QWidget* parent, TUserServices& services, Parameter& variable, float lowest,
                              float highest);
};
