#pragma once

// Result codes of the prediction, the error distribution and the penalty search. The document turns
// them into its messages; the numbers are part of that contract.
namespace EngineResult {
inline constexpr int Success = 0;
inline constexpr int NoInputOrOutput = 1;  // the model has no input or no output variable
inline constexpr int KernelWidthZero = 2;  // the kernel width came out 0 (or not a finite number above 0): nothing can be predicted
inline constexpr int NotAvailable = 3;     // some results could not be computed (all weights 0)
inline constexpr int OutOfMemory = 4;      // the work memory of the computation could not be had: nothing done
}  // namespace EngineResult
