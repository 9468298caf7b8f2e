/*
 * Gives targets defaults that claim no command and do nothing.
 */
#include "TCommandTarget.h"

bool TCommandTarget::HandlesCommand(int) const { return false; }

void TCommandTarget::UpdateCommand(int, TCommandState&) {}

void TCommandTarget::ExecuteCommand(int) {}
