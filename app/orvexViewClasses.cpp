#include "orvexViewClasses.h"

#include <functional>
#include <typeinfo>

#include "TView.h"

namespace {

struct ViewClass {
  TDocTemplate::ViewFactory Make{};
  std::function<bool(const TView&)> Is{};
};

// The binding of a view class: made on the document of its template, recognised by its exact class.
template <class View, class Document>
ViewClass Bind() {
  return {[](TFileDocument& document) -> TView* { return new View(static_cast<Document&>(document)); },
          [](const TView& view) { return typeid(view) == typeid(View); }};
}

const ViewClass& Class(orvexViewClasses::Kind kind) {
  // In the order of the kinds. A view class is bound here as Bind<ViewClass, ORVNDoc>().
  static const ViewClass classes[orvexViewClasses::KindCount] = {
      {},  // model vectors view
      {},  // prediction view
      {},  // error distribution view
      {},  // chart view
  };
  return classes[kind];
}

}  // namespace

TDocTemplate::ViewFactory orvexViewClasses::Factory(Kind kind) { return Class(kind).Make; }

bool orvexViewClasses::Exists(Kind kind) { return static_cast<bool>(Class(kind).Make); }

bool orvexViewClasses::IsKind(const TView& view, Kind kind) {
  const ViewClass& viewClass = Class(kind);
  return viewClass.Is && viewClass.Is(view);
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
