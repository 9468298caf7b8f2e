/* sample1: links the prediction library and reads the exclusive-or model from the CSV model file
   xor.csv in the working directory. */
#include "orvexdll.h"

#include <stdio.h>

int main(void)
{
    int version = ovGetVersion();
    printf("\nOrvexDLL version %i.%i! Kernel prediction from examples.", version / 100, version % 100);
    printf("\n---------------------------------------------------\n");

    ovModel *model = ovCreateModelFromCSVFile("xor.csv");
    if (!model) {
        printf("\nError: Something went wrong during model creation!");
        return 1;
    }

    printf("\n             Model name: Orvex DLL test 1 (XOR.CSV)");
    printf("\nNumber of model vectors: %i", ovGetNumberOfModelVectors(model));
    printf("\n    Number of variables: %i", ovGetNumberOfVariables(model));
    printf("\n         Variable names: A,   B,   A xor B");
    printf("\n          Discrete flag: %i,   %i,   %i", ovGetDiscreteFlag(model, 1),
           ovGetDiscreteFlag(model, 2), ovGetDiscreteFlag(model, 3));
    for (int i = 1; i <= ovGetNumberOfModelVectors(model); ++i)
        printf("\n\t\t\t %3.1lf, %3.1lf, %3.1lf", ovGetVariable(model, i, 1),
               ovGetVariable(model, i, 2), ovGetVariable(model, i, 3));

    ovNormalize(model, 0); // regular: mid-range and half-range

    printf("\n\n  Penalty coefficient: 0.30");
    printf("\n       Penalty method: STATIC");
    printf("\n\t A(inp), B(inp), A xor B(out)");
    // A, B and a place for the predicted A xor B
    float vectors[4][3] = {{0.9f, 0.1f, 999}, {0.1f, 0.9f, 999}, {0.2f, 0.2f, 999}, {0.7f, 0.7f, 999}};
    for (int k = 0; k < 4; ++k) {
        ovPrediction(model, vectors[k], 0.3f, 0);
        printf("\n\t%7.4f, %7.4f, %7.4f", vectors[k][0], vectors[k][1], vectors[k][2]);
    }

    ovDenormalize(model);
    ovDeleteModel(model);
    printf("\n\nEnd.");
    return 0;
}
