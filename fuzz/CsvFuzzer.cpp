// The program's CSV reader, through the document that opens it: files that do not start with the
// model marker and begin with its settings line (anything else is a plain table: fuzz_plain_table).
#include "FuzzSupport.h"

#include "document/ModelFileWriter.h"
#include "document/PlainTableReader.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if ((size == 0 || data[0] != ModelFileWriter::Marker) && !PlainTableReader::IsPlainTable(text)) {
        fuzzing::CheckBlocksReadAsBytes(data, size, ORVNDoc::CsvKind);
        fuzzing::CheckDocumentRoundTrip(data, size, ORVNDoc::CsvKind);
    }
    return 0;
}
