/*
 * Filters typing by a character set and a length limit, and leaves the check of the whole text to
 * IsValid. The constructor expands the set into Chars, which validate consults through
 * IsValidInput. Allowed is the length in force: LimitTyping and SetText set it, later text changes
 * may lower it, and validate compares against it.
 */
#include "TFilterValidator.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "TCNumber.h"

namespace {

bool RangeEnd(QChar c) { return c.isLetterOrNumber(); }

}  // namespace

TFilterValidator::TFilterValidator(const QString& validChars, QObject* parent) : QValidator(parent) {
  for (qsizetype i = 0; i < validChars.size(); ++i) {
    const QChar from = validChars[i];
    // Only two letters or digits in ascending order form a range: in "0-9+-." the first three
    // characters expand to ten digits, and the later '-' is taken as itself.
    if (i + 2 < validChars.size() && validChars[i + 1] == QLatin1Char('-') && RangeEnd(from) &&
        RangeEnd(validChars[i + 2]) && from <= validChars[i + 2]) {
      for (char16_t c = from.unicode(); c <= validChars[i + 2].unicode(); ++c)
        Chars.append(QChar(c));
      i += 2;
    } else {
      Chars.append(from);
    }
  }
}

void TFilterValidator::LimitTyping(QLineEdit* edit, int maxLength) {
  MaxLength = maxLength;
  Allowed = std::max<qsizetype>(MaxLength, edit->text().size());
  // Allowed follows the text down but not below MaxLength: with a limit of 10 and a loaded text of
  // 14, deleting to 12 makes it 12, deleting to 8 makes it 10.
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { Allowed = std::max<qsizetype>(MaxLength, std::min(Allowed, text.size())); });
}

void TFilterValidator::SetText(QLineEdit* edit, const QString& text) {
  // Allowed before the text goes in: the edit checks it on its way in, and a text it finds
  // invalid would leave the edit without any check of what the user types next.
  Allowed = std::max<qsizetype>(MaxLength, text.size());
  edit->setText(text);
}

bool TFilterValidator::IsValidChar(QChar c) const { return Chars.isEmpty() || Chars.contains(c); }

bool TFilterValidator::IsValidInput(const QString& text) const {
  for (QChar c : text)
    if (!IsValidChar(c))
      return false;
  return true;
}

bool TFilterValidator::IsValid(const QString& text) const { return IsValidInput(text); }

QString TFilterValidator::ErrorText() const {
  return QStringLiteral("Invalid character in input");
}

TMessageRequest TFilterValidator::ErrorMessage() const {
  return {.Text = ErrorText().toStdString(), .Caption = "Error", .Icon = TMsgIcon::Warning};
}

QValidator::State TFilterValidator::validate(QString& input, int&) const {
  if (MaxLength > 0 && input.size() > Allowed)
    return Invalid;
  return IsValidInput(input) ? Acceptable : Invalid;
}

bool TFilterValidator::ReadDouble(const QString& text, double& value) {
  const QByteArray bytes = text.toLatin1();
  char* end = nullptr;
  value = TCNumber::StrToD(bytes.constData(), &end);
  while (*end == ' ' || *end == '\t')
    ++end;
  // Leftover text fails the read: "1.5 " passes, "1.5x" does not.
  return *end == '\0';
}

long TFilterValidator::LeadingInteger(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::strtol(bytes.constData(), nullptr, 10);  // integers read alike in every locale
}
