// The shared object shows exactly the documented API: nothing else is exported, so nothing else
// can become something callers rely on. And it needs nothing but the C and C++ runtimes: the engine
// and the CSV reader inside it are linked in, and no Qt comes with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The lines of a command's output.
std::set<std::string> linesOf(const std::string &command)
{
    FILE *listing = popen(command.c_str(), "r");
    EXPECT_NE(listing, nullptr);
    std::set<std::string> lines;
    if (!listing)
        return lines;
    char line[512];
    while (fgets(line, sizeof line, listing)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.insert(text);
    }
    EXPECT_EQ(pclose(listing), 0);
    return lines;
}

TEST(Exports, AreExactlyTheDocumentedFunctions)
{
    std::set<std::string> names;
    for (const std::string &line : linesOf("nm -D --defined-only '" ORVEX32_LIBRARY "'")) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        EXPECT_EQ(type, "T") << name;
        names.insert(name);
    }
    const std::set<std::string> api{
        "ovGetVersion", "ovCreateModel", "ovCreateModelFromCSVFile", "ovDeleteModel",
        "ovNormalize", "ovDenormalize", "ovPrediction", "ovGetNumberOfVariables",
        "ovGetNumberOfModelVectors", "ovGetNumberOfInputVariables", "ovSetDiscreteFlag",
        "ovGetDiscreteFlag", "ovSetVariable", "ovGetVariable", "ovGetVariableVB",
        "ovGetCSVFileModelSize",
        // since 1.23
        "ovVersion", "ovPredictMany", "ovErrorDistribution", "ovOptimizePenalty"};
    EXPECT_EQ(names, api);
}

TEST(Exports, NeedOnlyTheRuntimes)
{
    const std::set<std::string> allowed{"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1"};
    const std::set<std::string> needed = linesOf(
        "objdump -p '" ORVEX32_LIBRARY "' | sed -n 's/^ *NEEDED *//p' | grep -v '^libasan\\|^libubsan'");
    EXPECT_FALSE(needed.empty());
    for (const std::string &library : needed)
        EXPECT_TRUE(allowed.count(library)) << library;
    EXPECT_EQ(linesOf("objdump -p '" ORVEX32_LIBRARY "' | sed -n 's/^ *SONAME *//p'"),
              std::set<std::string>{"liborvex32.so.1"});
}

} // namespace
