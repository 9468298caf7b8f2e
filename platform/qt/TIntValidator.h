#pragma once
// Validator of the integer edits of the dialogs. While typing it admits digits and the plus
// sign, and the minus sign only when negative values are allowed (Min < 0). On OK the leading
// integer of the text (what stands before the first character that cannot continue a number:
// "12+3" counts as 12, an empty text as 0) must lie in Min to Max, unless Min equals Max.

#include "TFilterValidator.h"

class TIntValidator : public TFilterValidator {
  Q_OBJECT
public:
  TIntValidator(int min, int max, QObject* parent = nullptr);

  int Min() const { return Minimum; }
  int Max() const { return Maximum; }

  bool IsValid(const QString& text) const override;
  QString ErrorText() const override;

  // The leading integer of the edit's text, for the record.
  int Value(const QString& text) const;
  // The value as the edit shows it.
  QString Text(int value) const;

private:
  int Minimum;
  int Maximum;
};
