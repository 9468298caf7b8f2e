/*
 * Asks for one whole number: the constructor fills the field from the caller's int, and
 * TransferFromControls reads it back into the same int through the same validator.
 */
#include "AddRowColDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "TIntValidator.h"

// Count is kept as a reference, so the caller's int must outlive the dialog.
AddRowColDlg::AddRowColDlg(QWidget* parent, TUserServices& services, int& count, const QString& prompt,
                           const QString& caption)
    : THelpDialog(parent, services, HelpTopic), Count(count), CountEdit(new QLineEdit(this)),
      CountValidator(new TIntValidator(1, 10000, this)) {
  setWindowTitle(!caption.isEmpty()  ? caption
                 : !prompt.isEmpty() ? QStringLiteral("Enter a value ...")
                                     : QStringLiteral("Add rows or columns ..."));

  auto* question =
      new QLabel(prompt.isEmpty() ? QStringLiteral("&How many rows or columns do you want to add ?") : prompt, this);
  question->setObjectName(QString::number(IdPrompt));
  // The buddy makes the label's mnemonic, Alt+H in the default question, move the focus to the
  // field.
  question->setBuddy(CountEdit);

  CountEdit->setObjectName(QString::number(IdCount));
  CountEdit->setMaxLength(15);
  CountEdit->setValidator(CountValidator);
  CountEdit->setText(CountValidator->Text(Count));
  // With the old count selected, typing replaces it at once.
  CountEdit->selectAll();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addWidget(CountEdit);
  layout->addLayout(CreateStandardButtons());
}

void AddRowColDlg::TransferFromControls() { Count = CountValidator->Value(CountEdit->text()); }
