// What every QtTest of a window shares: scripted user services that fail the running test, the
// controls of a dialog found by their ids, and answers to modal dialogs.
//
// The program's dialogs name every control by its numeric id (objectName "101"), as the old dialog
// resources numbered them, so a test finds a control by the id constant the dialog publishes. A
// control that is missing stops the test at once with its id, rather than crashing on a null pointer
// further on.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

#include "ScriptedUserServices.h"

namespace qttest {

// For ScriptedUserServices: an unexpected message or file choice fails the running test.
inline ScriptedUserServices::Report QtFailure() {
  return [](const std::string& failure) { QTest::qFail(failure.c_str(), __FILE__, __LINE__); };
}

// The control of `parent` with the id `id`, of the class `Control`.
template <class Control = QWidget>
Control* Child(QWidget& parent, int id) {
  auto* control = parent.findChild<Control*>(QString::number(id));
  if (!control)
    qFatal("no %s with the id %d in \"%s\"", Control::staticMetaObject.className(), id,
           qPrintable(parent.windowTitle()));
  return control;
}

inline QLineEdit* Edit(QWidget& parent, int id) { return Child<QLineEdit>(parent, id); }
inline QString Text(QWidget& parent, int id) { return Edit(parent, id)->text(); }
inline void SetText(QWidget& parent, int id, const QString& text) { Edit(parent, id)->setText(text); }
inline void Press(QWidget& parent, int id) { Child<QPushButton>(parent, id)->click(); }

// Answers the next modal dialog as soon as it shows. A dialog that is still open two seconds after
// it showed (or after it was answered) is rejected, so a test never hangs in a modal loop.
class DialogAnswer : public QObject {
public:
  explicit DialogAnswer(std::function<void(QDialog&)> answer) : Answer(std::move(answer)) {
    connect(&Poll, &QTimer::timeout, this, &DialogAnswer::Look);
    Poll.start(10);
    Clock.start();
  }
  ~DialogAnswer() override { Poll.stop(); }

  bool Shown = false;
  QString Title;

private:
  void Look() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (Clock.elapsed() > 2000)
        Poll.stop();
      return;
    }
    if (!Shown) {
      Shown = true;
      Title = dialog->windowTitle();
      Clock.restart();
      Answer(*dialog);
    } else if (Clock.elapsed() > 2000) {
      dialog->reject();  // the watchdog: the answer did not close it
    }
  }

  std::function<void(QDialog&)> Answer;
  QTimer Poll;
  QElapsedTimer Clock;
};

}  // namespace qttest
