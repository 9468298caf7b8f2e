#pragma once
// Validator of the edits that take a name. Any character may be typed but a control character
// (a line break, a tab, ...): a name stands on one line of the files and of the column headers,
// and a CSV file would otherwise hold a name that spans lines. A name that came from a file with
// such a character is refused on OK.

#include "TFilterValidator.h"

class TNameValidator : public TFilterValidator {
  Q_OBJECT
public:
  explicit TNameValidator(QObject* parent = nullptr);

  bool IsValid(const QString& text) const override;
  QString ErrorText() const override;
  State validate(QString& input, int& pos) const override;

  static bool HasControlCharacter(const QString& text);
};
