/*
 * orvexdll.h - the public interface of the prediction library orvex32.
 *
 * The library predicts the outputs of a case as a kernel-weighted average of the outputs of all
 * model vectors of a model: weight exp(-d / h), d the squared distance over the normalized inputs,
 * h the kernel width derived from one penalty coefficient. There is no training step. It computes
 * with the engine of the interactive program orvex and reads CSV model files with the program's own
 * reader, so its numbers are the program's to the last bit.
 *
 * Usage: create a model (ovCreateModel and ovSetVariable, ovCreateModelFromCSVFile, or an ovModel
 * record of your own), ovNormalize it once, call ovPrediction for any number of cases (or
 * ovPredictMany for many at once, on every core), ovDenormalize before reading the model vectors
 * back in your units, ovDeleteModel a model that the library created. ovErrorDistribution and
 * ovOptimizePenalty tell how well the model predicts and which penalty coefficient suits it best.
 *
 * Calling convention: the platform's C calling convention. There is no stdcall on x86-64 Linux;
 * the exports keep their plain, undecorated names, so dlsym(handle, "ovPrediction") finds them.
 * Integers are 32-bit int, values 32-bit IEEE float.
 *
 * Indices: model vectors count from 1 to nMV, variables from 1 to nVar, in the model's order
 * (the ni inputs first, then the outputs).
 *
 * Result codes: 0 (OV_OK) is success, a failure is one of the negative codes below; each function
 * lists those it gives. Functions that answer a count or a stored value answer it in place of 0.
 *
 * Records: every function that takes a model accepts a record made by the library or one that the
 * caller built in its own memory (see ovModel). A caller's record with a negative count, or with a
 * null array that its counts need, is refused with OV_E_BAD_RECORD instead of being read.
 *
 * Threads: the library keeps no state of its own between calls. Calls on different models may run
 * at the same time on any threads. One model must not be used by two calls at once, except calls
 * that only read it (ovPrediction, ovPredictMany, ovErrorDistribution, ovOptimizePenalty, the
 * counts and the getters) while nothing modifies it. ovPredictMany, ovErrorDistribution and
 * ovOptimizePenalty run on threads of their own, which end before the call returns; their results
 * do not depend on the number of threads.
 *
 * Locale: numbers in files are read the same in every locale (a decimal point, never a comma),
 * whatever setlocale the calling program made.
 *
 * Versions: a newer library with the same major version (the same soname, liborvex32.so.1) keeps
 * every function of an older one with its meaning and codes; it may add functions and codes.
 */
#ifndef ORVEXDLL_H
#define ORVEXDLL_H

