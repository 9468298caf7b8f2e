#pragma once
// Shows the wait cursor through the user services for as long as it lives, so that tests and the
// program alike see every Begin matched by its End, also when a computation throws.

#include "TUserServices.h"

class TServiceWaitCursor {
public:
  explicit TServiceWaitCursor(TUserServices& services) : Services(services) { Services.BeginWaitCursor(); }
  ~TServiceWaitCursor() { Services.EndWaitCursor(); }
  TServiceWaitCursor(const TServiceWaitCursor&) = delete;
  TServiceWaitCursor& operator=(const TServiceWaitCursor&) = delete;

private:
  TUserServices& Services;
};
