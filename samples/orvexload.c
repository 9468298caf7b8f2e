#define _POSIX_C_SOURCE 200809L
#include "orvexload.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char libraryName[] = "liborvex32.so";

/* The library next to the running program, so that a program and its library can be copied to any
   folder together. */
static void *openNextToProgram(void)
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || (size_t)length >= sizeof path)
        return NULL;
    path[length] = '\0';
    char *slash = strrchr(path, '/');
    if (!slash || (size_t)(slash + 1 - path) + sizeof libraryName > sizeof path)
        return NULL;
    memcpy(slash + 1, libraryName, sizeof libraryName);
    return dlopen(path, RTLD_NOW);
}

/* Stores the address of the export name through entryPoint; false when it is missing. */
static int lookUp(void *library, const char *name, void *entryPoint)
{
    void *address = dlsym(library, name);
    // ISO C has no conversion from an object pointer to a function pointer; POSIX guarantees that
    // both have the same representation, so the bytes are copied.
    memcpy(entryPoint, &address, sizeof address);
    return address != NULL;
}

void *loadOrvexLibrary(OrvexEntryPoints *entry)
{
    void *library = openNextToProgram();
    if (!library)
        library = dlopen(libraryName, RTLD_NOW);
    if (!library) {
        fprintf(stderr, "Error\nFailure loading library: %s\n", libraryName);
        exit(1);
    }
#define LOOK_UP(export) lookUp(library, #export, &entry->export)
    int found = LOOK_UP(ovGetVersion) & LOOK_UP(ovCreateModel) & LOOK_UP(ovCreateModelFromCSVFile)
              & LOOK_UP(ovDeleteModel) & LOOK_UP(ovNormalize) & LOOK_UP(ovDenormalize)
              & LOOK_UP(ovPrediction) & LOOK_UP(ovGetNumberOfVariables)
              & LOOK_UP(ovGetNumberOfModelVectors) & LOOK_UP(ovGetNumberOfInputVariables)
              & LOOK_UP(ovSetDiscreteFlag) & LOOK_UP(ovGetDiscreteFlag) & LOOK_UP(ovSetVariable)
              & LOOK_UP(ovGetVariable) & LOOK_UP(ovGetVariableVB) & LOOK_UP(ovGetCSVFileModelSize);
#undef LOOK_UP
    if (!found) {
        fputs("Error\nFailure locating procedures.\n", stderr);
        dlclose(library);
        exit(1);
    }
    return library;
}