#ifdef __cplusplus
extern "C" {
#endif

#include <stdint.h>

/* The library is built with hidden symbols; only what carries OV_API is exported. */
#if defined(__GNUC__)
#define OV_API __attribute__((visibility("default")))
#else
#define OV_API
#endif

/* ---- Versions ------------------------------------------------------------------------------ */

/* The version of this header. ovVersion and ovGetVersion tell the version of the library that was
   loaded, which may be newer. */
#define OV_VERSION_MAJOR 1
#define OV_VERSION_MINOR 23
#define OV_VERSION_PATCH 0
#define OV_VERSION_STRING "1.23.0"
/* major * 10000 + minor * 100 + patch, what ovVersion answers: 12300 is 1.23.0. */
#define OV_VERSION_NUMBER (OV_VERSION_MAJOR * 10000 + OV_VERSION_MINOR * 100 + OV_VERSION_PATCH)
/* major * 100 + minor, what ovGetVersion answers: 123 is 1.23. */
#define OV_VERSION (OV_VERSION_MAJOR * 100 + OV_VERSION_MINOR)

/* ---- Result codes -------------------------------------------------------------------------- */

#define OV_OK 0
/* The penalty coefficient is not a finite number greater than 0. */
#define OV_E_PENALTY (-1)
/* The model has no input (ni < 1) or no output (ni >= nVar) variable. */
#define OV_E_NO_INPUT_OR_OUTPUT (-2)
/* Prediction impossible: the kernel width came out 0, every weight is 0, or the case's inputs or
   its outputs would not be finite numbers; the outputs are set to OV_MISSING_VALUE. */
#define OV_E_NOT_PREDICTABLE (-3)
/* A model vector holds no value at all (every value is OV_MISSING_VALUE). */
#define OV_E_EMPTY_MODEL_VECTOR (-4)
/* A variable has fewer than two values. */
#define OV_E_TOO_FEW_VALUES (-5)
/* A variable's scale is 0 (all its values are equal). */
#define OV_E_ZERO_SCALE (-6)
/* The file cannot be opened (it does not exist, cannot be read, or is not a regular file). */
#define OV_E_CANNOT_OPEN (-7)
/* The first line of the CSV file does not give the sizes. */
#define OV_E_NO_SIZES (-8)
/* Invalid sizes for a new model, or out of memory (or other system resources). */
#define OV_E_OUT_OF_MEMORY (-9)
/* The model pointer is null. */
#define OV_E_NULL_MODEL (-10)
/* A model-vector or variable index is out of range. */
#define OV_E_INDEX (-11)
/* A number is not finite where it must be: normalization would give an offset or a scale that is
   not a finite number, or the model holds an offset or scale (or, for the error distribution and
   the penalty search, a value) that is not one. */
#define OV_E_NOT_FINITE (-12)
/* The sizes of the CSV file do not fit the packed result of ovGetCSVFileModelSize. */
#define OV_E_SIZE_TOO_LARGE (-13)
/* A pointer argument other than the model is null where it is needed. */
#define OV_E_NULL_ARGUMENT (-14)
/* An argument lies outside its documented range (a count, a thread count, a search bound). */
#define OV_E_ARGUMENT (-15)
/* The model record is damaged: a negative count, or a null array that its counts need. */
#define OV_E_BAD_RECORD (-16)
/* Some results could not be computed (a model vector with no neighbour within reach of the
   kernel); they are OV_MISSING_VALUE, everything else was computed. */
#define OV_E_SOME_NOT_AVAILABLE (-17)
/* The penalty search failed: an evaluation computed no error at all (the range may be too narrow). */
#define OV_E_SEARCH_FAILED (-18)
/* The penalty search ended at its lower bound: the optimum may lie below it. */
#define OV_E_OPTIMUM_AT_LOWER_BOUND (-19)
/* The penalty search ended at its upper bound: the optimum may lie above it. */
#define OV_E_OPTIMUM_AT_UPPER_BOUND (-20)

/* ---- Types --------------------------------------------------------------------------------- */

/* The float that marks a missing value (bit pattern 0x031F6A31). Compared for exact equality. */
#define OV_MISSING_VALUE 4.68478e-37f
#ifndef OV_NO_LEGACY_NAMES
/* The older, unprefixed name. Define OV_NO_LEGACY_NAMES before including this header when it
   collides with a name of your own. */
#define MISSING_VALUE OV_MISSING_VALUE
#endif

/* What ovGetVariable returns on any error (bit pattern 0xFF7D87D7). */
#define OV_VARIABLE_ERROR (-3.37e38f)

/* One vector of nVar values in the model's variable order. */
typedef float *ovVector;

/*
 * The model. The layout is public so that a caller can build the record in its own memory and pass
 * it to every export except ovDeleteModel: data must then point to nMV rows of nVar floats each, and
 * discrete, n1 and n2 to nVar entries each. A record made by the library belongs to the library,
 * with all its arrays, until ovDeleteModel. The pointers have the platform's width (64-bit here).
 * n1 = n2 = 0 for a variable makes normalizing and denormalizing it the identity.
 */
typedef struct ovTagModel {
    ovVector *data;  /* nMV model vectors; data[i][j] is variable j of model vector i (0-based) */
    int nMV;         /* number of model vectors */
    int nVar;        /* number of variables, inputs and outputs together */
    int ni;          /* number of inputs: variables 0 to ni-1; the outputs are ni to nVar-1 */
    int *discrete;   /* nVar flags; nonzero marks the variable discrete */
    float *n1;       /* nVar normalization offsets (mean or mid-range) */
    float *n2;       /* nVar normalization scales (standard deviation or half-range) */
} ovModel;

/* ---- Versions ------------------------------------------------------------------------------ */

/* The library's version as major * 100 + minor (123 for 1.23). Compare it with OV_VERSION to check
   the library that was loaded. Never fails. Threads: any. */
OV_API int ovGetVersion(void);

/* The library's version as a number, major * 10000 + minor * 100 + patch (compare it with
   OV_VERSION_NUMBER), and, when text is not null, as text ("1.23.0") through text; the text is the
   library's own and stays valid while the library is loaded. Never fails. Threads: any.
   Available from 1.23. */
OV_API int ovVersion(const char **text);

/* ---- Models: creating, reading, deleting --------------------------------------------------- */

/* A new model of nMV model vectors and nVar variables, the first ni of them inputs; every value,
   flag, offset and scale 0. Null when nVar < 2, nMV < 3, ni < 1, nVar <= ni or memory is short.
   Threads: any; the new model belongs to the caller's thread until it passes it on. */
OV_API ovModel *ovCreateModel(int nMV, int nVar, int ni);

/* A model read from a CSV model file as the interactive program writes it: line 1
   "penalty,sign,switch,nMV,columns,method" (only nMV and columns are used, but the line must be one
   the program reads: a penalty coefficient above 0, whole numbers), line 2 the names
   (skipped), line 3 one type cell per column ("I " input, "O " output, "E " or any other letter
   ignored, a "D" after the letter marks the column discrete; case does not matter), then nMV lines
   of one value per column, separated by commas. An empty field is a missing value
   (OV_MISSING_VALUE); a comma and a comment may follow the last value; lines after the nMV data
   lines are not read. Inputs come first in the model, in column order, then the outputs. Any
   number of model vectors and columns that memory holds is read whole.
   Null on any failure: fileName null, a file that cannot be opened or is damaged (a field that is
   not a number within the float range, fewer data lines or fields than announced), fewer than 3
   model vectors, no input or no output column, or memory short. ovGetCSVFileModelSize tells the
   reasons it knows (OV_E_CANNOT_OPEN, OV_E_NO_SIZES). The file is read whole into memory first.
   Threads: any, also on the same file. */
OV_API ovModel *ovCreateModelFromCSVFile(const char *fileName);

/* The sizes announced by the first line of a CSV model file: the number of columns in the high
   16 bits, the number of model vectors in the low 16 bits. Read as a signed int32, a code is
   negative: (uint32_t)OV_E_CANNOT_OPEN when the file cannot be opened (or fileName is null),
   (uint32_t)OV_E_NO_SIZES when its first line does not give the sizes, (uint32_t)OV_E_SIZE_TOO_LARGE
   when they do not fit the packed word (more than 65535 model vectors or columns, or a packed word
   that would read as one of the codes -1 to -256), (uint32_t)OV_E_OUT_OF_MEMORY when the file does
   not fit in memory. ovCreateModelFromCSVFile reads a file of any size all the same. Threads: any. */
OV_API uint32_t ovGetCSVFileModelSize(const char *fileName);

/* Frees a model made by the library (and nothing else: a record of the caller's own must not be
   passed, nor a model that is freed already). OV_OK or OV_E_NULL_MODEL. Threads: no other call may
   use the model meanwhile or after. */
OV_API int ovDeleteModel(ovModel *model);

/* ---- Accessors ----------------------------------------------------------------------------- */

/* nVar, nMV, ni as stored in the record; or OV_E_NULL_MODEL. Threads: read the model only. */
OV_API int ovGetNumberOfVariables(const ovModel *model);
OV_API int ovGetNumberOfModelVectors(const ovModel *model);
OV_API int ovGetNumberOfInputVariables(const ovModel *model);

/* Stores flag unchanged for the variable (1 to nVar); nonzero marks it discrete.
   OV_OK, OV_E_NULL_MODEL, OV_E_INDEX or OV_E_BAD_RECORD (no discrete array); nothing changes on an
   error. Threads: modifies the model; no other call on it meanwhile. */
OV_API int ovSetDiscreteFlag(ovModel *model, int variable, int flag);

/* The stored flag of the variable (1 to nVar), or OV_E_NULL_MODEL, OV_E_INDEX, OV_E_BAD_RECORD.
   (A flag stored as one of these numbers cannot be told from the code.) Threads: reads the model
   only. */
OV_API int ovGetDiscreteFlag(const ovModel *model, int variable);

/* Stores value at (model vector 1 to nMV, variable 1 to nVar), in the units the model is in (its
   normalized units while it is normalized). OV_OK, OV_E_NULL_MODEL, OV_E_INDEX or OV_E_BAD_RECORD
   (no row table or no such row); nothing changes on an error. Threads: modifies the model; no other
   call on it meanwhile. */
OV_API int ovSetVariable(ovModel *model, int modelVector, int variable, float value);

/* The value at (model vector, variable), or OV_VARIABLE_ERROR on any error (see ovGetVariableVB).
   Threads: reads the model only. */
OV_API float ovGetVariable(const ovModel *model, int modelVector, int variable);

/* The same read as ovGetVariable, the value stored through value, for callers that cannot take a
   float function result. OV_OK, OV_E_NULL_MODEL, OV_E_INDEX, OV_E_NULL_ARGUMENT (value null) or
   OV_E_BAD_RECORD; value is not written on an error. Threads: reads the model only. */
OV_API int ovGetVariableVB(const ovModel *model, int modelVector, int variable, float *value);

/* ---- Normalization ------------------------------------------------------------------------- */

/* Computes an offset n1 and a scale n2 per variable from the model vectors and normalizes them in
   place to (value - n1) / n2. mode 1: mean and sample standard deviation; any other mode: mid-range
   and half-range. OV_MISSING_VALUE is skipped and never transformed. Calling it on a normalized
   model normalizes it again (n1 and n2 then describe the normalized values).
   OV_OK; OV_E_NULL_MODEL, OV_E_NO_INPUT_OR_OUTPUT, OV_E_BAD_RECORD, OV_E_EMPTY_MODEL_VECTOR,
   OV_E_TOO_FEW_VALUES, OV_E_ZERO_SCALE, OV_E_NOT_FINITE (an offset or scale would not be a finite
   number: values spread beyond the float range, or values that are not numbers) or
   OV_E_OUT_OF_MEMORY. On every error the model vectors, n1 and n2 are unchanged: treat the model as
   not normalized and do not call ovDenormalize for this normalization. The statistics are those of
   the program's normalization, to the last bit. Threads: modifies the model; no other call on it
   meanwhile. */
OV_API int ovNormalize(ovModel *model, int mode);

/* Brings the model vectors back to the caller's units with the current n1 and n2 (which keep their
   values: a second call denormalizes a second time). OV_OK, OV_E_NULL_MODEL, OV_E_BAD_RECORD or
   OV_E_NOT_FINITE (an offset or scale that is not a finite number; nothing changed). Threads:
   modifies the model; no other call on it meanwhile. */
OV_API int ovDenormalize(ovModel *model);

/* ---- Prediction ---------------------------------------------------------------------------- */

/* Predicts the outputs of vector (nVar values, inputs first) with penalty coefficient p and
   penalty method 0 static, 1 dynamic, 2 nearest neighbour (any other value static). The vector is
   given in the caller's units and its outputs are written in the caller's units; its inputs are
   left as they are. Model vectors whose values are all missing take no part (as in the program).
   The outputs are those the program's prediction gives the same case, to the last bit.
   OV_OK; OV_E_NULL_MODEL, OV_E_NO_INPUT_OR_OUTPUT, OV_E_PENALTY, OV_E_NULL_ARGUMENT (vector null),
   OV_E_BAD_RECORD, OV_E_NOT_FINITE (an offset or scale that is not a finite number),
   OV_E_OUT_OF_MEMORY: the vector is untouched. OV_E_NOT_PREDICTABLE (see there; a case input or a
   value of the model that is not a finite number leads here too): the outputs are set to
   OV_MISSING_VALUE. Threads: reads the model only; the vector is the caller's. */
OV_API int ovPrediction(const ovModel *model, ovVector vector, float p, int method);

/* Predicts count cases at once: cases holds count rows of nVar floats one after the other
   (row-major: value j of case k at cases[k * nVar + j], inputs first), in the caller's units; the
   outputs of every case are written in place, the inputs are left as they are. p and method as for
   ovPrediction. threads: how many threads share the work, 1 to 1024, or 0 for every core. codes,
   when not null, receives one code per case: OV_OK, or OV_E_NOT_PREDICTABLE for a case whose
   outputs became OV_MISSING_VALUE. Every case gets exactly the outputs and the code that
   ovPrediction gives it, whatever the number of threads.
   OV_OK (every case predicted) or OV_E_NOT_PREDICTABLE (some cases not); OV_E_NULL_MODEL,
   OV_E_NO_INPUT_OR_OUTPUT, OV_E_PENALTY, OV_E_ARGUMENT (count below 0, threads outside 0 to 1024),
   OV_E_NULL_ARGUMENT (cases null while count is above 0), OV_E_BAD_RECORD, OV_E_NOT_FINITE,
   OV_E_OUT_OF_MEMORY: no case and no code is touched. count 0 does nothing and gives OV_OK.
   Threads: reads the model only; the cases and codes are the caller's; runs threads of its own and
   returns when they are done. Available from 1.23. */
OV_API int ovPredictMany(const ovModel *model, float *cases, int count, float p, int method, int threads,
                         int *codes);

/* ---- Error distribution and penalty search ------------------------------------------------- */

/* The error distribution of the model, as the program's "Calculate error distribution": the
   filtration error (each model vector predicted with itself among the model vectors) and the
   verification error (predicted without itself) of every model vector, predicted minus stored, for
   every output, with penalty coefficient p and penalty method as for ovPrediction. Errors are in the
   units of the model vectors as they stand (normalized units for a normalized model; multiply by
   the output's n2 for the caller's units). With no = nVar - ni outputs:
   - filtrationErrors and verificationErrors, each null or room for nMV * no floats: the errors of
     model vector i (0-based) at [i * no + l] for output l; OV_MISSING_VALUE where none was computed
     (a model vector without any value, or without a neighbour within reach of the kernel);
   - filtrationRms and verificationRms, each null or room for no + 1 doubles: the root mean square
     error of every output, then that over all outputs; -1 where no error was computed.
   threads as for ovPredictMany. The results do not depend on the number of threads.
   OV_OK; OV_E_SOME_NOT_AVAILABLE (some verification errors could not be computed; all else was);
   OV_E_NOT_PREDICTABLE (the kernel width came out 0: every error OV_MISSING_VALUE, every RMS -1);
   OV_E_NULL_MODEL, OV_E_NO_INPUT_OR_OUTPUT, OV_E_PENALTY, OV_E_ARGUMENT, OV_E_BAD_RECORD,
   OV_E_NOT_FINITE (an offset, scale or value that is not a finite number), OV_E_OUT_OF_MEMORY:
   nothing written. Threads: reads the model only; runs threads of its own and returns when they are
   done. Available from 1.23. */
OV_API int ovErrorDistribution(const ovModel *model, float p, int method, int threads, float *filtrationErrors,
                               float *verificationErrors, double *filtrationRms, double *verificationRms);

/* The penalty search, as the program's penalty coefficient optimization: the golden-section search,
   between lower and upper, of the penalty coefficient with the smallest RMS verification error over
   all outputs, for penalty method method (as for ovPrediction), until the interval is no longer than
   precision. With percent below 100 only a random share of that many percent of the model vectors
   is evaluated (all of them still act as neighbours), drawn from seed: the same seed draws the same
   model vectors, and the program's search with that seed finds the same coefficient. Ranges, those
   of the program: lower and upper 0.00001 to 1000 with lower below upper, precision 0.000001 to 1,
   percent 1 to 100; threads as for ovPredictMany.
   OV_OK: coefficient receives the coefficient found and rms its RMS verification error (-1 if no
   verification error could be computed there). OV_E_OPTIMUM_AT_LOWER_BOUND,
   OV_E_OPTIMUM_AT_UPPER_BOUND: the search ended at a bound; coefficient and rms receive the
   coefficient evaluated last and its RMS all the same. OV_E_SEARCH_FAILED, OV_E_NULL_MODEL,
   OV_E_NO_INPUT_OR_OUTPUT, OV_E_NULL_ARGUMENT (coefficient or rms null), OV_E_ARGUMENT,
   OV_E_BAD_RECORD, OV_E_NOT_FINITE, OV_E_OUT_OF_MEMORY: nothing written. Threads: reads the model
   only (it is not changed); runs threads of its own and returns when they are done.
   Available from 1.23. */
OV_API int ovOptimizePenalty(const ovModel *model, int method, double lower, double upper, double precision,
                             int percent, uint32_t seed, int threads, double *coefficient, double *rms);

/* ---- Function-pointer types for programs that load the library at run time ---------------- */

typedef int (*t_ovGetVersion)(void);
typedef int (*t_ovVersion)(const char **text);
typedef ovModel *(*t_ovCreateModel)(int nMV, int nVar, int ni);
typedef ovModel *(*t_ovCreateModelFromCSVFile)(const char *fileName);
typedef int (*t_ovDeleteModel)(ovModel *model);
typedef int (*t_ovNormalize)(ovModel *model, int mode);
typedef int (*t_ovDenormalize)(ovModel *model);
typedef int (*t_ovPrediction)(const ovModel *model, ovVector vector, float p, int method);
typedef int (*t_ovPredictMany)(const ovModel *model, float *cases, int count, float p, int method, int threads,
                               int *codes);
typedef int (*t_ovErrorDistribution)(const ovModel *model, float p, int method, int threads,
                                     float *filtrationErrors, float *verificationErrors, double *filtrationRms,
                                     double *verificationRms);
typedef int (*t_ovOptimizePenalty)(const ovModel *model, int method, double lower, double upper,
                                   double precision, int percent, uint32_t seed, int threads,
                                   double *coefficient, double *rms);
typedef int (*t_ovGetNumberOfVariables)(const ovModel *model);
typedef int (*t_ovGetNumberOfModelVectors)(const ovModel *model);
typedef int (*t_ovGetNumberOfInputVariables)(const ovModel *model);
typedef int (*t_ovSetDiscreteFlag)(ovModel *model, int variable, int flag);
typedef int (*t_ovGetDiscreteFlag)(const ovModel *model, int variable);
typedef int (*t_ovSetVariable)(ovModel *model, int modelVector, int variable, float value);
typedef float (*t_ovGetVariable)(const ovModel *model, int modelVector, int variable);
typedef int (*t_ovGetVariableVB)(const ovModel *model, int modelVector, int variable, float *value);
typedef uint32_t (*t_ovGetCSVFileModelSize)(const char *fileName);

#ifdef __cplusplus
}
#endif

#endif
