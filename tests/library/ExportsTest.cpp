// The shared object shows exactly the documented API: nothing else is exported, so nothing else
// can become something callers rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(Exports, AreExactlyTheSixteenFunctions)
{
    FILE *listing = popen("nm -D --defined-only '" ORVEX32_LIBRARY "'", "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> names;
    char line[512];
    while (fgets(line, sizeof line, listing)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        EXPECT_EQ(type, "T") << name;
        names.insert(name);
    }
    ASSERT_EQ(pclose(listing), 0);
    const std::set<std::string> api{
        "ovGetVersion", "ovCreateModel", "ovCreateModelFromCSVFile", "ovDeleteModel",
        "ovNormalize", "ovDenormalize", "ovPrediction", "ovGetNumberOfVariables",
        "ovGetNumberOfModelVectors", "ovGetNumberOfInputVariables", "ovSetDiscreteFlag",
        "ovGetDiscreteFlag", "ovSetVariable", "ovGetVariable", "ovGetVariableVB",
        "ovGetCSVFileModelSize"};
    EXPECT_EQ(names, api);
}

} // namespace
