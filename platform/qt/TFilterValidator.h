#pragma once
// Base of the program's edit validators. While the user types it admits only characters of a
// set ("0-9+-.Ee"); when the dialog closes with OK, THelpDialog asks IsValid of the whole text
// and shows ErrorMessage() when it fails, so range checks happen on OK and not per keystroke.
// Numbers are always read in the C locale (a point, never a comma), whatever the user's locale.
//
// Character sets: single characters, and ranges "a-z" between two letters or two digits; any
// other '-' stands for itself ("+-." is plus, minus and point). An empty set admits every character.
//
// The length of the text is limited while the user types (LimitTyping), never by cutting what the
// program puts into the edit (SetText): a loaded text longer than the limit stays whole, and can
// only get shorter, so a dialog closed with OK never changes a value that nobody touched.

#include <QString>
#include <QValidator>

class QLineEdit;

#include "TUserServices.h"

class TFilterValidator : public QValidator {
  Q_OBJECT
public:
  explicit TFilterValidator(const QString& validChars, QObject* parent = nullptr);

  // Lets the user type at most `maxLength` characters into `edit`, which must use this validator.
  void LimitTyping(QLineEdit* edit, int maxLength);
  // Puts a text into such an edit, whole whatever its length.
  void SetText(QLineEdit* edit, const QString& text);

  bool IsValidChar(QChar c) const;
  // Every character of the text is in the set.
  bool IsValidInput(const QString& text) const;

  // The check on OK; the base only checks the characters.
  virtual bool IsValid(const QString& text) const;
  // The text of the box shown when IsValid failed.
  virtual QString ErrorText() const;
  // The box itself: that text, caption "Error", warning icon, OK.
  TMessageRequest ErrorMessage() const;

  // Refuses a text with a character outside the set; anything else passes while typing.
  State validate(QString& input, int& pos) const override;

  // The whole text read as a real number in the C locale (blanks around allowed, an empty
  // text reads 0); false when anything is left over.
  static bool ReadDouble(const QString& text, double& value);
  // The leading integer of the text ("12+3" reads 12, "abc" reads 0), in the C locale.
  static long LeadingInteger(const QString& text);

private:
  QString Chars;  // the set, ranges expanded; empty: any character
  int MaxLength = 0;     // 0: no limit
  qsizetype Allowed = 0;  // the limit, or the length of a longer text put in that was not yet shortened
};
