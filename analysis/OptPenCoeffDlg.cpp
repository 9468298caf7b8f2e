#include "OptPenCoeffDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>
#include <vector>

#include "AnalysisTexts.h"
#include "OptPenCoefReportDlg.h"
#include "TCNumber.h"
#include "TDoubleValidator.h"
#include "TIntValidator.h"
#include "TProfile.h"
#include "TServiceWaitCursor.h"
#include "TUserServices.h"
#include "document/DocumentTexts.h"
#include "engine/EcaModel.h"
#include "engine/PenaltySearchReport.h"

// The document's error estimation as it was before the first search: the local error switch and
// both error models with their rows (the very row objects, so that nothing about them changes),
// descriptors, position maps and flags.
class OptPenCoeffDlg::SavedErrorEstimation {
public:
  explicit SavedErrorEstimation(EcaModel& model)
      : Model(model), Switch(model.localErrorSwitch()),
        Tables{Take(model.verificationErrorModel()), Take(model.filtrationErrorModel())} {}

  void Restore() {
    Put(Model.verificationErrorModel(), Tables[0]);
    Put(Model.filtrationErrorModel(), Tables[1]);
    Model.setLocalErrorSwitch(Switch);
  }

private:
  struct Table {
    std::vector<std::unique_ptr<ModelVector>> Rows;
    std::vector<Parameter*> Outputs;  // owned by the model
    std::vector<int> PositionMap;
    int Method = 0;
    bool Normalized = false;
    int LoadError = 0;
  };

  static Table Take(LocalErrorModel& errors) {
    Table table;
    table.Outputs.assign(errors.variables().begin(), errors.variables().end());
    table.PositionMap = errors.positionMap();
    table.Method = errors.normalizationMethod();
    table.Normalized = errors.isNormalized();
    table.LoadError = errors.loadError();
    table.Rows.resize(static_cast<std::size_t>(errors.vectorCount()));
    for (int row = errors.vectorCount(); row >= 1; --row)
      table.Rows[static_cast<std::size_t>(row - 1)] = errors.detachRow(row);
    return table;
  }

  static void Put(LocalErrorModel& errors, Table& table) {
    errors.clear();
    errors.attachVariables(table.Outputs);
    errors.setPositionMap(table.PositionMap);
    for (std::unique_ptr<ModelVector>& row : table.Rows)
      errors.appendRow(std::move(row));
    table.Rows.clear();
    errors.setNormalizationMethod(table.Method);
    errors.setNormalized(table.Normalized);
    errors.setLoadError(table.LoadError);
  }

  EcaModel& Model;
  int Switch;
  Table Tables[2];
};

