/*
 * Checks the text of a real-number edit and converts between that text and a double. IsValid
 * combines the base class's character set, the full read of ReadDouble and the bounds; Value and
 * Text carry the number out of and into the edit.
 */
#include "TDoubleValidator.h"

#include <cmath>

#include "TCNumber.h"

TDoubleValidator::TDoubleValidator(double min, double max, int precision, QObject* parent)
    : TFilterValidator(QStringLiteral("0-9+-.Ee"), parent), Minimum(min), Maximum(max), Decimals(precision) {}

bool TDoubleValidator::IsValid(const QString& text) const {
  double value = 0;
  if (!IsValidInput(text) || !ReadDouble(text, value) || !std::isfinite(value))
    return false;
  return Minimum == Maximum || (value >= Minimum && value <= Maximum);
}

QString TDoubleValidator::ErrorText() const {
  // The bounds are printed without padding: as many digits before the point as they have.
  const std::string text =
      Decimals < 0 ? TCNumber::Format("Value is out of range:\n\tMin: %lf\n\tMax: %lf !", Minimum, Maximum)
                   : TCNumber::Format("Value is out of range:\n\tMin: %.*lf\n\tMax: %.*lf !", Decimals, Minimum,
                                      Decimals, Maximum);
  return QString::fromStdString(text);
}

double TDoubleValidator::Value(const QString& text) const {
  double value = 0;
  // The success flag is dropped, so call this for a text that passed IsValid; otherwise leftover
  // characters go unnoticed.
  ReadDouble(text, value);
  return value;
}

QString TDoubleValidator::Text(double value) const {
  if (Decimals < 0)
    return QString::fromStdString(TCNumber::Format("%lf", value));
  QString text = QString::fromStdString(TCNumber::Format("%.*lf", Decimals, value));
  // Without the test for a point, 10 shown with Precision 0 would lose its zero and read 1.
  if (text.contains(QLatin1Char('.')))
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
  return text;
}
