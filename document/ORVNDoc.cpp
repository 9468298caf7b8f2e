// The document's life: creation, files, closing and progress. The commands are in ORVNDocCommands.cpp.
#include "ORVNDoc.h"

#include "CsvReader.h"
#include "CsvWriter.h"
#include "DocumentTexts.h"
#include "FileContents.h"
#include "ModelFileReader.h"
#include "ModelFileWriter.h"
#include "PredictionFile.h"

#include "TAtomicFile.h"
#include "TCNumber.h"
#include "TDocManager.h"
#include "TDocTemplate.h"

#include <fstream>

using namespace DocumentTexts;

ORVNDoc::ORVNDoc(TDocManager& manager, int penaltyMethod, double penaltyCoefficient)
    : TFileDocument(manager),
      TheModel(std::make_unique<EcaModel>()),
      PredictionSet(std::make_unique<NNPredictBase>(TheModel.get()))
{
    TheModel->setPenaltyMethod(penaltyMethod);
    TheModel->setPenaltyCoefficient(penaltyCoefficient);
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
    if (GetDocPath().empty())
        return true;
    const std::optional<std::string> bytes = FileContents::Load(GetDocPath());
    if (!bytes)
        return false;

    TheModel->clear();
    TheModel->clearLocalErrors();
    PredictionSet->clearAll();
    KeptValues.clear();
    Undos.clear();

    bool modelRead = false;
    std::string why;  // where and what is damaged, when the reader can tell
    // An empty file holds no model to edit; opening it as a new one would let a later save replace
    // whatever the user meant to open.
    if (bytes->empty()) {
        TheModel->setLoadError(1);
    } else {
        ShowProgress(Loading, true);
        if (static_cast<unsigned char>(bytes->front()) == ModelFileWriter::Marker) {
            ModelFileReader reader(*bytes, 1);
            modelRead = reader.readModel(*TheModel);
            HideProgress();
            if (modelRead && reader.readByte() == ModelFileWriter::Marker && !reader.readPredictionSet(*PredictionSet))
                PredictionSet->clearAll();
        } else {
            CsvReader reader(*bytes);
            modelRead = reader.readModel(*TheModel);
            HideProgress();
            if (!modelRead)
                why = reader.failure();
            if (modelRead && !reader.atEnd() && !reader.readPredictionSet(*PredictionSet))
                PredictionSet->clearAll();
        }
    }
    SetFailureReported(!modelRead);
    if (!modelRead)
        Services().MessageBox({.Text = why.empty() ? LoadError : std::string(LoadError) + "\n\n" + why,
                               .Caption = ErrorCaption,
                               .Icon = TMsgIcon::Stop});
    return modelRead;
}

bool ORVNDoc::Commit(bool force)
{
    if (!IsDirty() && !force)
        return true;
    const int kind = GetFileKind();
    if (kind == NoKind)
        return false;
    if (!WriteFile(GetDocPath(), kind)) {
        // The data did not reach the disk: the document still holds changes of its own.
        SetDirty(true);
        return false;
    }
    SetDirty(false);
    return true;
}

bool ORVNDoc::WriteFile(const std::string& path, int kind)
{
    if ((kind != ModelFileKind && kind != CsvKind) || path.empty())
        return false;
    TAtomicFile file(path, true);
    if (!file.IsOpen()) {
        ReportWriteFailure(nullptr, path);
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
        ReportWriteFailure(nullptr, path);
        return false;
    }
    return true;
}

void ORVNDoc::ReportWriteFailure(const TView* view, const std::string& path)
{
    Services().MessageBox(
        {.Text = TCNumber::Format(WriteFailed, path.c_str()), .Caption = ErrorCaption, .Icon = TMsgIcon::Stop, .Owner = view});
}

bool ORVNDoc::BeforeClose()
{
    // Asked every time, changed or not: the program keeps no record of changes.
    const TMsgAnswer answer = Services().MessageBox({.Text = SaveOnClose,
                                                     .Caption = WarningCaption,
                                                     .Buttons = TMsgButtons::YesNo,
                                                     .Icon = TMsgIcon::Stop,
                                                     .Default = TMsgAnswer::No});
    if (answer != TMsgAnswer::Yes)
        return true;
    // After a failed write has been reported the user chooses another file, until a save succeeds;
    // cancelling the choice keeps the document and its view.
    bool chooseFile = GetDocPath().empty();
    do {
        if (chooseFile) {
            const std::optional<TSaveChoice> choice = GetDocManager().SelectSave(*this);
            if (!choice)
                return false;
            GetDocManager().ApplySaveChoice(*this, *choice);
        }
        chooseFile = true;
    } while (!Commit(true));
    return true;
}

bool ORVNDoc::SavePrediction(const TView* view, const std::string& path)
{
    if (PredictionFile::Write(*PredictionSet, path))
        return true;
    ReportWriteFailure(view, path);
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
