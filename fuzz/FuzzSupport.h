// What the fuzz targets of the document's files share: user services that answer every question
// with its default button, a scratch folder for the files a target writes, and the comparison of
// two documents after a save and a second open.
#pragma once

#include "document/ORVNDoc.h"

#include "TSilentUserServices.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzing {

// Answers every message box with its default button (OK or Yes when none is named), as Enter would,
// and keeps the texts; no file is ever chosen.
class QuietServices : public TSilentUserServices {
public:
    TMsgAnswer MessageBox(const TMessageRequest& request) override;

    std::vector<std::string> Texts;
};

// A folder of this process for the files a target writes: under TMPDIR when set, else on a memory
// file system where there is one; removed when the process ends through exit().
const std::filesystem::path& ScratchFolder();

void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
std::string ReadBytes(const std::filesystem::path& path);

// What a file kind keeps: a model file every field bit for bit; text the values, names, comments and
// penalty coefficient bit for bit too, but only what the text holds (no display settings, penalty or
// normalization method, normalized state or error estimation).
enum class Fidelity { Exact, Text };

// Checks that `b`, read back from what `a` saved, holds the same model and prediction set.
void CheckSameDocument(const ORVNDoc& a, const ORVNDoc& b, Fidelity fidelity);

// Opens the bytes as a document; whatever opens without the load error is saved in `kind`
// (ORVNDoc::ModelFileKind or CsvKind), opened again and compared, saved once more (the same bytes
// again), and then run through the commands.
void CheckDocumentRoundTrip(const std::uint8_t* data, std::size_t size, int kind);

// Reads the bytes with the reader of `kind` twice: from memory, and from a file in blocks of a few
// bytes (a number of them that the bytes choose). Both must give the same model bit for bit, the same
// failure and the same prediction part: a block's end may fall anywhere.
void CheckBlocksReadAsBytes(const std::uint8_t* data, std::size_t size, int kind);

// Runs what a user runs on an opened model, while it is small enough to keep the target fast:
// normalization, error estimation and prediction. None of them may crash or leave the document
// inconsistent, whatever the file held.
void ExerciseCommands(ORVNDoc& document);

}  // namespace fuzzing
