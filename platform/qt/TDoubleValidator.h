#pragma once
// Validator of the real-number edits of the dialogs. While typing it admits "0-9+-.Ee"; on OK
// the whole text must read as one real number (an empty text reads 0) and, unless Min equals
// Max, lie in Min to Max, bounds included. The value travels as a double; it is shown with
// Precision decimals and its trailing zeros removed ("5." and "2.5" for Precision 3), or in the
// plain six-decimal form when Precision is negative.

#include "TFilterValidator.h"

class TDoubleValidator : public TFilterValidator {
  Q_OBJECT
public:
  TDoubleValidator(double min, double max, int precision, QObject* parent = nullptr);

  double Min() const { return Minimum; }
  double Max() const { return Maximum; }
  int Precision() const { return Decimals; }

  // Infinite values (an exponent too large to hold) never pass: they would poison every
  // computation that uses the number.
  bool IsValid(const QString& text) const override;
  QString ErrorText() const override;

  // The text of the edit as the value for the record.
  double Value(const QString& text) const;
  // The value as the edit shows it.
  QString Text(double value) const;

private:
  double Minimum;
  double Maximum;
  int Decimals;
};
