// The document's life: creation, files, closing and progress. The commands are in ORVNDocCommands.cpp.
#include "ORVNDoc.h"

#include "BlockInput.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "DocumentTexts.h"
#include "ModelFileReader.h"
#include "ModelFileWriter.h"
#include "PlainTableReader.h"
#include "PredictionFile.h"
#include "RegularFile.h"

#include "TAtomicFile.h"
#include "TCNumber.h"
#include "TDocManager.h"
#include "TDocTemplate.h"
#include "TSystemReason.h"

#include <bit>
#include <cerrno>
#include <fstream>

using namespace DocumentTexts;

ORVNDoc::ORVNDoc(TDocManager& manager, int penaltyMethod, double penaltyCoefficient)
    : TFileDocument(manager),
      TheModel(std::make_unique<EcaModel>()),
      PredictionSet(std::make_unique<NNPredictBase>(TheModel.get()))
{
    TheModel->setPenaltyMethod(penaltyMethod);
    TheModel->setPenaltyCoefficient(penaltyCoefficient);
    // A new document has nothing to save until something is put into it.
    MarkSaved();
}

ORVNDoc::~ORVNDoc()
{
    // A computation cut short by an exception must not leave the progress window behind.
    HideProgress();
}

int ORVNDoc::KindOfTemplate(const TDocTemplate* docTemplate)
{
    if (!docTemplate)
        return NoKind;
    return docTemplate->GetDefaultExt() == "CSV" ? CsvKind : ModelFileKind;
}

int ORVNDoc::KindOfContents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const int first = file.get();
    if (!file)
        return NoKind;
    return first == ModelFileWriter::Marker ? ModelFileKind : CsvKind;
}

