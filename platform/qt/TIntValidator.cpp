/*
 * Limits integer edits to a range, using the base class to filter characters and read the leading
 * number.
 */
#include "TIntValidator.h"

#include <algorithm>
#include <climits>

TIntValidator::TIntValidator(int min, int max, QObject* parent)
    : TFilterValidator(min >= 0 ? QStringLiteral("0-9+") : QStringLiteral("0-9+-"), parent), Minimum(min),
      Maximum(max) {}

bool TIntValidator::IsValid(const QString& text) const {
  if (!IsValidInput(text))
    return false;
  const long value = LeadingInteger(text);
  // Equal bounds switch the range check off: with 0 and 0, "57" passes; with 1 and 10 it fails.
  return Minimum == Maximum || (value >= Minimum && value <= Maximum);
}

QString TIntValidator::ErrorText() const {
  return QStringLiteral("Value is out of range:\n\tMin: %1\n\tMax: %2 !").arg(Minimum).arg(Maximum);
}

int TIntValidator::Value(const QString& text) const {
  return static_cast<int>(std::clamp<long>(LeadingInteger(text), INT_MIN, INT_MAX));
}

QString TIntValidator::Text(int value) const { return QString::number(value); }
