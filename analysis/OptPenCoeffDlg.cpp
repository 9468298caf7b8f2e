#include "OptPenCoeffDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "AnalysisTexts.h"
#include "OptPenCoefReportDlg.h"
#include "TBackgroundWork.h"
#include "TCNumber.h"
#include "TComputationStopped.h"
#include "TDoubleValidator.h"
#include "TIntValidator.h"
#include "TProfile.h"
#include "TUserServices.h"
#include "document/DocumentTexts.h"
#include "document/ModelCopy.h"
#include "engine/EcaModel.h"
#include "engine/PenaltySearchReport.h"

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

// What the search on its thread publishes for the report, and the user's wish to stop it. The
// engine fills Record on the search's thread; every progress report copies it into Published,
// which the report takes over on the user-interface thread.
struct SearchProgress {
  TUserServices* Services = nullptr;
  PenaltySearchReport Record;
  std::mutex Lock;
  PenaltySearchReport Published;
  int Percent = 0;
  std::atomic<bool> Stop{false};

  static void Report(int percent, void* data) {
    auto& progress = *static_cast<SearchProgress*>(data);
    {
      const std::lock_guard<std::mutex> lock(progress.Lock);
      progress.Published = progress.Record;
      progress.Percent = percent;
    }
    if (progress.Stop)
      throw TComputationStopped{};
  }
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

OptPenCoeffDlg::~OptPenCoeffDlg() = default;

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

  double optimum = 0;
  int code = EcaModel::EvaluationFailed;
  bool stopped = false;
  {
    // Nothing of this dialog may be used while the search runs; its report, a window of its own,
    // shows the search and can stop it.
    Controls->setEnabled(false);
    OptPenCoefReportDlg report(this, Services());
    // Connected before the report shows: showing it handles events, a Cancel among them.
    SearchProgress progress;
    connect(&report, &OptPenCoefReportDlg::Cancelled, this, [&progress] { progress.Stop = true; });
    report.ShowNow();
    // The search evaluates in a copy of the model: the document's error estimation stays as it
    // is, and the model may be painted meanwhile.
    const std::unique_ptr<EcaModel> work = CopyModel(Model);
    work->setProgressCallback(&SearchProgress::Report, &progress);
    std::mt19937& generator = RandomGenerator();
    const OptPenCoeffRecord record = Record;
    TBackgroundWork::Run(
        [&] {
          try {
            code = work->OptimizePenalty(record.Lower, record.Upper, record.Precision, percent, optimum, generator,
                                         &progress.Record);
          } catch (const TComputationStopped&) {
            stopped = true;
          }
        },
        [&] {
          PenaltySearchReport shown;
          int reached = 0;
          {
            const std::lock_guard<std::mutex> lock(progress.Lock);
            shown = progress.Published;
            reached = progress.Percent;
          }
          report.ShowProgress(shown, reached);
        });
    // The last evaluation, which no progress report followed.
    if (!stopped)
      report.ShowProgress(progress.Record, 100);
    LastReport = progress.Record;
    LastRows.clear();
    for (const ModelVector* row : work->verificationErrorModel().vectors())
      LastRows.push_back(!row->isEmpty());
  }
  Controls->setEnabled(true);
  // A stopped search changes nothing: the field and the result stay as they were.
  if (stopped)
    return;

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

void OptPenCoeffDlg::done(int result) {
  if (result == Accepted) {
    TProfile settings(SettingsFile);
    WriteSettings(settings, Record);
  }
  THelpDialog::done(result);
}
