// A CSV file written by the document is a model file of the prediction library: the library must
// read the same values the document reads back.
#include "orvexdll.h"

// Both sides name their missing-value marker MISSING_VALUE; the library's is a macro.
#undef MISSING_VALUE

#include "DocumentTestSupport.h"

using namespace doctest;

namespace {

class LibraryCsvTest : public DocumentTest {};

TEST_F(LibraryCsvTest, LibraryReadsTheValuesTheDocumentWrote)
{
    ORVNDoc& document = NewDocument(CsvTemplate);
    // Columns: an input, an excluded variable, the output, a discrete input. The library keeps the
    // inputs first, then the outputs, and drops the excluded column.
    // Names and comments that need quotes: the library skips the names line and the rest of a data
    // line after its last value, so neither disturbs it (a line break inside them would).
    Fill(document.GetModel(), {"a,1", "say \"skip\"", "y", "d"}, {In, Ex, Out, In},
         {{0.5f, 9, 1.2345678f, 1}, {1.25f, 9, -3, 0}, {2, 9, 1e-5f, 1}, {3.75f, 9, 123456.78f, 0}});
    document.GetModel().variable(3).discrete = 1;
    document.GetModel().vector(1).setComment("a comment, \"quoted\", the library skips");
    AddPredictions(document.GetPredictBase(), {{1, 9, M, 0}});
    const std::string path = PathOf("library.csv");
    document.SetDocPath(path);
    ASSERT_TRUE(document.Commit(true));

    ORVNDoc& reread = NewDocument(CsvTemplate);
    ASSERT_TRUE(reread.Open(path));
    const EcaModel& model = reread.GetModel();

    ovModel* library = ovCreateModelFromCSVFile(path.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(ovGetNumberOfModelVectors(library), 4);
    EXPECT_EQ(ovGetNumberOfVariables(library), 3);
    EXPECT_EQ(ovGetNumberOfInputVariables(library), 2);
    const int columns[] = {0, 3, 2};  // the document's variable behind each library variable
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(ovGetDiscreteFlag(library, v + 1), v == 1 ? 1 : 0);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(ovGetVariable(library, r + 1, v + 1), model.vector(r)[columns[v]]) << r << "," << v;
    }
    EXPECT_EQ(ovGetVariable(library, 1, 3), 1.2345678f);  // every digit on both sides
    ovDeleteModel(library);
}

}  // namespace
