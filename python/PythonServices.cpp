/*
 * Queues notices in order of arrival until Take hands them over, and answers questions at once
 * without queueing them.
 */
#include "PythonServices.h"

#include "document/DocumentTexts.h"

#include <utility>

TMsgAnswer PythonServices::MessageBox(const TMessageRequest& request)
{
    switch (request.Buttons) {
    case TMsgButtons::Ok:
        Messages.push_back({request.Text, request.Caption == DocumentTexts::ErrorCaption});
        return TMsgAnswer::Ok;
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel:
        break;
    }
    // A question that names no default gets Yes.
    return request.Default.value_or(TMsgAnswer::Yes);
}

std::vector<PythonServices::Message> PythonServices::Take()
{
    return std::exchange(Messages, {});
}
