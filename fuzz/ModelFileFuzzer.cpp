// The model file reader, through the document that opens it: files that start with the model marker.
#include "FuzzSupport.h"

#include "document/ModelFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Any other first byte makes the file CSV text, which the CSV target covers.
    if (size > 0 && data[0] == ModelFileWriter::Marker) {
        fuzzing::CheckBlocksReadAsBytes(data, size, ORVNDoc::ModelFileKind);
        fuzzing::CheckDocumentRoundTrip(data, size, ORVNDoc::ModelFileKind);
    }
    return 0;
}
