// The program's CSV reader, through the document that opens it: files that do not start with the
// model marker.
#include "FuzzSupport.h"

#include "document/ModelFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || data[0] != ModelFileWriter::Marker)
        fuzzing::CheckDocumentRoundTrip(data, size, ORVNDoc::CsvKind);
    return 0;
}
