// What the analysis dialog tests share: scripted user services that fail the running test, controls
// found by their ids, and documents with small models.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <initializer_list>
#include <memory>
#include <string>

#include "ScriptedUserServices.h"
#include "TDocManager.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

namespace analysistest {

inline constexpr float M = MISSING_VALUE;
inline constexpr int In = Parameter::Input;
inline constexpr int Out = Parameter::Output;
inline constexpr int Ex = Parameter::Excluded;

inline ScriptedUserServices::Report QtFailure() {
  return [](const std::string& failure) { QTest::qFail(failure.c_str(), __FILE__, __LINE__); };
}

template <class Control = QWidget>
Control* Child(QWidget& dialog, int id) {
  auto* control = dialog.findChild<Control*>(QString::number(id));
  if (!control)
    qFatal("no control %d", id);
  return control;
}

inline QLineEdit* Edit(QWidget& dialog, int id) { return Child<QLineEdit>(dialog, id); }
inline QString Text(QWidget& dialog, int id) { return Edit(dialog, id)->text(); }
inline void SetText(QWidget& dialog, int id, const QString& text) { Edit(dialog, id)->setText(text); }
inline void Press(QWidget& dialog, int id) { Child<QPushButton>(dialog, id)->click(); }

inline std::unique_ptr<ModelVector> Row(std::initializer_list<float> values) {
  auto row = std::make_unique<ModelVector>();
  for (float value : values)
    row->append(value);
  return row;
}

// Appends variables named by `names` with the given statuses, and the rows.
inline void Fill(EcaModel& model, std::initializer_list<const char*> names, std::initializer_list<int> statuses,
                 std::initializer_list<std::initializer_list<float>> rows) {
  auto status = statuses.begin();
  for (const char* name : names)
    model.appendVariable(new Parameter(name, *status++, 0, 0));
  for (auto values : rows)
    model.appendRow(Row(values));
}

// A document on scripted user services, without views.
struct DocumentFixture {
  explicit DocumentFixture(int penaltyMethod = EcaModel::Static, double penalty = 0.5)
      : Document(Manager, penaltyMethod, penalty) {}

  EcaModel& Model() { return Document.GetModel(); }

  // Normalizes the model as the user does; the progress it shows is forgotten.
  void Normalize() {
    QCOMPARE(Document.Normalize(nullptr), 0);
    QVERIFY(Document.IsLocked());
  }

  ScriptedUserServices Services{QtFailure()};
  TDocManager Manager{Services};
  ORVNDoc Document;
};

}  // namespace analysistest
