#include "TGridState.h"

#include <QWidget>

TGridState::TGridState(QObject* parent) : QObject(parent) {}

TGridState::~TGridState() {
  // An editor still working for the state must not keep its text, nor ask it for more.
  if (this != &Hub())
    emit Hub().Released(this);
}

TGridState& TGridState::Hub() {
  // Never destroyed: editors and grids may disconnect from it while the program ends.
  static TGridState* hub = new TGridState;
  return *hub;
}

QWidget* TGridState::Owner() const { return qobject_cast<QWidget*>(parent()); }

void TGridState::Release() {
  CurrentText = nullptr;
  CanEditCurrent = nullptr;
  CommitText = nullptr;
  emit Hub().Released(this);
}
