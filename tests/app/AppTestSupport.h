// What the application tests share beside QtTestSupport.h: menus read back as text, and answers to
// modal dialogs of the whole program.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "QtTestSupport.h"

namespace apptest {

using namespace qttest;

// The items of a menu as their texts, "-" for separators.
inline QStringList MenuItems(QMenu* menu) {
  QStringList items;
  for (QAction* action : menu->actions())
    items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  return items;
}

inline QMenu* TopMenu(QMainWindow& frame, const QString& title) {
  for (QAction* action : frame.menuBar()->actions())
    if (action->text() == title)
      return action->menu();
  return nullptr;
}

// Runs `answer` on the next modal dialog once it is up; a watchdog closes a dialog that is still
// open after five seconds, so that a broken test fails instead of hanging.
inline void AnswerModal(std::function<void(QWidget*)> answer) {
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    answer(modal);
  });
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget())
      modal->close();
  });
}

}  // namespace apptest
