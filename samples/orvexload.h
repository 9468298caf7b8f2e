/* Loading the prediction library at run time, for the samples that do not link it. */
#ifndef ORVEXLOAD_H
#define ORVEXLOAD_H

#include "orvexdll.h"

/* Every export of the library, looked up by its plain name. */
typedef struct OrvexEntryPoints {
    t_ovGetVersion ovGetVersion;
    t_ovCreateModel ovCreateModel;
    t_ovCreateModelFromCSVFile ovCreateModelFromCSVFile;
    t_ovDeleteModel ovDeleteModel;
    t_ovNormalize ovNormalize;
    t_ovDenormalize ovDenormalize;
    t_ovPrediction ovPrediction;
    t_ovGetNumberOfVariables ovGetNumberOfVariables;
    t_ovGetNumberOfModelVectors ovGetNumberOfModelVectors;
    t_ovGetNumberOfInputVariables ovGetNumberOfInputVariables;
    t_ovSetDiscreteFlag ovSetDiscreteFlag;
    t_ovGetDiscreteFlag ovGetDiscreteFlag;
    t_ovSetVariable ovSetVariable;
    t_ovGetVariable ovGetVariable;
    t_ovGetVariableVB ovGetVariableVB;
    t_ovGetCSVFileModelSize ovGetCSVFileModelSize;
} OrvexEntryPoints;

/* Loads liborvex32.so from this program's own folder or else from the system's library search
   path, and fills entry with its exports. Returns the handle to pass to dlclose. When the library or
   one of its exports is not found, says so on standard error and ends the program with code 1. */
void *loadOrvexLibrary(OrvexEntryPoints *entry);

#endif
