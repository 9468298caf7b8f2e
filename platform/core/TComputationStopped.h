#pragma once
// Thrown from a progress report once the user stopped the computation that reports (Cancel or
// Escape in the progress window). It travels up through the engine, which leaves behind only what
// it wrote into the copy it computed in, to the place that started the computation, where
// TUserServices::RunComputation catches it. It is no std::exception on purpose: code that turns
// std::exception into a result code (memory running out) must let a stop pass.
struct TComputationStopped {};
