// What the analysis dialog tests share beside QtTestSupport.h: documents with small models.
#pragma once

#include <QtTest>
#include <initializer_list>
#include <memory>

#include "QtTestSupport.h"
#include "TDocManager.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

namespace analysistest {

using namespace qttest;

inline constexpr float M = MISSING_VALUE;
inline constexpr int In = Parameter::Input;
inline constexpr int Out = Parameter::Output;
inline constexpr int Ex = Parameter::Excluded;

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
