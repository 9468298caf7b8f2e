/*
 * Runs the two-parameter analysis dialog on a small document whose outputs are known functions of
 * the inputs. Analysis supplies the normalized model and two prediction vectors; SetRanges fills
 * in the grid, and a test then generates, previews or saves it. Results are read from the
 * clipboard, the dialog's Surface, the surface map or a CSV file, and compared with separate
 * predictions made by the same document. The refusal tests also check that the clipboard or the
 * progress log did not change. Expected messages are scripted before the call that brings them up.
 */
#include <QComboBox>
#include <QListWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "AnalysisTestSupport.h"
#include "TClipboard.h"
#include "TSurfaceMap.h"
#include "TempDir.h"
#include "TwoParamAnalysisDlg.h"
#include "document/TwoParamSurface.h"
#include "document/CsvWriter.h"
#include "engine/NNPredictBase.h"

using namespace analysistest;

namespace {

// The spelling belongs to the expected text and has to match the dialog's message letter for
// letter.
constexpr const char* Copied =
    "Data is now copyed to the Clipboard.\nSwitch to your target application and select Paste to view the data!";

// Inputs a, b, c and outputs y = a + 2b + c, z = ab on twelve model vectors, normalized, and two
// prediction vectors, the first of which gives c = 0.25.
struct Analysis : DocumentFixture {
  Analysis() {
    Fill(Model(), {"a", "b", "c", "y", "z"}, {In, In, In, Out, Out}, {});
    for (int i = 0; i < 12; ++i) {
      // i % 3 and the whole-number division i / 3 run through the twelve pairs of a in 0..2 and b
      // in 0..3 once each, while c cycles through 0 to 0.75. For i = 4 this gives a = 1, b = 1, c
      // = 0, y = 3 and z = 1.
      const float a = float(i % 3), b = float(i / 3), c = float(i % 4) * 0.25f;
      Model().appendRow(Row({a, b, c, a + 2 * b + c, a * b}));
    }
    // Comes after the rows, because normalizing works on the vectors present, and the dialog turns
    // down a model that has not been normalized.
    Normalize();
    // The outputs are left missing, as they are what a prediction would fill in. The second vector
    // has c = 0, so a test that finds 0.25 knows the first was used.
    for (std::initializer_list<float> values : {std::initializer_list<float>{1, 1, 0.25f, M, M}, {2, 0, 0, M, M}}) {
      auto row = std::make_unique<PredictVector>();
      for (float value : values)
        row->append(value);
      Document.GetPredictBase().appendRow(std::move(row));
    }
  }

  // The document's prediction of output `output` (a variable position) for one case.
  float Predicted(float a, float b, float c, int output) {
    // A prediction set of its own, so that working out an expected value does not touch the
    // document's set, which one test compares before and after.
    NNPredictBase one(&Model());
    auto row = std::make_unique<PredictVector>(5);
    (*row)[0] = a;
    (*row)[1] = b;
    (*row)[2] = c;
    // The row is handed over here, so its inputs have to be set first; the result is read back
    // through the set.
    one.appendRow(std::move(row));
    // A failed prediction is only logged, and the caller's comparison then shows the wrong value.
    // The position is 3 for y and 4 for z.
    const int result = Document.Predict(nullptr, &one);
    if (result != 0)
      qWarning("prediction answered %d", result);
    return one.row(0)[output];
  }
};

// Ranges are passed as text so that a test can enter numbers a float cannot hold or tell apart.
// Input 1 runs across the columns, input 2 down the rows. Choosing an input overwrites its range,
// so inputs have to be chosen before this is called.
void SetRanges(QWidget& dialog, const QString& from1, const QString& to1, const QString& intervals1,
               const QString& from2, const QString& to2, const QString& intervals2) {
  SetText(dialog, TwoParamAnalysisDlg::IdFrom1, from1);
  SetText(dialog, TwoParamAnalysisDlg::IdTo1, to1);
  SetText(dialog, TwoParamAnalysisDlg::IdIntervals1, intervals1);
  SetText(dialog, TwoParamAnalysisDlg::IdFrom2, from2);
  SetText(dialog, TwoParamAnalysisDlg::IdTo2, to2);
  SetText(dialog, TwoParamAnalysisDlg::IdIntervals2, intervals2);
}

// A closing line end leaves one empty piece after the split, which is dropped so that it does not
// count as a line. Empty lines inside the text stay, since one of them separates the blocks of two
// outputs. An empty text gives an empty list.
QStringList Lines(const std::string& text) {
  QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty())
    lines.removeLast();
  return lines;
}