std::string ORVNDoc::GetFileTitle(const std::string& path)
{
    if (path.empty())
        return "NONAME";
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ORVNDoc::Open(const std::string& path)
{
    if (!path.empty())
        SetDocPath(path);
    RecoveredName.clear();
    if (GetDocPath().empty())
        return true;
    if (HoldsPlainTable(GetDocPath())) {
        const std::optional<PlainTableOptions> options =
            ChooseTableOptions() ? ChooseTableOptions()(GetDocPath()) : PlainTableOptions{};
        if (!options) {
            SetFailureReported(true);
            return false;
        }
        PlainTableReport report;
        if (ImportTable(GetDocPath(), *options, report))
            return true;
        SetFailureReported(true);
        Services().MessageBox({.Text = report.Failure, .Caption = ErrorCaption, .Icon = TMsgIcon::Stop});
        return false;
    }
    const std::optional<RegularFile> file = RegularFile::Open(GetDocPath());
    SetOpenError(file ? 0 : errno);
    if (!file)
        return false;

    TheModel->clear();
    TheModel->clearLocalErrors();
    PredictionSet->clearAll();
    KeptValues.clear();
    Undos.clear();

    // The first block tells the kind by the first byte; either kind is read on a block at a time.
    BlockInput input(file->Descriptor());
    input.fill();
    bool modelRead = false;
    std::string why;        // where and what is damaged in a model part that does not read, when told
    std::string damagedAt;  // where the prediction part stops reading; empty when it reads
    // An empty file holds no model to edit; opening it as a new one would let a later save replace
    // whatever the user meant to open.
    if (input.size() == 0) {
        TheModel->setLoadError(1);
    } else {
        ShowProgress(Loading, true);
        if (static_cast<unsigned char>(*input.begin()) == ModelFileWriter::Marker) {
            input.consume(1);
            ModelFileReader reader(std::move(input));
            modelRead = reader.readModel(*TheModel);
            HideProgress();
            if (modelRead && !reader.atEnd()) {
                const std::size_t byteNumber = reader.position() + 1;
                if (reader.readByte() != ModelFileWriter::Marker)
                    damagedAt = "byte " + std::to_string(byteNumber);
                else if (!reader.readPredictionSet(*PredictionSet))
                    damagedAt = "prediction vector " + std::to_string(PredictionSet->rowCount() + 1);
            }
        } else {
            CsvReader reader(std::move(input));
            modelRead = reader.readModel(*TheModel);
            HideProgress();
            if (!modelRead)
                why = reader.failure();
            if (modelRead && !reader.atEnd() && !reader.readPredictionSet(*PredictionSet))
                damagedAt = "line " + std::to_string(reader.failedLine());
        }
    }
    SetFailureReported(!modelRead);
    if (!modelRead) {
        Services().MessageBox({.Text = why.empty() ? LoadError : std::string(LoadError) + "\n\n" + why,
                               .Caption = ErrorCaption,
                               .Icon = TMsgIcon::Stop});
        return false;
    }
    MarkSaved();
    if (!damagedAt.empty())
        BecomeRecoveredCopy(damagedAt);
    return true;
}

ORVNDoc::TableChooser& ORVNDoc::ChooseTableOptions()
{
    static TableChooser chooser;
    return chooser;
}

void ORVNDoc::SetTableChooser(TableChooser chooser)
{
    ChooseTableOptions() = std::move(chooser);
}

bool ORVNDoc::HoldsPlainTable(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The settings line of the program's own form is short; a table's first line may be long, and
    // any part of it that is not a settings line tells it apart.
    char head[512];
    file.read(head, sizeof head);
    return PlainTableReader::IsPlainTable({head, static_cast<std::size_t>(file.gcount())});
}

bool ORVNDoc::ImportTable(const std::string& path, const PlainTableOptions& options, PlainTableReport& report)
{
    RecoveredName.clear();
    TheModel->clearLocalErrors();
    PredictionSet->clearAll();
    KeptValues.clear();
    Undos.clear();
    ShowProgress(Loading, true);
    const bool read = PlainTableReader::ReadFile(path, options, *TheModel, report);
    HideProgress();
    SetOpenError(0);
    MarkSaved();
    SetDocPath({});
    if (read)
        SetDirty(true);
    return read;
}

void ORVNDoc::BecomeRecoveredCopy(const std::string& place)
{
    // Saving over the file would drop the predictions that did not read, without a word; the copy has
    // no path, so Save asks for a name.
    const std::string name = GetFileTitle(GetDocPath());
    RecoveredName = name;
    SetDocPath({});
    SetDirty(true);
    Services().MessageBox({.Text = TCNumber::Format(PredictionPartDamaged, name.c_str(), place.c_str(),
                                                    PredictionSet->rowCount(), GetTitle().c_str()),
                           .Caption = WarningCaption,
                           .Icon = TMsgIcon::Warning});
}

std::string ORVNDoc::GetTitle() const
{
    if (GetDocPath().empty() && !RecoveredName.empty())
        return RecoveredName + RecoveredSuffix;
    return TFileDocument::GetTitle();
}

ORVNDoc::SettingsState ORVNDoc::CurrentSettings() const
{
    return {.Locked = IsLocked(),
            .NormalizationMethod = TheModel->normalizationMethod(),
            .PenaltyMethod = TheModel->penaltyMethod(),
            .PenaltyCoefficient = std::bit_cast<std::uint64_t>(TheModel->penaltyCoefficient()),
            .LocalErrorSwitch = TheModel->localErrorSwitch(),
            .LocalErrorSignMode = TheModel->localErrorSignMode()};
}

void ORVNDoc::MarkSaved()
{
    SetDirty(false);
    SavedState = Undos.state();
    SavedSettings = CurrentSettings();
}

bool ORVNDoc::IsDirty() const
{
    // The flag stands for what neither the history nor the settings show: a copy of a damaged file,
    // which has never been saved.
    return TFileDocument::IsDirty() || Undos.state() != SavedState || !(CurrentSettings() == SavedSettings);
}

bool ORVNDoc::Commit(bool force)
{
    if (!IsDirty() && !force)
        return true;
    const int kind = GetFileKind();
    if (kind == NoKind)
        return false;
    // A write that fails leaves the file as it was, so the document has changed from it exactly as
    // much as before.
    if (!WriteFile(GetDocPath(), kind))
        return false;
    MarkSaved();
    return true;
}

bool ORVNDoc::WriteFile(const std::string& path, int kind)
{
    if ((kind != ModelFileKind && kind != CsvKind) || path.empty())
        return false;
    TAtomicFile file(path, true);
    if (!file.IsOpen()) {
        ReportWriteFailure(nullptr, path, file.SystemError());
        return false;
    }

    // CSV text has no normalized state: a locked model is saved in the user's units and stays so.
    if (kind == CsvKind && IsLocked()) {
        ShowProgress(Denormalization, true);
        UnlockModel();
        HideProgress();
        Changed(Change::Unlocked);
        NotifyLockChanged();
    }

    // Without a model part the prediction set is not written either: a file holding only that
    // could not be read back.
    std::ostream& out = file.Stream();
    if (TheModel->variableCount() > 0 && TheModel->vectorCount() > 0) {
        ShowProgress(Saving, true);
        if (kind == CsvKind) {
            CsvWriter(out).writeModel(*TheModel);
        } else {
            ModelFileWriter writer(out);
            writer.writeMarker();
            writer.writeModel(*TheModel);
        }
        HideProgress();
        if (HasPredictions()) {
            if (kind == CsvKind) {
                CsvWriter(out).writePredictionSet(*PredictionSet);
            } else {
                ModelFileWriter writer(out);
                writer.writeMarker();
                writer.writePredictionSet(*PredictionSet);
            }
        }
    }
    if (!file.Commit()) {
        ReportWriteFailure(nullptr, path, file.SystemError());
        return false;
    }
    return true;
}

void ORVNDoc::ReportWriteFailure(const TView* view, const std::string& path, int error)
{
    Services().MessageBox({.Text = TSystemReason::Append(TCNumber::Format(WriteFailed, path.c_str()), error),
                           .Caption = ErrorCaption,
                           .Icon = TMsgIcon::Stop,
                           .Owner = view});
}

bool ORVNDoc::BeforeClose()
{
    if (!IsDirty())
        return true;
    // Enter saves, Escape and the window's close button keep the document open: a key pressed by
    // habit must not throw the user's work away.
    const TMsgAnswer answer = Services().MessageBox({.Text = SaveOnClose,
                                                     .Caption = WarningCaption,
                                                     .Buttons = TMsgButtons::YesNoCancel,
                                                     .Icon = TMsgIcon::Stop,
                                                     .Default = TMsgAnswer::Yes});
    if (answer == TMsgAnswer::No)
        return true;
    return answer == TMsgAnswer::Yes && GetDocManager().SaveOrChoose(*this);
}

bool ORVNDoc::SavePrediction(const TView* view, const std::string& path)
{
    int error = 0;
    if (PredictionFile::Write(*PredictionSet, path, error))
        return true;
    ReportWriteFailure(view, path, error);
    return false;
}

bool ORVNDoc::SavePrediction(const TView* view)
{
    const std::optional<TFileChoice> choice =
        Services().ChooseFile({.Mode = TFileDialogMode::Save,
                               .Kinds = {{PredictionFile::Description, PredictionFile::Filter, PredictionFile::DefaultExt}},
                               .Owner = view});
    return choice && !choice->Path.empty() && SavePrediction(view, choice->Path);
}

bool ORVNDoc::OpenPrediction(const TView* view, const std::string& path)
{
    auto opened = std::make_unique<NNPredictBase>(TheModel.get());
    std::string why;
    if (!PredictionFile::Read(*opened, path, &why)) {
        Warning(view, why.empty() ? PredictionFileNotCompatible : std::string(PredictionFileNotCompatible) + "\n\n" + why,
                TMsgIcon::Stop);
        return false;
    }
    PredictionSet = std::move(opened);
    Undos.clear();  // its edits were made on the set that is gone
    Changed(Change::PredictionVectors);
    return true;
}

bool ORVNDoc::OpenPrediction(const TView* view)
{
    const std::optional<TFileChoice> choice =
        Services().ChooseFile({.Mode = TFileDialogMode::Open,
                               .Kinds = {{PredictionFile::Description, PredictionFile::Filter, PredictionFile::DefaultExt}},
                               .Owner = view});
    return choice && !choice->Path.empty() && OpenPrediction(view, choice->Path);
}

void ORVNDoc::ShowProgress(const std::string& text, bool segmented)
{
    if (!ProgressShown) {
        ProgressShown = true;
        Services().BeginWaitCursor();
        TheModel->setProgressCallback(&ORVNDoc::MoveProgress, this);
    }
    Services().ShowProgress(ProgressCaption, text, segmented);
}

void ORVNDoc::HideProgress()
{
    if (!ProgressShown)
        return;
    ProgressShown = false;
    TheModel->setProgressCallback(nullptr, nullptr);
    Services().HideProgress();
    Services().EndWaitCursor();
}

void ORVNDoc::MoveProgress(int percent, void* document)
{
    static_cast<ORVNDoc*>(document)->Services().SetProgress(percent);
}