namespace {

template <class Control>
Control* Named(Control* control, int id) {
  control->setObjectName(QString::number(id));
  return control;
}

std::uint32_t SeedFromClock() {
  const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

std::optional<std::mt19937>& Generator() {
  static std::optional<std::mt19937> generator;
  return generator;
}

// The model's progress callback for as long as it lives, the previous one afterwards.
class ProgressHook {
public:
  ProgressHook(EcaModel& model, ProgressCallback callback, void* data)
      : Model(model), PreviousCallback(model.progressCallback()), PreviousData(model.progressData()) {
    Model.setProgressCallback(callback, data);
  }
  ~ProgressHook() { Model.setProgressCallback(PreviousCallback, PreviousData); }
  ProgressHook(const ProgressHook&) = delete;
  ProgressHook& operator=(const ProgressHook&) = delete;

private:
  EcaModel& Model;
  ProgressCallback PreviousCallback;
  void* PreviousData;
};

}  // namespace

OptPenCoeffDlg::OptPenCoeffDlg(QWidget* parent, TUserServices& services, EcaModel& model)
    : THelpDialog(parent, services, HelpTopic), Model(model), Record(ReadSettings(TProfile(SettingsFile))),
      Controls(new QWidget(this)), BoundValidator(new TDoubleValidator(0.00001, 1000, 6, this)),
      PrecisionValidator(new TDoubleValidator(0.000001, 1, 6, this)), PercentValidator(new TIntValidator(1, 100, this)) {
  setWindowTitle(QStringLiteral("Penalty coefficient optimization ..."));
  if (Record.FullModel == Record.SubModel) {
    Record.FullModel = true;
    Record.SubModel = false;
  }

  const auto numberEdit = [this](int id, QValidator* validator) {
    auto* edit = Named(new QLineEdit(Controls), id);
    edit->setValidator(validator);
    return edit;
  };
  LowerEdit = numberEdit(IdLower, BoundValidator);
  UpperEdit = numberEdit(IdUpper, BoundValidator);
  PrecisionEdit = numberEdit(IdPrecision, PrecisionValidator);
  PercentEdit = numberEdit(IdPercent, PercentValidator);
  PercentEdit->setMaximumWidth(6 * fontMetrics().averageCharWidth());
  ResultEdit = Named(new QLineEdit(Controls), IdResult);
  ResultEdit->setReadOnly(true);

  FullButton = Named(new QRadioButton(QStringLiteral("Full model - uses all model vectors"), Controls), IdFullModel);
  SubButton = Named(new QRadioButton(QStringLiteral("Sub model -"), Controls), IdSubModel);
  auto* modelSize = new QButtonGroup(Controls);
  modelSize->addButton(FullButton);
  modelSize->addButton(SubButton);
  QPushButton* search = CreateButton(IdSearch, QStringLiteral("&Search ..."));
  search->setAutoDefault(false);
  connect(search, &QPushButton::clicked, this, &OptPenCoeffDlg::Search);
  // The percentage only counts for a sub model.
  connect(SubButton, &QRadioButton::toggled, PercentEdit, &QLineEdit::setEnabled);

  auto* grid = new QGridLayout;
  const auto addLabelled = [&](int row, const QString& text, QLineEdit* edit) {
    auto* label = new QLabel(text, Controls);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
  };
  addLabelled(0, QStringLiteral("&Lower search bound :"), LowerEdit);
  addLabelled(1, QStringLiteral("&Upper search bound :"), UpperEdit);
  addLabelled(2, QStringLiteral("&Precision :"), PrecisionEdit);
  auto* subModel = new QHBoxLayout;
  subModel->addWidget(SubButton);
  subModel->addWidget(new QLabel(QStringLiteral("uses"), Controls));
  subModel->addWidget(PercentEdit);
  subModel->addWidget(new QLabel(QStringLiteral("% random model vectors"), Controls));
  subModel->addStretch();
  auto* result = new QHBoxLayout;
  result->addWidget(search);
  result->addSpacing(12);
  result->addWidget(new QLabel(QStringLiteral("search result:"), Controls));
  result->addWidget(ResultEdit, 1);
  auto* inside = new QVBoxLayout(Controls);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addLayout(grid);
  inside->addWidget(FullButton);
  inside->addLayout(subModel);
  inside->addLayout(result);
  inside->addLayout(CreateStandardButtons());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Controls);

  LowerEdit->setText(BoundValidator->Text(Record.Lower));
  UpperEdit->setText(BoundValidator->Text(Record.Upper));
  PrecisionEdit->setText(PrecisionValidator->Text(Record.Precision));
  PercentEdit->setText(PercentValidator->Text(Record.Percent));
  FullButton->setChecked(Record.FullModel);
  SubButton->setChecked(Record.SubModel);
  PercentEdit->setEnabled(Record.SubModel);
}

OptPenCoeffDlg::~OptPenCoeffDlg() { RestoreErrorEstimation(); }

OptPenCoeffRecord OptPenCoeffDlg::ReadSettings(const TProfile& profile) {
  OptPenCoeffRecord record;
  record.Lower = profile.GetDouble(SettingsSection, "low", 0.01);
  record.Upper = profile.GetDouble(SettingsSection, "hi", 5);
  record.Precision = profile.GetDouble(SettingsSection, "pecision", 0.01);
  record.Percent = profile.GetInt(SettingsSection, "percent", 50);
  record.FullModel = profile.GetInt(SettingsSection, "full", 0) != 0;
  record.SubModel = !record.FullModel;
  return record;
}

