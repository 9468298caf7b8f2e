/*
 * Turns toolkit-neutral requests for messages and files into Qt dialogs and their outcome back
 * into neutral answers. MessageBox and ChooseFile each build a dialog with a Create function, run
 * it modally, read the result with AnswerOf or ChoiceOf and then delete it. File kinds are matched
 * by position, so the dialog's name filters must stay in the order of the request's kinds.
 */
#include "TQtUserServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "TView.h"

namespace {

QMessageBox::Icon IconOf(TMsgIcon icon) {
  switch (icon) {
  case TMsgIcon::Stop: return QMessageBox::Critical;
  case TMsgIcon::Question: return QMessageBox::Question;
  case TMsgIcon::Warning: return QMessageBox::Warning;
  case TMsgIcon::Information: return QMessageBox::Information;
  case TMsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(TMsgAnswer answer) {
  switch (answer) {
  case TMsgAnswer::Ok: return QMessageBox::Ok;
  case TMsgAnswer::Yes: return QMessageBox::Yes;
  case TMsgAnswer::No: return QMessageBox::No;
  case TMsgAnswer::Cancel: return QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

TMsgAnswer TQtUserServices::MessageBox(const TMessageRequest& request) {
  // The caller owns the box even when it has a parent; deleting it here keeps closed boxes from
  // piling up under a long-lived main window.
  QMessageBox* box = CreateMessageBox(request, OwnerWindow(request.Owner));
  box->exec();
  // The clicked button belongs to the box, so the answer is read before the box is deleted.
  const TMsgAnswer answer = AnswerOf(*box, box->clickedButton(), request.Buttons);
  delete box;
  return answer;
}

std::optional<TFileChoice> TQtUserServices::ChooseFile(const TFileRequest& request) {
  QFileDialog* dialog = CreateFileDialog(request, OwnerWindow(request.Owner));
  std::optional<TFileChoice> choice;
  // A cancelled dialog leaves the choice empty, which is how the caller learns that no file was
  // picked.
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
    choice = ChoiceOf(*dialog, request);
  delete dialog;
  return choice;
}

void TQtUserServices::ErrorBeep() { QApplication::beep(); }

// Qt stacks override cursors, so each call needs its own EndWaitCursor.
void TQtUserServices::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TQtUserServices::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

QMessageBox* TQtUserServices::CreateMessageBox(const TMessageRequest& request, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setText(QString::fromStdString(request.Text));
  box->setWindowTitle(QString::fromStdString(request.Caption));
  box->setIcon(IconOf(request.Icon));
  switch (request.Buttons) {
  case TMsgButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
  case TMsgButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
  case TMsgButtons::YesNoCancel:
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    break;
  }
  // Without a default in the request the first button gets it: Ok in a box with Ok alone, Yes in
  // the other two.
  const TMsgAnswer first = request.Buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Yes;
  // A default that is not among the buttons shown gives a null button here, and Qt then picks the
  // default itself.
  if (auto* button = qobject_cast<QPushButton*>(box->button(ButtonOf(request.Default.value_or(first)))))
    box->setDefaultButton(button);
  return box;
}

TMsgAnswer TQtUserServices::AnswerOf(const QMessageBox& box, const QAbstractButton* clicked, TMsgButtons buttons) {
  // standardButton only looks the button up but takes a non-const pointer, hence the cast.
  switch (clicked ? box.standardButton(const_cast<QAbstractButton*>(clicked)) : QMessageBox::NoButton) {
  case QMessageBox::Ok: return TMsgAnswer::Ok;
  case QMessageBox::Yes: return TMsgAnswer::Yes;
  case QMessageBox::No: return TMsgAnswer::No;
  case QMessageBox::Cancel: return TMsgAnswer::Cancel;
  default: break;
  }
  // Closed without a button: what Escape means for these buttons.
  switch (buttons) {
  case TMsgButtons::Ok: return TMsgAnswer::Ok;
  case TMsgButtons::YesNo: return TMsgAnswer::No;
  case TMsgButtons::YesNoCancel: return TMsgAnswer::Cancel;
  }
  return TMsgAnswer::Cancel;
}

// Splits the kind's filter at semicolons and adds the lower and upper case form of each pattern
// once. A description "Tables" with "*.CSV; *.txt" gives "Tables (*.CSV *.csv *.txt *.TXT)".
QString TQtUserServices::NameFilter(const TFileKind& kind) {
  QStringList patterns;
  for (const QString& pattern : QString::fromStdString(kind.Filter).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    for (const QString& variant : {trimmed, trimmed.toLower(), trimmed.toUpper()})
      if (!patterns.contains(variant))
        patterns.append(variant);
  }
  // Both texts go into a single arg call, so a percent sign in the description is not taken for a
  // place marker.
  return QStringLiteral("%1 (%2)").arg(QString::fromStdString(kind.Description), patterns.join(QLatin1Char(' ')));
}

QFileDialog* TQtUserServices::CreateFileDialog(const TFileRequest& request, QWidget* parent) {
  auto* dialog = new QFileDialog(parent);
  const bool save = request.Mode == TFileDialogMode::Save;
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The option is the negative of the request: it is set when no question is wanted.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.PromptOverwrite);
  QStringList filters;
  for (const TFileKind& kind : request.Kinds)
    filters.append(NameFilter(kind));
  dialog->setNameFilters(filters);
  // A kind outside the list, such as -1, leaves the dialog's own selection and sets no default
  // extension.
  if (request.Kind >= 0 && request.Kind < filters.size()) {
    dialog->selectNameFilter(filters[request.Kind]);
    dialog->setDefaultSuffix(QString::fromStdString(request.Kinds[static_cast<size_t>(request.Kind)].DefaultExt));
  }
  // The default extension follows the kind the user picks.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, request](const QString& filter) {
    // The lambda holds its own copy of the request, since this runs after CreateFileDialog has
    // returned.
    const int kind = dialog->nameFilters().indexOf(filter);
    if (kind >= 0 && kind < static_cast<int>(request.Kinds.size()))
      dialog->setDefaultSuffix(QString::fromStdString(request.Kinds[static_cast<size_t>(kind)].DefaultExt));
  });
  if (!request.Path.empty()) {
    // For "/data/a.orv" the dialog starts in /data and, when saving, proposes a.orv; a path that
    // is a directory is itself the start.
    const QFileInfo start(QString::fromStdString(request.Path));
    if (start.isDir()) {
      dialog->setDirectory(start.absoluteFilePath());
    } else {
      dialog->setDirectory(start.absolutePath());
      if (save)
        dialog->selectFile(start.fileName());
    }
  }
  return dialog;
}

TFileChoice TQtUserServices::ChoiceOf(const QFileDialog& dialog, const TFileRequest& request) {
  TFileChoice choice;
  const QStringList files = dialog.selectedFiles();
  if (!files.isEmpty())
    choice.Path = files.front().toStdString();
  // indexOf gives -1 for a filter it does not find, which becomes kind 0.
  choice.Kind = std::max(0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
  if (choice.Kind >= static_cast<int>(request.Kinds.size()))
    choice.Kind = 0;
  return choice;
}

QWidget* TQtUserServices::OwnerWindow(const TView* owner) const {
  // A cross cast: a view that is also a widget is found through its TView side, while a null owner
  // or a view without a window falls to the dialog parent.
  if (const auto* widget = dynamic_cast<const QWidget*>(owner))
    return const_cast<QWidget*>(widget)->window();
  return DialogParent;
}
