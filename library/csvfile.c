/* Reading a model from a CSV model file: the sizes from line 1, the column types from line 3 and one
   model vector per line from line 4 on. */
#include "orvexdll.h"
#include "modelrecord.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { CANNOT_OPEN = -7, NO_SIZES = -8 };

enum ColumnKind { IGNORED, INPUT, OUTPUT };

typedef struct Column {
    enum ColumnKind kind;
    int discrete;
} Column;

uint32_t ovGetCSVFileModelSize(const char *fileName)
{
    FILE *file = fileName ? fopen(fileName, "r") : NULL;
    if (!file)
        return (uint32_t)CANNOT_OPEN;
    // penalty, sign setting, local-error switch, nMV, columns, normalization method and the line end
    int nMV, columns;
    char lineEnd;
    int kept = fscanf(file, "%*f%*c%*i%*c%*i%*c%i%*c%i%*c%*i%c", &nMV, &columns, &lineEnd);
    fclose(file);
    if (kept != 3)
        return (uint32_t)NO_SIZES;
    return ((uint32_t)columns & 0xFFFFu) << 16 | ((uint32_t)nMV & 0xFFFFu);
}

/* Reads up to and including the next line end; false when the file ends first. */
static int skipLine(FILE *file)
{
    int c;
    while ((c = fgetc(file)) != EOF)
        if (c == '\n')
            return 1;
    return 0;
}

/* Type letters and the discrete mark are matched without regard to case, whatever the locale. */
static int isLetter(char c, char upper)
{
    return c == upper || c == upper - 'A' + 'a';
}

static int isWhiteSpace(char c)
{
    return c != '\0' && strchr(" \t\n\r\v\f", c) != NULL;
}

/* Reads the type line into columns. The line is taken into a buffer of five characters per column
   (three are enough for the cells "I ", "ID" and their comma); a longer line leaves its rest in the
   file, where the first data line fails to read. The walk never leaves the text it read: columns
   that the text does not reach have no type and are ignored. */
static int readColumnTypes(FILE *file, Column *columns, int count)
{
    size_t size = 5 * (size_t)count;
    char *text = malloc(size);
    if (!text)
        return 0;
    if (!fgets(text, (int)size - 1, file)) {
        free(text);
        return 0;
    }
    const char *c = text;
    for (int i = 0; i < count; ++i) {
        while (isWhiteSpace(*c))
            ++c;
        if (*c == '\0')
            break;
        char letter = *c++;
        columns[i].kind = isLetter(letter, 'I') ? INPUT : isLetter(letter, 'O') ? OUTPUT : IGNORED;
        if (*c == ',') {
            ++c;
        } else if (*c == ' ' || isLetter(*c, 'D')) {
            columns[i].discrete = isLetter(*c, 'D');
            const char *comma = strchr(c, ',');
            c = comma ? comma + 1 : c + strlen(c);
        }
        // Any other character after the letter starts the next cell.
    }
    free(text);
    return 1;
}

/* Skips blanks up to the next field. "%f" alone would skip line ends too and take an empty last
   field's value from the next line, shifting every value after it without failing the load. */
static int numberFollowsOnThisLine(FILE *file)
{
    int c;
    do
        c = fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f');
    if (c == EOF || c == '\n')
        return 0;
    ungetc(c, file);
    return 1;
}

/* Reads one data line into a new row of the model: input columns to the inputs and output columns
   to the outputs, in column order; ignored columns are read and dropped. */
static float *readModelVector(FILE *file, const Column *columns, int count, const ovModel *model)
{
    float *row = calloc((size_t)model->nVar, sizeof *row);
    if (!row)
        return NULL;
    int input = 0, output = model->ni;
    for (int i = 0; i < count; ++i) {
        float value;
        if (!numberFollowsOnThisLine(file) || fscanf(file, "%f", &value) != 1) {
            free(row);
            return NULL;
        }
        if (i < count - 1)
            fgetc(file); // the separator
        if (columns[i].kind == INPUT)
            row[input++] = value;
        else if (columns[i].kind == OUTPUT)
            row[output++] = value;
    }
    skipLine(file); // anything after the last number, a comment for example
    return row;
}

/* The model of an open CSV file announcing nMV model vectors of count columns, or null. */
static ovModel *readModel(FILE *file, int nMV, int count)
{
    if (!skipLine(file) || !skipLine(file))
        return NULL;
    Column *columns = calloc((size_t)count, sizeof *columns);
    if (!columns)
        return NULL;
    ovModel *model = NULL;
    if (readColumnTypes(file, columns, count)) {
        int inputs = 0, outputs = 0;
        for (int i = 0; i < count; ++i) {
            inputs += columns[i].kind == INPUT;
            outputs += columns[i].kind == OUTPUT;
        }
        // Rows are allocated as they are read, so a file that announces more model vectors than it
        // holds fails after its last line instead of reserving room for all of them first.
        model = newModelRecord(nMV, inputs + outputs, inputs, 0);
        for (int i = 0; model && i < nMV; ++i)
            if (!(model->data[i] = readModelVector(file, columns, count, model))) {
                ovDeleteModel(model);
                model = NULL;
            }
        for (int i = 0, variable = 0; model && i < count; ++i)
            if (columns[i].kind == INPUT)
                model->discrete[variable++] = columns[i].discrete;
        for (int i = 0, variable = inputs; model && i < count; ++i)
            if (columns[i].kind == OUTPUT)
                model->discrete[variable++] = columns[i].discrete;
    }
    free(columns);
    return model;
}

ovModel *ovCreateModelFromCSVFile(const char *fileName)
{
    uint32_t size = ovGetCSVFileModelSize(fileName);
    if (size == (uint32_t)CANNOT_OPEN || size == (uint32_t)NO_SIZES)
        return NULL;
    int nMV = (int)(size & 0xFFFFu);
    int count = (int)(size >> 16);
    if (count < 2) // no room for an input and an output
        return NULL;
    FILE *file = fopen(fileName, "r");
    if (!file)
        return NULL;
    ovModel *model = readModel(file, nMV, count);
    fclose(file);
    return model;
}
