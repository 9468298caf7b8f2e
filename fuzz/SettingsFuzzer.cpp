// The settings file reader: any bytes as ORVEX.INI. Every key the program reads answers without
// crashing; a value written afterwards reads back as written, every other key keeps its value, and
// no temporary file is left beside the settings file.
#include "FuzzCheck.h"
#include "FuzzSupport.h"

#include "TProfile.h"
#include "TRecentFiles.h"

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Key {
    const char* section;
    const char* name;
};

// The keys of the program: the penalty defaults, the penalty search and the recent files.
constexpr std::array<Key, 14> Keys{{{"Miscellaneous", "Penalty coefficient"},
                                    {"Miscellaneous", "Dynamic"},
                                    {"Miscellaneous", "Static"},
                                    {"Miscellaneous", "Nearest neigbor"},
                                    {"opimization", "low"},
                                    {"opimization", "hi"},
                                    {"opimization", "pecision"},
                                    {"opimization", "percent"},
                                    {"opimization", "full"},
                                    {TRecentFiles::Section, "File1"},
                                    {TRecentFiles::Section, "File2"},
                                    {TRecentFiles::Section, "File3"},
                                    {TRecentFiles::Section, "File4"},
                                    {TRecentFiles::Section, "File5"}}};

std::vector<std::string> AllValues(const TProfile& profile)
{
    std::vector<std::string> values;
    for (const Key& key : Keys)
        values.push_back(profile.GetString(key.section, key.name, "(none)"));
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const std::filesystem::path folder = ScratchFolder() / "settings";
    std::filesystem::create_directories(folder);
    TProfile profile("orvex.ini", folder);
    WriteBytes(profile.Path(), data, size);

    for (const Key& key : Keys) {
        profile.GetDouble(key.section, key.name, 0.15);
        profile.GetInt(key.section, key.name, 1);
    }
    TRecentFiles(profile).GetEntries();

    // One key, chosen by the input, gets a new value.
    const std::vector<std::string> before = AllValues(profile);
    const std::size_t written = size % Keys.size();
    const std::string value = size % 2 ? "0.25" : "/data/a model.orv";
    const bool stored = profile.WriteString(Keys[written].section, Keys[written].name, value);
    FUZZ_CHECK(stored);
    std::vector<std::string> expected = before;
    expected[written] = value;
    FUZZ_CHECK(AllValues(profile) == expected);
    FUZZ_CHECK(std::distance(std::filesystem::directory_iterator(folder), {}) == 1);
    return 0;
}
