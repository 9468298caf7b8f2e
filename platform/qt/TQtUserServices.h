#pragma once
// The Qt side of the user services, all but progress: message boxes (QMessageBox), file
// dialogs over the document kinds (QFileDialog), the error beep and the wait cursor. The
// application derives from it and adds the progress window.
//
// The pieces are also offered one by one (CreateMessageBox, CreateFileDialog, AnswerOf,
// ChoiceOf) so that they can be checked without running a modal loop.

#include <QString>
#include <QStringList>

#include "TUserServices.h"

class QAbstractButton;
class QFileDialog;
class QMessageBox;
class QWidget;

class TQtUserServices : public TUserServices {
public:
  // dialogParent: the window that owns boxes and dialogs without an owner view (usually the
  // main window); may be nullptr.
  explicit TQtUserServices(QWidget* dialogParent = nullptr) : DialogParent(dialogParent) {}

  void SetDialogParent(QWidget* parent) { DialogParent = parent; }

  TMsgAnswer MessageBox(const TMessageRequest& request) override;
  std::optional<TFileChoice> ChooseFile(const TFileRequest& request) override;
  void ErrorBeep() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  // A message box set up for the request: text, caption, icon, buttons, default button.
  static QMessageBox* CreateMessageBox(const TMessageRequest& request, QWidget* parent);
  // The answer of a box made by CreateMessageBox once it was closed by that button (nullptr:
  // closed without a button).
  static TMsgAnswer AnswerOf(const QMessageBox& box, const QAbstractButton* clicked, TMsgButtons buttons);

  // A file dialog for the request: one name filter per kind ("ORVEX files (*.orv)"), the
  // request's kind selected, its default extension added to names typed without one.
  static QFileDialog* CreateFileDialog(const TFileRequest& request, QWidget* parent);
  // The name filter of a kind; patterns match in either letter case ("*.CSV" also "*.csv").
  static QString NameFilter(const TFileKind& kind);
  // Path and kind of a dialog made by CreateFileDialog after it was accepted.
  static TFileChoice ChoiceOf(const QFileDialog& dialog, const TFileRequest& request);

  // The window of a view that asks, else the dialog parent.
  QWidget* OwnerWindow(const TView* owner) const;

private:
  QWidget* DialogParent;
};
