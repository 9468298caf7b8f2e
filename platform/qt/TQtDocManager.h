#pragma once
// The document manager of the interactive program: every view it makes goes into an MDI child
// of the frame, every view it closes takes its child window with it, and it takes the Open
// command (24332, a file dialog over the visible templates through the user services).
// New (24331) is the application's: it asks for the model size first and then calls FileNew.

#include "TCommandTarget.h"
#include "TDocManager.h"

class TMDIFrame;

class TQtDocManager : public TDocManager, public TCommandTarget {
public:
  enum : int { CmFileOpen = 24332 };

  TQtDocManager(TUserServices& services, TMDIFrame& frame);
  // Closes the remaining documents (without questions) while the frame still holds their views.
  ~TQtDocManager() override;

  TMDIFrame& Frame() const { return MainFrame; }

  bool HandlesCommand(int id) const override;
  void ExecuteCommand(int id) override;

protected:
  void PostViewCreated(TView& view) override;
  void DestroyView(TView& view) override;
  // Activates the view's child window (restored if it was minimized).
  void PresentView(TView& view) override;

private:
  TMDIFrame& MainFrame;
};
