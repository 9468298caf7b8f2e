#pragma once

#include "TSilentUserServices.h"

#include <string>
#include <vector>

// The user services of the Python module: nobody watches a script, so the document's questions are
// answered with their default button at once (as orvex-cli does: Yes before results are discarded
// or recomputed), no file is ever chosen, progress is not drawn, and every message the document
// gives is kept for the module to turn into an exception (an error) or a Python warning.
class PythonServices : public TSilentUserServices {
public:
    struct Message {
        std::string Text;
        bool Error;  // "ERROR" (the command failed), otherwise a warning on a result that stands
    };

    TMsgAnswer MessageBox(const TMessageRequest& request) override;

    // The messages given since the last call, oldest first; the list is emptied.
    std::vector<Message> Take();

private:
    std::vector<Message> Messages;
};
