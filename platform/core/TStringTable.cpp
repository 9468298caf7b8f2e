/*
 * Maps numbers to the program's fixed user texts, such as command hints and error messages. The
 * texts sit in one constant array sorted by number; Get and Has both look a number up through the
 * same binary search, and differ only in what they make of the result. There is no state to set up
 * or change, so lookups can be made at any time and from any thread.
 */
#include "TStringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Text points to a string literal, which lives as long as the program, so an entry owns nothing
// and the table can be built at compile time.
struct Entry {
  int Id;
  const char* Text;
};

// Kept in strictly ascending order of number (checked at compile time): lookups are binary searches.
// Add new texts at their place.
constexpr Entry Strings[] = {
    {1, "Opens dialog box and allows user to change the normalization settings."},
    {2, "Shows a dialog box where statistical characteristics are shown."},
    {3, "Adds new rows to the active window."},
    {4, "Adds new columns to the active window."},
    {5, "Inserts row/column before selected row/column."},
    {6, "Deletes selected row or column."},
    {8, "Displays the table of contents for the Help system."},
    {9, "Shows local error estimation in the cells of prediction view."},
    {10, "Opens dialog box and allows user to change local error settings."},
    {11, "Opens the chart window."},
    {12, "Hides local error estimation in the cells of prediction view."},
    {13, "Deletes all empty rows in the database."},
    {14, "Saves the content of the prediction view into a separete file."},
    {15, "Opens and loads the prediction view with new data."},
    {16, "Writes the table of the active view to a CSV file that spreadsheets and scripts read."},
    {72, "Opens dialog box and allows user to change penalty settings."},
    {101, "Switches to the database view of the current neural net."},
    {102, "Switches to the prediction view of the current neural net."},
    {103, "Switches to the error distribution view of the current neural net."},
    {104, "Sets the width of the comment column."},
    {106, "Customizes application fonts."},
    {108, "Normalizes and locks model vectors in the neural network."},
    {109, "Denormalizes and unlocks model vectors in the neural network."},
    {110, "Selects entire data in the view."},
    {111, "Opens a dialog where two parametric analysis can be performed."},
    {112, "Opens dialog box where various global errors are presented."},
    {137, "Displays the difference between measured and predicted value."},
    {138, "Displays predicted values. "},
    {139, "Calculates prediction / error distribution. Depends on the current view."},
    // Failures of normalize and lock: 10063 + the model's result code.
    {10064, "There is no data in the spreadsheet."},
    {10065, "One column in the spreadsheet is empty!\nA: Delete the column or\nB: Enter some values and make the column EXCLUDED."},
    {10066, "All cells in one column are the same!\nA: Delete the column or\nB: Make at least one cell different."},
    {10067, "The values in one column are too large or too far apart to be normalized!\nA: Delete the column or\nB: Enter smaller values."},
    {24310, "Quits the Orvex and prompts to save the documents"},
    {24321, "Reverses the last operation"},
    {24323, "Copies the selection and puts it on the Clipboard"},
    {24324, "Inserts the clipboard contents at the insertion point"},
    {24327, "Repeats the last operation that was reversed"},
    {24331, "Creates a new document"},
    {24332, "Opens an existing document"},
    {24333, "Saves this document"},
    {24334, "Saves this document with a new name"},
    {24340, "Closes current view. The document is also closed, if this is the last view."},
    {24361, "Cascades open windows"},
    {24362, "Tiles open windows"},
    {24364, "Arranges iconic windows along bottom"},
    {24365, "Closes all open windows"},
    {24389, "About the Orvex application"},
    {TStringTable::DocumentChanged, "The document has been changed.\n\nDo you want to save the changes?"},
    {TStringTable::CannotOpenFile, "Unable to open the file\n%s"},
};

// The test looks for a neighbouring pair whose first number is greater than or equal to the
// second. It therefore stops the build for a duplicate, such as 5 followed by 5, as well as for a
// wrong order, such as 6 followed by 5. Without it a misplaced entry could be missed by the search
// at run time.
static_assert(std::adjacent_find(std::begin(Strings), std::end(Strings),
                                 [](const Entry& a, const Entry& b) { return a.Id >= b.Id; }) == std::end(Strings),
              "string table entries must be in strictly ascending order of number");

// The search gives the first entry whose number is not below the wanted one, which need not be the
// wanted one: for 7 it stops at 8, the numbers differ, and the answer is null. For a number above
// the last entry it gives the end of the array, so that is checked before the entry is read.
const Entry* Find(int id) {
  const auto found = std::lower_bound(std::begin(Strings), std::end(Strings), id,
                                      [](const Entry& entry, int wanted) { return entry.Id < wanted; });
  return found != std::end(Strings) && found->Id == id ? found : nullptr;
}

}  // namespace

// An unknown number gives an empty string, not an error; a caller that must tell the two apart
// asks Has. Texts are returned as stored, so a placeholder such as %s is still in them and the
// caller has to fill it in.
std::string TStringTable::Get(int id) {
  const Entry* entry = Find(id);
  return entry ? entry->Text : std::string();
}

bool TStringTable::Has(int id) { return Find(id) != nullptr; }