void OptPenCoeffDlg::WriteSettings(TProfile& profile, const OptPenCoeffRecord& record) {
  // A failed write keeps the old file; the settings are a convenience, not the user's data.
  profile.WriteDouble(SettingsSection, "low", record.Lower);
  profile.WriteDouble(SettingsSection, "hi", record.Upper);
  profile.WriteDouble(SettingsSection, "pecision", record.Precision);
  profile.WriteInt(SettingsSection, "percent", record.Percent);
  profile.WriteInt(SettingsSection, "full", record.FullModel ? 1 : 0);
}

std::mt19937& OptPenCoeffDlg::RandomGenerator() {
  std::optional<std::mt19937>& generator = Generator();
  if (!generator)
    generator.emplace(SeedFromClock());
  return *generator;
}

void OptPenCoeffDlg::SeedRandomGenerator(std::uint32_t seed) { Generator().emplace(seed); }

void OptPenCoeffDlg::TransferFromControls() {
  Record.Lower = BoundValidator->Value(LowerEdit->text());
  Record.Upper = BoundValidator->Value(UpperEdit->text());
  Record.Precision = PrecisionValidator->Value(PrecisionEdit->text());
  // The percentage is not checked while a full model is chosen: kept when valid, forgotten if not.
  if (PercentValidator->IsValid(PercentEdit->text()))
    Record.Percent = PercentValidator->Value(PercentEdit->text());
  Record.FullModel = FullButton->isChecked();
  Record.SubModel = SubButton->isChecked();
}

bool OptPenCoeffDlg::ReadFields() {
  if (!ValidateAll())
    return false;
  TransferFromControls();
  return true;
}

bool OptPenCoeffDlg::CanSearch() {
  const char* refusal = nullptr;
  if (!(Record.Lower < Record.Upper))
    refusal = AnalysisTexts::SearchBoundsReversed;
  else if (!Model.hasInputAndOutput())
    // Every evaluation would fail, and "the range may be too narrow" would send the user astray.
    refusal = DocumentTexts::EstimationWithoutVariables;
  if (!refusal)
    return true;
  Services().MessageBox({.Text = refusal, .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop});
  return false;
}

void OptPenCoeffDlg::Search() {
  if (!ReadFields() || !CanSearch())
    return;
  const int percent = Record.FullModel ? 100 : Record.Percent;
  if (!Saved)
    Saved = std::make_unique<SavedErrorEstimation>(Model);

  double optimum = 0;
  int code = EcaModel::EvaluationFailed;
  {
    TServiceWaitCursor wait(Services());
    // Nothing of this dialog may be used while the search runs; its report, a window of its own,
    // stays enabled.
    Controls->setEnabled(false);
    OptPenCoefReportDlg report(this, Services());
    report.ShowNow();
    PenaltySearchReport record;
    record.owner = &report;
    ProgressHook hook(Model, &OptPenCoefReportDlg::Progress, &record);
    code = Model.OptimizePenalty(Record.Lower, Record.Upper, Record.Precision, percent, optimum, RandomGenerator(),
                                 &record);
  }
  Controls->setEnabled(true);

  if (code == EcaModel::OptimumFound) {
    ResultEdit->setText(QString::fromStdString(TCNumber::Format("%lf", optimum)));
    Found = optimum;
  } else {
    // What OK hands back is what the field shows: after a failure, nothing.
    ResultEdit->setText(QStringLiteral("Error"));
    Found.reset();
    ShowFailure(code);
  }
}

void OptPenCoeffDlg::ShowFailure(int result) {
  const char* text = result == EcaModel::EvaluationFailed          ? DocumentTexts::SearchRangeTooNarrow
                     : result == EcaModel::OptimumBelowLowerBound ? DocumentTexts::SearchOptimumBelowLowerBound
                                                                   : DocumentTexts::SearchOptimumAboveUpperBound;
  Services().MessageBox({.Text = text, .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop});
}

void OptPenCoeffDlg::RestoreErrorEstimation() {
  if (!Saved)
    return;
  Saved->Restore();
  Saved.reset();
}

void OptPenCoeffDlg::done(int result) {
  RestoreErrorEstimation();
  if (result == Accepted) {
    TProfile settings(SettingsFile);
    WriteSettings(settings, Record);
  }
  THelpDialog::done(result);
}
