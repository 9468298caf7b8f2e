#pragma once
// Anything that takes commands: views, MDI children, the frame, the document manager, the
// application. The frame asks the chain active view -> its MDI child -> frame -> document
// manager -> application for the first target that handles a command id; that target decides
// whether it is enabled or checked and executes it. A command no target handles is disabled.

struct TCommandState {
  bool Enabled = true;
  bool Checked = false;
};

class TCommandTarget {
public:
  virtual ~TCommandTarget() = default;

  // Does this target serve the command? Answer for the id alone, not for the current state:
  // a handled command that cannot run now is disabled through UpdateCommand.
  virtual bool HandlesCommand(int id) const;
  // Fills in the state of a handled command; it arrives enabled and not checked.
  virtual void UpdateCommand(int id, TCommandState& state);
  // Runs a handled, enabled command.
  virtual void ExecuteCommand(int id);
};
