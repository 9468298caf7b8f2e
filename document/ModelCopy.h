#pragma once

#include "engine/EcaModel.h"

#include <memory>

// A copy of a prediction model to compute in while the original stays as it is for everyone
// else: the same model vectors (values and comments), variables and settings, normalized or not,
// and the same progress callback and step. The error models stay empty, since every computation
// that runs on the copy computes its own. Results then go back into the original only when the
// computation ends well, so that a stopped one leaves nothing half-written behind.
std::unique_ptr<EcaModel> CopyModel(const EcaModel& model);
