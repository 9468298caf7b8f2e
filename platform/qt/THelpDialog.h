#pragma once
// Base of the program's dialogs. Each dialog has a help topic (its help context number; 0
// means none): F1 and the Help button (control 9) open the help window at that topic.
// OK validates every line edit that has a TFilterValidator, in the order the edits were made;
// the first invalid one shows its validator's error box through the user services, takes the
// focus and keeps the dialog open. Then the dialog checks what involves several controls
// (ValidateTogether).
//
// Dialogs create their controls in code with the old control ids as object names
// (QString::number(id)), so that tests find them by id; CreateButton does that for the push
// buttons OK (1), Cancel (2) and Help (9) and wires them up.
//
// Values travel through a plain record of the dialog: it fills its controls from the record when
// it is built and writes them back in TransferFromControls, which accept() calls only after every
// edit passed its check, so a record never sees a value the dialog refused.

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class TUserServices;

class THelpDialog : public QDialog {
  Q_OBJECT
public:
  enum : int { IdOk = 1, IdCancel = 2, IdHelp = 9 };

  THelpDialog(QWidget* parent, TUserServices& services, quint32 helpContext = 0);

  quint32 HelpContext() const { return Context; }
  void SetHelpContext(quint32 context) { Context = context; }
  TUserServices& Services() const { return UserServices; }

  // A push button named by its id; OK accepts (with validation), Cancel rejects, Help shows
  // the help topic. OK is the default button.
  QPushButton* CreateButton(int id, const QString& text);
  // OK, Cancel and Help in a row, right-aligned, for the bottom of a dialog.
  QHBoxLayout* CreateStandardButtons();

  // Opens the help window at the dialog's topic; nothing when the context is 0.
  void ShowHelp();

  // True when every validated edit is valid; see above.
  bool ValidateAll();

  void accept() override;

protected:
  // Checks that involve more than one control, once every edit passed its own: shows its own
  // message through the user services and answers false to keep the dialog open. None here.
  virtual bool ValidateTogether() { return true; }
  // Writes the controls into the dialog's record; called by accept() after validation.
  virtual void TransferFromControls() {}

private:
  TUserServices& UserServices;
  quint32 Context;
};
