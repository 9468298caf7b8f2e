// What the view tests share beside QtTestSupport.h: a small normalized model, and a document shown
// in a view inside a window with the shared cell editor, as the program shows it.
#pragma once

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "AppValues.h"
#include "QtTestSupport.h"
#include "TCellEdit.h"
#include "TCellWindow.h"
#include "TDocManager.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

namespace viewtest {

using namespace qttest;

// Inputs A and B (range 0 to 10), output C (about A + B + 1) and D, excluded, over seven model
// vectors, the last of which has no output when `missingOutput`; then normalized.
inline void FillSmallModel(ORVNDoc& document, bool missingOutput = false) {
  EcaModel& model = document.GetModel();
  const char* names[] = {"A", "B", "C", "D"};
  const int statuses[] = {Parameter::Input, Parameter::Input, Parameter::Output, Parameter::Excluded};
  for (int i = 0; i < 4; ++i)
    model.appendVariable(new Parameter(names[i], statuses[i], i < 2 ? 0 : 1, i < 2 ? 10 : 16));
  const float rows[][4] = {{0, 0, 1, 5}, {1, 2, 3, 5}, {2, 1, 4.5f, 6}, {4, 4, 9, 7},
                           {6, 3, 9.5f, 8}, {8, 8, 16, 9}, {10, 5, 15, 1}};
  for (const auto& values : rows) {
    auto vector = std::make_unique<ModelVector>(4);
    for (int i = 0; i < 4; ++i)
      (*vector)[i] = values[i];
    model.appendRow(std::move(vector));
  }
  if (missingOutput)
    model.vector(6)[2] = MISSING_VALUE;
  QCOMPARE(document.Normalize(nullptr), 0);
}

// A document with scripted user services; Show puts a view of it into a window with the shared
// editor.
struct DocumentWindow {
  DocumentWindow() {
    App().CharWidth = 8;
    App().CharHeight = 16;
    App().CommentWidth = 20;
    auto* layout = new QVBoxLayout(&Window);
    Editor = new TCellEdit(&Window);
    App().CellEdit = Editor;
    layout->addWidget(Editor);
  }
  DocumentWindow(const DocumentWindow&) = delete;
  DocumentWindow& operator=(const DocumentWindow&) = delete;
  ~DocumentWindow() {
    delete ShownView;
    App().CellEdit = nullptr;
  }

  template <class ViewClass>
  ViewClass& Show() {
    auto* view = new ViewClass(Document);
    ShownView = view;
    view->SetDocTitle(Document.GetTitle());
    Window.layout()->addWidget(view);  // below the editor, taking the rest
    Window.resize(900, 500);
    Window.show();
    Window.activateWindow();
    if (!QTest::qWaitForWindowActive(&Window))
      qWarning("window not active");
    view->setFocus();
    return *view;
  }

  // Types as a user does: each key goes to whatever has the focus. A modal dialog that just
  // closed may have left the window inactive; a user would be back in it.
  void Type(const QString& text) {
    for (QChar character : text) {
      if (QApplication::activeWindow() != &Window) {
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
      }
      QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
    }
  }

  EcaModel& Model() { return Document.GetModel(); }

  ScriptedUserServices Services{QtFailure()};
  TDocManager Manager{Services};
  ORVNDoc Document{Manager, EcaModel::Static, 0.15};
  QWidget Window;
  TCellEdit* Editor;
  QWidget* ShownView = nullptr;
};

}  // namespace viewtest
