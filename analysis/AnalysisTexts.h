#pragma once

// The texts of the analysis dialogs' messages, word for word as users know them (typos included).
// The search failures and the document's own messages are in DocumentTexts.
namespace AnalysisTexts {

inline constexpr const char* InformationCaption = "Information";

// The confirmation of every export that puts a table on the clipboard.
inline constexpr const char* CopiedToClipboard =
    "Data is now copyed to the Clipboard.\nSwitch to your target application and select Paste to view the data!";

// Penalty coefficient search.
inline constexpr const char* SearchBoundsReversed =
    "The lower search bound must be smaller than the upper search bound!";

// Two-parametric analysis.
inline constexpr const char* SameInputs = "Both input variables are the same.\nThey must be different!";
inline constexpr const char* SameFromAndTo = "From and To fields must be different!";
inline constexpr const char* TooFewVariablesToAnalyse =
    "Can not run two-parametric analysis!\nThere must be at least two input variables and one output variable!";
inline constexpr const char* ModelNotNormalized =
    "Can not run two-parametric analysis!\nNormalize the model vectors first (Normalize+Lock)!";
// printf format with the number of grid points (%d) per direction, columns first.
inline constexpr const char* GridTooLarge =
    "A grid of %d x %d prediction vectors of this model needs more memory than there is!\nChoose fewer intervals!";
// The description of the files the tables are saved in.
inline constexpr const char* CsvFiles = "Comma delimited";

// Copy results.
inline constexpr const char* NoContentsChecked =
    "At least one option must be checked.\nCheck either Filtration or Verification!";
inline constexpr const char* NoOutputSelected = "No output variable is selected.\nSelect one!";

}  // namespace AnalysisTexts
