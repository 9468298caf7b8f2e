#pragma once
// The four view classes of a document and how the application makes and recognises them. A kind
// without a class has no factory: its template makes no view and its show-view command stays
// disabled. The program's classes are bound in Program(), one line per class:
//
//   classes.Bind(ModelVectors, Of<ORVNEditView, ORVNDoc>());
//
// Tests bind classes of their own.

#include <array>
#include <functional>
#include <typeinfo>

#include "TDocTemplate.h"
#include "TView.h"

class orvexViewClasses {
public:
  enum Kind { ModelVectors, Prediction, ErrorDistribution, Chart, KindCount };

  struct ViewClass {
    TDocTemplate::ViewFactory Make{};
    std::function<bool(const TView&)> Is{};
  };

  // The view classes of the program.
  static orvexViewClasses Program();

  // A class View made on documents of class Document (View(Document&)) and recognised by its
  // exact class: the prediction and error distribution views derive from the model vectors view
  // and are not model vectors views.
  template <class View, class Document>
  static ViewClass Of() {
    return {[](TFileDocument& document) -> TView* { return new View(static_cast<Document&>(document)); },
            [](const TView& view) { return typeid(view) == typeid(View); }};
  }

  orvexViewClasses& Bind(Kind kind, ViewClass viewClass);

  // Makes a view of the kind on a document; empty while the kind has no class.
  TDocTemplate::ViewFactory Factory(Kind kind) const { return Classes[kind].Make; }
  bool Exists(Kind kind) const { return static_cast<bool>(Classes[kind].Make); }
  bool IsKind(const TView& view, Kind kind) const { return Classes[kind].Is && Classes[kind].Is(view); }

  // The small icon (resource id) of the window of a view of the kind.
  static int SmallIcon(Kind kind);

private:
  std::array<ViewClass, KindCount> Classes{};
};
