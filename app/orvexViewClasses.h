#pragma once
// The four view classes of a document and how the application makes and recognises them. A kind
// whose class does not exist yet has no factory: its template makes no view and its show-view
// command stays disabled. Binding a view class is one line in orvexViewClasses.cpp.

#include "TDocTemplate.h"

class TView;

class orvexViewClasses {
public:
  enum Kind { ModelVectors, Prediction, ErrorDistribution, Chart, KindCount };

  // Makes a view of the kind on a document; empty while the kind has no class.
  static TDocTemplate::ViewFactory Factory(Kind kind);
  static bool Exists(Kind kind);
  // Is the view of exactly that class? (The prediction and error distribution views derive from
  // the model vectors view and are not model vectors views.)
  static bool IsKind(const TView& view, Kind kind);
  // The small icon of the MDI child of a view of the kind (resource id).
  static int SmallIcon(Kind kind);
};
