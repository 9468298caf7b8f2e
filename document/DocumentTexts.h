#pragma once

// The texts of the document's messages and questions, word for word as users and their scripts
// know them (typos and double blanks included).
namespace DocumentTexts {

// Captions.
inline constexpr const char* ErrorCaption = "ERROR";
inline constexpr const char* WarningCaption = "WARNING";
inline constexpr const char* QuestionCaption = "QUESTION";
inline constexpr const char* ProgressCaption = "Wait, please!";

// Progress texts.
inline constexpr const char* Loading = "Loading in progress...";
inline constexpr const char* Saving = "Saving in progress...";
inline constexpr const char* Normalization = "Normalization in progress...";
inline constexpr const char* Denormalization = "Denormalization in progress...";
inline constexpr const char* Renormalization = "Renormalization in progress...";
inline constexpr const char* Prediction = "Prediction in progress...";
inline constexpr const char* ErrorEstimation = "Error estimation in progress...";

// Errors and warnings.
inline constexpr const char* LoadError =
    "An error occurred during loading process!\nInput file structure is probably corrupted!";
inline constexpr const char* AlmostEmptyModel = "One can not normalize an empty or almost empty model.";
// Normalization needs two values in every column; this one tells a column of one value from an
// empty one (string 10065), which it is not.
inline constexpr const char* SingleValueColumn =
    "One column in the spreadsheet has only one value!\nA: Delete the column or\nB: Enter more values into the column.";
inline constexpr const char* PredictionWithoutVariables =
    "Can not run prediction! \nThere must be at least one  input and one output variable!";
inline constexpr const char* PredictionWithoutInputValues =
    "Can not run prediction, if there are no input values! Enter some values first!";
inline constexpr const char* PredictionNotAvailable =
    "Some predictions were not computed (N/A cells)!\nSpecified penalty coefficient is too small.";
inline constexpr const char* PredictionFailed = "An error occurred during prediction process!";
inline constexpr const char* EstimationWithoutVariables =
    "Can not calculate error estimation!\nThere must be at least one input and one output variable!";
inline constexpr const char* EstimationNotAvailable =
    "Some error estimations were not computed (N/A cells)!\nSpecified penalty coefficient is too small.";
inline constexpr const char* EstimationWithoutOutputs =
    "There are no output variables!\nThere must be at least one output variable!";
inline constexpr const char* EstimationFailed = "Specified penalty coefficient is too small. \nIncrease the penalty coefficient!";
// A prediction or error estimation whose work memory could not be had (EngineResult::OutOfMemory).
inline constexpr const char* NotEnoughMemory =
    "There is not enough memory for this computation!\nClose other programs or use a smaller model.";
inline constexpr const char* EmptyBase = "The rows can be deleted only if the base is not empty!";
inline constexpr const char* KeepTwoVariables =
    "At least two variables must be present in the model. You can not delete them all.";
inline constexpr const char* KeepTwoModelVectors =
    "At least two model vectors must be present in the model. You can not delete them all.";
inline constexpr const char* KeepOnePredictVector =
    "At least one prediction vector must be present in the prediction view. You can not delete them all.";
inline constexpr const char* PredictionFileNotCompatible =
    "The specified file is not compatible.\nA new prediction will not be opened!";
// printf format with the path (%s).
inline constexpr const char* WriteFailed =
    "The file could not be written:\n%s\n\nThe data were not saved; a previous version of the file is unchanged.";

// A file whose model reads but whose prediction part does not. printf format: the file name (%s), the
// place (%s: "line 7" of a CSV file, "prediction vector 3" or "byte 120" of a model file), the number
// of prediction vectors kept (%d) and the title of the copy (%s).
inline constexpr const char* PredictionPartDamaged =
    "The predictions in %s are damaged at %s.\n"
    "The prediction vectors read whole before that place are kept (%d).\n"
    "The document opens as the untitled copy \"%s\": Save asks for a name, and the file stays as it is.";
// Added to the file name in the title of that copy.
inline constexpr const char* RecoveredSuffix = " (recovered)";

// The model vectors view's refusal to save a normalized model as CSV, which has no normalized state.
inline constexpr const char* CsvOfNormalizedModel =
    "Data can be saved in CSV format only when model vectors are not normalized!\nDenormalize model vectors first!";
// Failures of the penalty coefficient search (EcaModel::OptimizePenalty results 1 to 3), shown by the
// optimization dialog and the command-line tool.
inline constexpr const char* SearchRangeTooNarrow = "The range may be too narrow.\nTry to specify larger upper bound!";
inline constexpr const char* SearchOptimumBelowLowerBound =
    "The optimum has not been found!\nSpecify smaller lower bound or increase precision!";
inline constexpr const char* SearchOptimumAboveUpperBound =
    "The optimum has not been found!\nSpecify larger upper bound or increase precision!";

// Questions.
inline constexpr const char* SaveOnClose = "The last view was closed!\nDo you want to save the document?";
inline constexpr const char* ResultsWillBeLost =
    "The results of prediction and error estimation will be lost!\nDo you want to continue?";
inline constexpr const char* EstimationWillBeLost = "Current error estimation will be lost!\nDo you want to continue?";
inline constexpr const char* ChangeNormalizationMethod =
    "Model vectors are already normalized with another method!\nDo you really want to change the normalization "
    "method?";
inline constexpr const char* Recalculate =
    "Do you want to calculate a new prediction and a new error estimation?";
inline constexpr const char* RecalculateAfterMethodChange =
    "Do you want to calculate new prediction and new error estimation?";

}  // namespace DocumentTexts
