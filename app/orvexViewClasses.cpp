/*
 * Pairs each view kind with a factory and an exact-type test for views on ORVNDoc documents, kept
 * in an array indexed by the kind, and maps kinds to window icon ids.
 */
#include "orvexViewClasses.h"

#include "ORVCorrGraphView.h"
#include "ORVNEditView.h"
#include "ORVNErrorView.h"
#include "ORVNPredictionView.h"
#include "document/ORVNDoc.h"

orvexViewClasses orvexViewClasses::Program() {
  orvexViewClasses classes;
  classes.Bind(ModelVectors, Of<ORVNEditView, ORVNDoc>())
      .Bind(Prediction, Of<ORVNPredictionView, ORVNDoc>())
      .Bind(ErrorDistribution, Of<ORVNErrorView, ORVNDoc>())
      .Bind(Chart, Of<ORVCorrGraphView, ORVNDoc>());
  return classes;
}

orvexViewClasses& orvexViewClasses::Bind(Kind kind, ViewClass viewClass) {
  // Binding a kind again replaces its earlier class. KindCount is one past the array's end and
  // must not be passed.
  Classes[kind] = std::move(viewClass);
  return *this;
}

int orvexViewClasses::SmallIcon(Kind kind) {
  switch (kind) {
  case ModelVectors: return 8;
  case Prediction: return 7;
  case ErrorDistribution: return 9;
  case Chart: return 10;
  case KindCount: break;
  }
  return 0;
}
