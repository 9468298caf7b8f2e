/*
 * Adds a check for control characters to the filter validator it derives from, both while typing
 * and for finished text.
 */
#include "TNameValidator.h"

TNameValidator::TNameValidator(QObject* parent) : TFilterValidator(QString(), parent) {}

bool TNameValidator::HasControlCharacter(const QString& text) {
  for (QChar c : text)
    if (c.category() == QChar::Other_Control)
      return true;
  return false;
}

bool TNameValidator::IsValid(const QString& text) const {
  return TFilterValidator::IsValid(text) && !HasControlCharacter(text);
}

QString TNameValidator::ErrorText() const {
  return QStringLiteral("A name cannot hold control characters such as line breaks or tabs!");
}

QValidator::State TNameValidator::validate(QString& input, int& pos) const {
  // Invalid, unlike Intermediate, makes a Qt line edit refuse the keystroke or paste at once.
  return HasControlCharacter(input) ? Invalid : TFilterValidator::validate(input, pos);
}
