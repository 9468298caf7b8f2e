/*
 * Gives dialogs a shared way to offer help and to refuse bad input. A click on OK runs the virtual
 * accept, which checks the edits singly, then together, and only after that copies the controls
 * out and closes. F1 and the Help button both end in ShowHelp.
 */
#include "THelpDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "TFilterValidator.h"
#include "THelpWindow.h"
#include "TUserServices.h"

THelpDialog::THelpDialog(QWidget* parent, TUserServices& services, quint32 helpContext)
    : QDialog(parent), UserServices(services), Context(helpContext) {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, &THelpDialog::ShowHelp);
}

QPushButton* THelpDialog::CreateButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::number(id));
  switch (id) {
  case IdOk:
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &THelpDialog::accept);
    break;
  case IdCancel: connect(button, &QPushButton::clicked, this, &THelpDialog::reject); break;
  // Without auto-default off, Enter could press Help instead of OK while Help has the focus.
  case IdHelp:
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &THelpDialog::ShowHelp);
    break;
  default: break;
  }
  return button;
}

QHBoxLayout* THelpDialog::CreateStandardButtons() {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(CreateButton(IdOk, tr("OK")));
  row->addWidget(CreateButton(IdCancel, tr("Cancel")));
  row->addWidget(CreateButton(IdHelp, tr("&Help")));
  return row;
}

void THelpDialog::ShowHelp() {
  if (Context != 0)
    THelpWindow::ShowTopic(Context);
}

// The search covers nested children too. Disabled edits and edits without a TFilterValidator are
// passed over, and the first failure ends the loop, so the user sees one message at a time.
bool THelpDialog::ValidateAll() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    const auto* validator = qobject_cast<const TFilterValidator*>(edit->validator());
    if (!validator || !edit->isEnabled() || validator->IsValid(edit->text()))
      continue;
    UserServices.MessageBox(validator->ErrorMessage());
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  return true;
}

void THelpDialog::accept() {
  if (!ValidateAll() || !ValidateTogether())
    return;
  TransferFromControls();
  QDialog::accept();
}
