/*
 * orvexdll.h - the public interface of the prediction library orvex32.
 *
 * The library predicts the outputs of a vector as a kernel-weighted average of the outputs of all
 * model vectors of a model: weight exp(-d / h), d the squared distance over the normalized inputs,
 * h the kernel width derived from one penalty coefficient. There is no training step.
 *
 * Usage: create a model (ovCreateModel and ovSetVariable, ovCreateModelFromCSVFile, or an ovModel
 * record of your own), ovNormalize it once, call ovPrediction for any number of vectors,
 * ovDenormalize before reading the model vectors back in your units, ovDeleteModel a model that the
 * library created.
 *
 * Calling convention: the platform's C calling convention. There is no stdcall on x86-64 Linux;
 * the exports keep their plain, undecorated names, so dlsym(handle, "ovPrediction") finds them.
 * Integers are 32-bit int, values 32-bit IEEE float.
 *
 * Indices: model vectors count from 1 to nMV, variables from 1 to nVar, in the model's order
 * (the ni inputs first, then the outputs).
 *
 * Result codes (0 is success):
 *   -1  penalty coefficient not greater than 0
 *   -2  the model has no input or no output variable
 *   -3  prediction impossible (kernel width 0 or no number, or all weights 0); the outputs are
 *       MISSING_VALUE
 *   -4  a model vector holds no value at all
 *   -5  a variable has fewer than two values
 *   -6  a variable's scale is 0 (all its values are equal)
 *   -7  the CSV file cannot be opened
 *   -8  the first line of the CSV file does not give the sizes
 *   -9  out of memory
 *  -10  null model pointer
 *  -11  index out of range
 *
 * Threads: the library keeps no state of its own. Calls on different models may run at the same
 * time; one model must not be used by two calls at once, except concurrent ovPrediction calls on a
 * model that nothing modifies meanwhile.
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

/* The float that marks a missing value (bit pattern 0x031F6A31). Compared for exact equality. */
#define MISSING_VALUE 4.68478e-37f

/* What ovGetVariable returns on any error (bit pattern 0xFF7D87D7). */
#define OV_VARIABLE_ERROR (-3.37e38f)

/* One vector of nVar values in the model's variable order. */
typedef float *ovVector;

/*
 * The model. The layout is public so that a caller can build the record in its own memory and pass
 * it to every export except ovDeleteModel. A record made by the library belongs to the library,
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

/* The library's version as major * 100 + minor. Compare it with OV_VERSION, the version of this
   header, to check the library that was loaded. */
#define OV_VERSION 122
OV_API int ovGetVersion(void);

/* A new model of nMV model vectors and nVar variables, the first ni of them inputs; every value,
   flag, offset and scale 0. Null when nVar < 2, nMV < 3, ni < 1, nVar <= ni or memory is short. */
OV_API ovModel *ovCreateModel(int nMV, int nVar, int ni);

/* A model read from a CSV model file: line 1 "penalty,sign,switch,nMV,columns,method" (only nMV and
   columns are used), line 2 skipped (names), line 3 one type cell per column ("I " input, "O "
   output, any other letter ignored, a "D" after the letter marks the column discrete; case does not
   matter), then nMV lines of one number per column. Inputs come first in the model, in column
   order, then the outputs. Null on any failure; ovGetCSVFileModelSize tells why, for -7 and -8. */
OV_API ovModel *ovCreateModelFromCSVFile(const char *fileName);

/* Frees a model made by the library. 0, or -10. */
OV_API int ovDeleteModel(ovModel *model);

/* nVar, nMV, ni; or -10. */
OV_API int ovGetNumberOfVariables(const ovModel *model);
OV_API int ovGetNumberOfModelVectors(const ovModel *model);
OV_API int ovGetNumberOfInputVariables(const ovModel *model);

/* Stores flag unchanged for the variable; nonzero marks it discrete. 0, -10 or -11. */
OV_API int ovSetDiscreteFlag(ovModel *model, int variable, int flag);

/* The stored flag, -10 or -11. */
OV_API int ovGetDiscreteFlag(const ovModel *model, int variable);

/* Stores value at (model vector, variable). 0, -10 or -11; nothing changes on an error. */
OV_API int ovSetVariable(ovModel *model, int modelVector, int variable, float value);

/* The value at (model vector, variable), or OV_VARIABLE_ERROR on a null model or a bad index. */
OV_API float ovGetVariable(const ovModel *model, int modelVector, int variable);

/* The same read as ovGetVariable, the value stored through value (which must not be null), for
   callers that cannot take a float function result. 0, -10 or -11. */
OV_API int ovGetVariableVB(const ovModel *model, int modelVector, int variable, float *value);

/* The sizes announced by the first line of a CSV model file: the number of columns in the high
   16 bits, the number of model vectors in the low 16 bits. (uint32_t)-7 when the file cannot be
   opened, (uint32_t)-8 when its first line does not give the sizes. */
OV_API uint32_t ovGetCSVFileModelSize(const char *fileName);

/* Computes an offset n1 and a scale n2 per variable from the model vectors and normalizes them in
   place to (value - n1) / n2. mode 1: mean and sample standard deviation; any other mode: mid-range
   and half-range. MISSING_VALUE is skipped and never transformed.
   0, -10, -2, -4, -5, -6, -9. After -4, -5 or -6 the model vectors are unchanged but n1 and n2
   hold partial results: treat the model as not normalized and do not call ovDenormalize. */
OV_API int ovNormalize(ovModel *model, int mode);

/* Brings the model vectors back to the caller's units with the current n1 and n2 (which keep their
   values: a second call denormalizes a second time). 0, or -10. */
OV_API int ovDenormalize(ovModel *model);

/* Predicts the outputs of vector (nVar values, inputs first) with penalty coefficient p and
   penalty method 0 static, 1 dynamic, 2 nearest neighbour (any other value static). The vector is
   given and returned in the caller's units: the outputs are overwritten, the inputs come back up to
   float rounding. 0, -10, -2, -1 (vector untouched), -3 (outputs set to MISSING_VALUE), -9. */
OV_API int ovPrediction(const ovModel *model, ovVector vector, float p, int method);

/* Function-pointer types for programs that load the library at run time. */
typedef int (*t_ovGetVersion)(void);
typedef ovModel *(*t_ovCreateModel)(int nMV, int nVar, int ni);
typedef ovModel *(*t_ovCreateModelFromCSVFile)(const char *fileName);
typedef int (*t_ovDeleteModel)(ovModel *model);
typedef int (*t_ovNormalize)(ovModel *model, int mode);
typedef int (*t_ovDenormalize)(ovModel *model);
typedef int (*t_ovPrediction)(const ovModel *model, ovVector vector, float p, int method);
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
