// orvex-cli's part files, as `merge` reads them. Every part ends with a checksum over what comes
// before it, which a mutated input would almost never match, so the input is the part without its
// last line and the target adds the right one: the mutations reach the header and the data. A part
// that reads is written again and read back to the same fields, and written again to the same bytes.
#include "FuzzCheck.h"
#include "FuzzSupport.h"

#include "CliFailure.h"
#include "PartFile.h"

#include <sstream>
#include <string>
#include <string_view>

namespace {

bool Read(const std::string& bytes, PartFile& part)
{
    const std::filesystem::path path = fuzzing::ScratchFolder() / "shard.part";
    fuzzing::WriteBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    try {
        part = PartFile::Read(path.string());
        return true;
    } catch (const CliFailure&) {
        return false;
    }
}

std::string Written(const PartFile& part)
{
    std::ostringstream out;
    part.Write(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    PartFile part;
    if (!Read(body + "end " + PartFile::Hash(body) + "\n", part))
        return 0;

    const std::string once = Written(part);
    PartFile again;
    FUZZ_CHECK(Read(once, again));
    FUZZ_CHECK(again.Program == part.Program && again.Command == part.Command);
    FUZZ_CHECK(again.Model == part.Model && again.ModelHash == part.ModelHash);
    FUZZ_CHECK(again.Cases == part.Cases && again.CasesHash == part.CasesHash);
    FUZZ_CHECK(again.Settings == part.Settings && again.Results == part.Results && again.Layout == part.Layout);
    FUZZ_CHECK(again.Part.Index == part.Part.Index && again.Part.Count == part.Part.Count);
    FUZZ_CHECK(again.FirstRow == part.FirstRow && again.RowCount == part.RowCount &&
               again.TotalRows == part.TotalRows);
    FUZZ_CHECK(again.Payload.Data() == part.Payload.Data());
    FUZZ_CHECK(Written(again) == once);
    return 0;
}