// Flattens a prediction set into one list that can be compared with ==. The extra number after
// each row is 1 or 0 for error rows being present, so a change in these shows up even if the
// values are the same.
std::vector<float> PredictionValues(const NNPredictBase& set) {
  std::vector<float> values;
  for (const PredictVector* row : set.vectors()) {
    values.insert(values.end(), row->values().begin(), row->values().end());
    values.push_back(float(row->hasErrorRows()));
  }
  return values;
}

// Uses the CSV writer's number format, so that cell comparisons depend on the values; the format
// itself is checked against literal texts such as 0.666667.
std::string Number(double value) { return CsvWriter::formatReal(value); }

}  // namespace

class TwoParamAnalysisDlgTest : public QObject {
  Q_OBJECT

private slots:
  void opensOnTheFirstInputsAndOutput() {
    Analysis fixture;
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("3D - Surface Chart Generation ..."));
    QCOMPARE(dialog.HelpContext(), quint32(5080));
    auto* input1 = Child<QComboBox>(dialog, TwoParamAnalysisDlg::IdInput1);
    auto* input2 = Child<QComboBox>(dialog, TwoParamAnalysisDlg::IdInput2);
    QCOMPARE(input1->count(), 3);
    QCOMPARE(input1->currentText(), QStringLiteral("a"));
    QCOMPARE(input2->currentText(), QStringLiteral("b"));
    // Each input over its range; choosing another input brings its range.
    QCOMPARE(Text(dialog, TwoParamAnalysisDlg::IdFrom2), QStringLiteral("0"));
    QCOMPARE(Text(dialog, TwoParamAnalysisDlg::IdTo2), QStringLiteral("3"));
    input2->setCurrentIndex(2);
    // c takes the values 0, 0.25, 0.5 and 0.75, so its range ends at 0.75.
    QCOMPARE(Text(dialog, TwoParamAnalysisDlg::IdTo2), QStringLiteral("0.75"));
    auto* outputs = Child<QListWidget>(dialog, TwoParamAnalysisDlg::IdOutputs);
    QCOMPARE(outputs->count(), 2);
    QCOMPARE(outputs->selectedItems().size(), 1);
    QCOMPARE(outputs->selectedItems().front()->text(), QStringLiteral("y"));
    QCOMPARE(Edit(dialog, TwoParamAnalysisDlg::IdFrom1)->maxLength(), 20);
    QCOMPARE(Edit(dialog, TwoParamAnalysisDlg::IdIntervals1)->maxLength(), 10);
  }

  void refusesModelsItCannotAnalyse_data() {
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<bool>("normalize");
    QTest::addColumn<QString>("message");
    const QString tooFew = QStringLiteral(
        "Can not run two-parametric analysis!\nThere must be at least two input variables and one output variable!");
    QTest::newRow("one input") << "IEO" << true << tooFew;
    QTest::newRow("no output") << "IIE" << true << tooFew;
    QTest::newRow("not normalized") << "IIO" << false
                                    << "Can not run two-parametric analysis!\nNormalize the model vectors first "
                                       "(Normalize+Lock)!";
  }
  void refusesModelsItCannotAnalyse() {
    QFETCH(QString, statuses);
    QFETCH(bool, normalize);
    QFETCH(QString, message);
    DocumentFixture fixture;
    Fill(fixture.Model(), {"p", "q", "r"}, {In, In, In}, {{0, 1, 2}, {1, 0, 3}, {2, 2, 1}, {3, 1, 0}});
    for (int i = 0; i < 3; ++i)
      fixture.Model().variable(i).status = statuses[i] == 'I' ? In : statuses[i] == 'O' ? Out : Ex;
    if (normalize)
      fixture.Normalize();
    // Taken after normalizing, so that progress logged there is not mistaken for a prediction.
    const std::size_t progressBefore = fixture.Services.ProgressLog().size();
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    // Scripted between construction and exec: the dialog can be built for an unsuitable model, and
    // the refusal comes when it is run.
    fixture.Services.ExpectMessage({.Text = message.toStdString(), .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // The buttons refuse alike, without reading the empty lists.
    fixture.Services.ExpectMessage({.Text = message.toStdString(), .Caption = "ERROR"});
    QVERIFY(!dialog.Generate());
    QCOMPARE(fixture.Services.ProgressLog().size(), progressBefore);
  }

  void refusesTheSameInputsAndEqualBounds_data() {
    QTest::addColumn<int>("input2");
    QTest::addColumn<QString>("from1");
    QTest::addColumn<QString>("to1");
    QTest::addColumn<QString>("from2");
    QTest::addColumn<QString>("to2");
    QTest::addColumn<QString>("message");
    const QString equal = QStringLiteral("From and To fields must be different!");
    // The two ranges are valid here, which leaves the equal inputs as the one reason to refuse.
    QTest::newRow("same input") << 0 << "0" << "2" << "0" << "3"
                                << "Both input variables are the same.\nThey must be different!";
    QTest::newRow("identical") << 1 << "1" << "1" << "0" << "3" << equal;
    QTest::newRow("zero and practically zero") << 1 << "0" << "2" << "0" << "1e-13" << equal;
    // The difference is 1e-12, but relative to 3 it is about 3.3e-13 and so below the limit.
    QTest::newRow("relative difference below 1e-12") << 1 << "0" << "2" << "3" << "3.000000000001" << equal;
    // The nearest float to 1.00000001 is 1, as floats just above 1 are about 1.2e-7 apart. The
    // bounds differ as typed but not as used.
    QTest::newRow("the same float") << 1 << "1" << "1.00000001" << "0" << "3" << equal;
    // Both numbers exceed the largest float, about 3.4e38, and are held there, which makes them
    // equal.
    QTest::newRow("both beyond the float range") << 1 << "1e39" << "5e38" << "0" << "3" << equal;
  }
  void refusesTheSameInputsAndEqualBounds() {
    QFETCH(int, input2);
    QFETCH(QString, from1);
    QFETCH(QString, to1);
    QFETCH(QString, from2);
    QFETCH(QString, to2);
    QFETCH(QString, message);
    Analysis fixture;
    const std::size_t progressBefore = fixture.Services.ProgressLog().size();
    // The clipboard may still hold text from an earlier test, so a known text is put in to show
    // that a refusal copies nothing.
    TClipboard::SetText("before");
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    // Has to come before SetRanges, because choosing another input replaces its range fields.
    Child<QComboBox>(dialog, TwoParamAnalysisDlg::IdInput2)->setCurrentIndex(input2);
    SetRanges(dialog, from1, to1, "3", from2, to2, "3");
    fixture.Services.ExpectMessage({.Text = message.toStdString(), .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    Press(dialog, TwoParamAnalysisDlg::IdGenerate);
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(fixture.Services.ProgressLog().size(), progressBefore);  // nothing was predicted
    QCOMPARE(TClipboard::Text(), std::string("before"));
  }

  void copiesOneBlockOfTheGrid() {
    Analysis fixture;
    const std::vector<float> ownBefore = PredictionValues(fixture.Document.GetPredictBase());
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    // A descending range for the columns.
    SetRanges(dialog, "1", "0", "3", "0", "2", "4");
    fixture.Services.ExpectMessage({.Text = Copied, .Caption = "Information", .Icon = TMsgIcon::Information});
    Press(dialog, TwoParamAnalysisDlg::IdGenerate);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QStringList lines = Lines(TClipboard::Text());
    // Four heading lines, one line of column values and five rows: 4 intervals have 5 grid points.
    QCOMPARE(lines.size(), 4 + 1 + 5);
    QCOMPARE(lines[0], QStringLiteral("Results for output variable y"));
    QCOMPARE(lines[1], QStringLiteral("Input variable a (columns) in range from 1 to 0 in 3 intervals"));
    QCOMPARE(lines[2], QStringLiteral("Input variable b (rows) in range from 0 to 2 in 4 intervals"));
    // c is not part of the grid and takes its value from the document's first prediction vector.
    QCOMPARE(lines[3], QStringLiteral("Other input valiables were set to: c=0.25, "));
    QCOMPARE(lines[4], QStringLiteral("\t1\t0.666667\t0.333333\t0"));
    // Every cell is the document's prediction of its grid point, input 2 changing slowest.
    for (int i = 0; i <= 4; ++i) {
      // The 2.0 makes this a floating-point division: i = 1 gives 0.5, where whole numbers would
      // give 0. The result is narrowed to float at the end, so the cell is predicted for the value
      // a vector can hold.
      const float y = float(0 + i * (2.0 - 0) / 4);
      QStringList expected{QString::fromStdString(Number(y))};
      for (int j = 0; j <= 3; ++j)
        expected << QString::fromStdString(Number(fixture.Predicted(float(1 + j * (0 - 1.0) / 3), y, 0.25f, 3)));
      QCOMPARE(lines[5 + i], expected.join(QLatin1Char('\t')));
    }
    // One value per grid point: 4 columns times 5 rows.
    QCOMPARE(dialog.Surface()->Tables.front().Values.size(), std::size_t(20));
    // The document's own prediction set is untouched: values, outputs and error rows.
    QCOMPARE(PredictionValues(fixture.Document.GetPredictBase()), ownBefore);
  }

  void copiesOneBlockPerChosenOutput() {
    Analysis fixture;
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    SetRanges(dialog, "0", "2", "3", "0", "3", "3");
    Press(dialog, TwoParamAnalysisDlg::IdSelectAll);
    fixture.Services.ExpectMessage({.Text = Copied, .Caption = "Information"});
    QVERIFY(dialog.Generate());
    const QStringList lines = Lines(TClipboard::Text());
    // A block has 4 + 1 + 4 = 9 lines. Two of them with an empty line between make 19, which puts
    // the separator at index 9 and the heading of z at 10.
    QCOMPARE(lines.size(), 2 * 9 + 1);
    QCOMPARE(lines[8 + 1], QString());
    QCOMPARE(lines[10], QStringLiteral("Results for output variable z"));
    QCOMPARE(lines[10 + 3], lines[3]);

    // With none chosen, the first output.
    TwoParamAnalysisDlg again(nullptr, fixture.Services, fixture.Document);
    Child<QListWidget>(again, TwoParamAnalysisDlg::IdOutputs)->clearSelection();
    fixture.Services.ExpectMessage({.Text = Copied, .Caption = "Information"});
    QVERIFY(again.Generate());
    // This dialog keeps the ranges it opened with; 11 rows mean 10 intervals for input 2.
    QCOMPARE(Lines(TClipboard::Text()).size(), 4 + 1 + 11);
    QCOMPARE(Lines(TClipboard::Text()).front(), QStringLiteral("Results for output variable y"));
  }

  void boundsBeyondTheFloatRangeAndMissingPredictions() {
    // The bounds are held at the largest float; the grid points far out cannot be predicted and print
    // as empty fields, and the copy goes ahead after the document's warning.
    Analysis fixture;
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    SetRanges(dialog, "-1e39", "1e39", "4", "0", "3", "3");
    // The warning is scripted before the copy message, in the order in which they appear.
    fixture.Services
        .ExpectMessage({.Text = "Some predictions were not computed (N/A cells)!\nSpecified penalty coefficient is too "
                                "small.",
                        .Caption = "WARNING"})
        .ExpectMessage({.Text = Copied, .Caption = "Information"});
    QVERIFY(dialog.Generate());
    const QStringList lines = Lines(TClipboard::Text());
    QCOMPARE(lines[1],
             QStringLiteral("Input variable a (columns) in range from -3.40282e+38 to 3.40282e+38 in 4 intervals"));
    // The range is twice the largest float wide and would overflow a float, yet the inner columns
    // come out finite, at half the bound and at 0.
    QCOMPARE(lines[4], QStringLiteral("\t-3.40282e+38\t-1.70141e+38\t0\t1.70141e+38\t3.40282e+38"));
    for (int row = 5; row < lines.size(); ++row) {
      const QStringList fields = lines[row].split(QLatin1Char('\t'));
      // One row value and five cells. Fields 1 and 5 belong to the outermost columns and stay
      // empty; field 3 is a = 0, within the model's data, and has to be predicted.
      QCOMPARE(fields.size(), 6);
      QVERIFY2(fields[1].isEmpty() && fields[5].isEmpty(), qPrintable(lines[row]));
      QVERIFY2(!fields[3].isEmpty(), qPrintable(lines[row]));
    }
  }

  void failedPredictionCopiesNothing() {
    // A penalty coefficient of 0 gives a kernel width of 0: the prediction fails.
    Analysis fixture;
    fixture.Model().setPenaltyCoefficient(0);
    TClipboard::SetText("before");
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    fixture.Services.ExpectMessage({.Text = "An error occurred during prediction process!", .Caption = "ERROR"});
    // The dialog's opening ranges are valid, so the run gets past the input checks and fails in
    // the prediction itself.
    QVERIFY(!dialog.Generate());
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(TClipboard::Text(), std::string("before"));
  }

  void withoutPredictionVectorsTheOtherInputsAreMissing() {
    Analysis fixture;
    fixture.Document.GetPredictBase().clearAll();
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    SetRanges(dialog, "0", "2", "3", "0", "3", "3");
    fixture.Services.ExpectMessage({.Text = Copied, .Caption = "Information"});
    QVERIFY(dialog.Generate());
    const QStringList lines = Lines(TClipboard::Text());
    // With no prediction vector to take c from, its value is missing and prints as nothing after
    // the equals sign. The cells are still predicted from a and b.
    QCOMPARE(lines[3], QStringLiteral("Other input valiables were set to: c=, "));
    QVERIFY(!lines[5].split(QLatin1Char('\t'))[1].isEmpty());
    // The grid is predicted in a set apart from the document's, which is still empty afterwards.
    QCOMPARE(fixture.Document.GetPredictBase().rowCount(), 0);
  }

  void refusesAGridLargerThanMemoryAllows() {
    Analysis fixture;
    // The limit is static and so shared by the dialogs of all tests in this program.
    TwoParamAnalysisDlg::SetMemoryLimit(1000);
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    SetRanges(dialog, "0", "2", "3", "0", "3", "4");
    const std::size_t progressBefore = fixture.Services.ProgressLog().size();
    // 3 and 4 intervals have 4 and 5 grid points, and the message names the points.
    fixture.Services.ExpectMessage({.Text = "A grid of 4 x 5 prediction vectors of this model needs more memory than "
                                            "there is!\nChoose fewer intervals!",
                                    .Caption = "ERROR"});
    const bool generated = dialog.Generate();
    // Set back before the check, because a failing QVERIFY leaves the function at once and the
    // small limit would then hold for the tests that follow.
    TwoParamAnalysisDlg::SetMemoryLimit(0);
    QVERIFY(!generated);
    QCOMPARE(fixture.Services.ProgressLog().size(), progressBefore);
  }

  void previewDrawsTheFirstChosenOutput() {
    Analysis fixture;
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    SetRanges(dialog, "0", "2", "4", "0", "3", "3");
    Press(dialog, TwoParamAnalysisDlg::IdSelectAll);
    // Generate and the CSV export are not needed for the map: Preview computes the surface itself,
    // leaves the dialog open and leaves the clipboard alone.
    TSurfaceMap& map = *dialog.Map();
    QVERIFY(map.IsEmpty());
    TClipboard::SetText("before");
    QVERIFY(dialog.Preview());
    QVERIFY(!map.IsEmpty());
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(TClipboard::Text(), std::string("before"));

    // The cells of the lowest and the highest value of y take the ends of the colour scale.
    const TwoParamSurface& surface = *dialog.Surface();
    const TwoParamSurface::Table& y = surface.Tables.front();
    QCOMPARE(y.Output, std::string("y"));
    // Iterators rather than values, because the position in the table is needed below to find the
    // cell.
    const auto [lowest, highest] = std::minmax_element(y.Values.begin(), y.Values.end());
    QCOMPARE(map.Lowest(), double(*lowest));
    QCOMPARE(map.Highest(), double(*highest));
    // Sized before rendering, so that the image and the cell rectangles asked for afterwards refer
    // to the same layout.
    map.resize(400, 320);
    QImage image(map.size(), QImage::Format_RGB32);
    map.render(&image);
    const auto colourAt = [&](QPointF place) { return QColor(image.pixel(place.toPoint())); };
    const auto cellColour = [&](auto value) {
      // The table is stored row by row with five columns, for a = 0 to 2 in steps of 0.5. Index 7,
      // for example, is row 1 and column 2.
      const int index = int(value - y.Values.begin());
      const QRectF cell = map.CellRect(index / 5, index % 5);
      return colourAt(cell.center() + QPointF(cell.width() / 3, 0));  // clear of a marker in the middle
    };
    QCOMPARE(cellColour(lowest), TSurfaceMap::ColorAt(0));
    QCOMPARE(cellColour(highest), TSurfaceMap::ColorAt(1));
    // The model vector a = 1, b = 1 sits on the grid point (1 / 0.5, 1): marked there.
    QCOMPARE(map.Place(1, 1), map.CellRect(1, 2).center());
    QCOMPARE(colourAt(map.Place(1, 1)), TSurfaceMap::MarkerColor());
    // The twelve model vectors are kept with the surface, independent of the outputs chosen.
    QCOMPARE(surface.ModelPoints.size(), std::size_t(12));

    // A changed field makes the picture stale: it goes.
    QTest::keyClick(Edit(dialog, TwoParamAnalysisDlg::IdIntervals1), Qt::Key_Backspace);
    QVERIFY(map.IsEmpty());
    QVERIFY(!dialog.Surface());
  }

  void savesTheTablesAsCsv() {
    Analysis fixture;
    TempDir folder;
    const std::string path = (folder.path() / "surface.csv").string();
    TwoParamAnalysisDlg dialog(nullptr, fixture.Services, fixture.Document);
    SetRanges(dialog, "0", "2", "3", "0", "3", "3");
    // The script answers the file dialog with this path and expects it to be opened for saving.
    fixture.Services.ExpectFile(TFileChoice{path, 0}, TFileDialogMode::Save);
    QVERIFY(dialog.SaveCsv());
    QCOMPARE(fixture.Services.FileRequests().back().Kinds.front().DefaultExt, std::string("CSV"));
    // Binary mode keeps the carriage returns, which Lines needs to find the line ends.
    std::ifstream in(path, std::ios::binary);
    const QStringList lines = Lines({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    // Nothing was generated beforehand, so SaveCsv computed this surface itself; its clipboard
    // text serves as the model for the file.
    const QStringList copied = Lines(dialog.Surface()->ClipboardText());
    QCOMPARE(lines.size(), copied.size());
    // The text contains commas and therefore stands in quotes, which is why the heading is checked
    // apart from the number rows.
    QCOMPARE(lines[3], QStringLiteral("\"Other input valiables were set to: c=0.25, \""));
    // The leading comma is the empty corner above the row values, a tab in the copied text.
    QCOMPARE(lines[4], QStringLiteral(",0,0.666667,1.33333,2"));
    for (int line = 5; line < lines.size(); ++line)
      QCOMPARE(lines[line], QString(copied[line]).replace(QLatin1Char('\t'), QLatin1Char(',')));

    // A file that cannot be written is reported, and the old one stays.
    const std::string blocked = (folder.path() / "missing" / "surface.csv").string();
    fixture.Services.ExpectFile(TFileChoice{blocked, 0})
        .ExpectMessage({.Text = "The file could not be written:\n" + blocked +
                                "\n\nThe data were not saved; a previous version of the file is unchanged.\n"
                                "No such file or directory",
                        .Caption = "ERROR",
                        .Icon = TMsgIcon::Stop});
    QVERIFY(!dialog.SaveCsv());
    QVERIFY(dialog.result() != QDialog::Accepted);
  }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TwoParamAnalysisDlgTest)
#include "TwoParamAnalysisDlgTest.moc"
