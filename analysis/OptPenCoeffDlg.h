#pragma once
// "Penalty coefficient optimization ...": the search of the penalty coefficient with the smallest
// RMS verification error of the model, between two bounds, to a precision, on the full model or on
// a random share of its model vectors. Search may be pressed several times; each search shows its
// iterations in an OptPenCoefReportDlg. OK keeps the settings in the settings file and hands back
// the optimum of the last search of this opening (Result()).
//
// The penalty settings dialog opens it on the document's model with the penalty method to search
// for already set in the model (and restores the model's own method afterwards):
//
//   OptPenCoeffDlg search(this, services, model);
//   if (search.exec() == QDialog::Accepted && search.Result())
//     coefficient = *search.Result();
//
// A search computes in a copy of the model, so the document's error estimation survives every
// search, OK and Cancel alike.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "THelpDialog.h"
#include "engine/PenaltySearchReport.h"

class EcaModel;
class QLineEdit;
class QRadioButton;
class TDoubleValidator;
class TIntValidator;
class TProfile;

// The search settings, read from the settings file when the dialog is made and written back on OK.
struct OptPenCoeffRecord {
  double Upper = 5;
  double Lower = 0.01;
  int Percent = 50;  // share of the model vectors evaluated by a sub-model search
  double Precision = 0.01;
  bool FullModel = false;
  bool SubModel = true;
};

class OptPenCoeffDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdLower = 101,
    IdUpper = 102,
    IdFullModel = 103,
    IdSubModel = 104,
    IdPercent = 105,
    IdSearch = 106,
    IdResult = 107,
    IdPrecision = 108,
  };
  enum : quint32 { HelpTopic = 5011 };

  // Settings file and section of the search settings, spelled as the file has always had them.
  static constexpr const char* SettingsFile = "orvex.ini";
  static constexpr const char* SettingsSection = "opimization";

  // `model` is searched as it stands (its penalty method included); it must outlive the dialog.
  OptPenCoeffDlg(QWidget* parent, TUserServices& services, EcaModel& model);
  ~OptPenCoeffDlg() override;

  // The optimum of the last search of this opening; none when no search was made or the last one
  // failed.
  std::optional<double> Result() const { return Found; }

  // Runs a search with the fields as they stand, as the Search button does. The search runs on a
  // thread of its own in a copy of the model, followed by its report, whose Cancel stops it and
  // leaves result and field as they were.
  void Search();
  // The evaluations of the last search, as far as it went.
  const PenaltySearchReport& LastSearch() const { return LastReport; }
  // Per model vector: evaluated in the last search (the sub-model's share, or all of them).
  const std::vector<bool>& LastEvaluated() const { return LastRows; }

  // The settings as the fields hold them after the last Search or OK.
  const OptPenCoeffRecord& Settings() const { return Record; }

  static OptPenCoeffRecord ReadSettings(const TProfile& profile);
  static void WriteSettings(TProfile& profile, const OptPenCoeffRecord& record);

  // The random generator of the sub-model searches: one per program run, seeded from the clock on
  // first use unless a seed was set, so that a test can repeat a search exactly.
  static std::mt19937& RandomGenerator();
  static void SeedRandomGenerator(std::uint32_t seed);

  void done(int result) override;

protected:
  void TransferFromControls() override;

private:
  // The fields into the record; false (after the validator's message) when one is refused.
  bool ReadFields();
  // The reasons a search cannot start, told to the user; true when there is none.
  bool CanSearch();
  void ShowFailure(int result);

  EcaModel& Model;
  OptPenCoeffRecord Record;
  std::optional<double> Found;
  PenaltySearchReport LastReport;
  std::vector<bool> LastRows;
  QWidget* Controls;
  QLineEdit* LowerEdit;
  QLineEdit* UpperEdit;
  QLineEdit* PrecisionEdit;
  QLineEdit* PercentEdit;
  QLineEdit* ResultEdit;
  QRadioButton* FullButton;
  QRadioButton* SubButton;
  TDoubleValidator* BoundValidator;
  TDoubleValidator* PrecisionValidator;
  TIntValidator* PercentValidator;
};
