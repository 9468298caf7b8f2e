#include "TDocManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptedUserServices.h"
#include "TFileDocument.h"
#include "TProfile.h"
#include "TRecentFiles.h"
#include "TStringTable.h"
#include "TView.h"
#include "TempDir.h"

namespace {

// A document that remembers what was asked of it; paths containing "missing" cannot be opened,
// those containing "damaged" fail with a report of the document's own, and those containing
// "unwritable" cannot be saved.
class TestDocument : public TFileDocument {
public:
  using TFileDocument::TFileDocument;
  bool Open(const std::string& path) override {
    if (path.find("missing") != std::string::npos)
      return false;
    if (path.find("damaged") != std::string::npos) {
      Services().MessageBox({.Text = "damaged", .Caption = "ERROR"});
      SetFailureReported(true);
      return false;
    }
    ++Opens;
    return TFileDocument::Open(path);
  }
  bool Commit(bool force) override {
    if (!IsDirty() && !force)
      return true;
    if (GetDocPath().find("unwritable") != std::string::npos)
      return false;
    Saved.push_back(GetDocPath());
    return TFileDocument::Commit(force);
  }
  bool BeforeClose() override {
    ++*ClosedCount;
    return !KeepOnClose;
  }

  int Opens = 0;
  bool KeepOnClose = false;  // the user cancels the closing question
  std::vector<std::string> Saved;
  int* ClosedCount = nullptr;
};

class TestView : public TView {
public:
  TestView(TFileDocument& document, const char* name) : TView(document), Name(name) {}
  const char* GetViewName() const override { return Name; }
  void SetDocTitle(const std::string& title) override { Title = title; }
  void OnNotify(int number, const TNotifyArg& arg) override {
    Received.push_back(std::to_string(number) + ":" + std::to_string(arg.First) + "," + std::to_string(arg.Count) +
                       arg.Text);
  }
  const char* Name;
  std::string Title;
  std::vector<std::string> Received;
};

// A manager that records which views it brought to the front.
class PresentingManager : public TDocManager {
public:
  using TDocManager::TDocManager;
  std::vector<TView*> Presented;

protected:
  void PresentView(TView& view) override { Presented.push_back(&view); }
};

class DocManagerTest : public testing::Test {
protected:
  DocManagerTest() {
    auto makeDocument = [this](TDocManager& manager) {
      auto document = std::make_unique<TestDocument>(manager);
      document->ClosedCount = &Closed;
      return document;
    };
    const unsigned fileFlags = TDocTemplate::AutoDelete | TDocTemplate::AutoOpen | TDocTemplate::UpdateDir |
                               TDocTemplate::OverwritePrompt;
    const unsigned hiddenFlags = TDocTemplate::AutoDelete | TDocTemplate::Hidden;
    Model = &Manager.AddTemplate({"ORVEX files", "*.orv", "orv", fileFlags, makeDocument,
                                  [](TFileDocument& d) { return new TestView(d, "Layout View"); }});
    Csv = &Manager.AddTemplate({"Comma delimited", "*.CSV", "CSV", fileFlags, makeDocument,
                                [](TFileDocument& d) { return new TestView(d, "Layout View"); }});
    Chart = &Manager.AddTemplate({"", "", "", hiddenFlags, makeDocument,
                                  [](TFileDocument& d) { return new TestView(d, "Window View"); }});
  }

  static TestView& ViewOf(TFileDocument& document, size_t i = 0) {
    return *static_cast<TestView*>(document.GetViews().at(i));
  }

  ScriptedUserServices Services{[](const std::string& failure) { ADD_FAILURE() << failure; }};
  PresentingManager Manager{Services};
  TDocTemplate* Model = nullptr;
  TDocTemplate* Csv = nullptr;
  TDocTemplate* Chart = nullptr;
  int Closed = 0;
};

TEST_F(DocManagerTest, TemplatesMatchByFilterIgnoringCaseAndOnlyWhenVisible) {
  const std::pair<const char*, TDocTemplate*> cases[] = {
      {"/data/model.orv", Model}, {"/data/MODEL.ORV", Model}, {"table.csv", Csv}, {"/a dir/with space.CSV", Csv},
      {"/data/notes.txt", nullptr}, {"/data/model.orv.bak", nullptr}, {"/data.orv/", nullptr}, {"", nullptr}};
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(Manager.MatchTemplate(path), expected) << path;
  EXPECT_EQ(Manager.VisibleTemplates(), (std::vector<TDocTemplate*>{Model, Csv}));
}

TEST_F(DocManagerTest, NewOpenAndCloseLastView) {
  TFileDocument* created = Manager.FileNew();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetTemplate(), Model);
  EXPECT_EQ(created->GetTitle(), "NONAME");
  EXPECT_EQ(ViewOf(*created).Title, "NONAME");

  TFileDocument* opened = Manager.OpenPath("/data/table.CSV");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetTemplate(), Csv);
  EXPECT_EQ(static_cast<TestDocument*>(opened)->Opens, 1);
  EXPECT_EQ(ViewOf(*opened).Title, "table.CSV");
  EXPECT_EQ(Manager.OpenPath("/data/notes.txt"), nullptr);  // no template, no message
  EXPECT_EQ(Manager.GetDocuments(), (std::vector<TFileDocument*>{created, opened}));

  // A second view keeps the document open when the first closes, without a question; the last
  // one asks the document first and closes it.
  TView* chart = Manager.CreateView(*opened, *Chart);
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(Manager.CanCloseView(ViewOf(*opened, 0)));
  EXPECT_EQ(Closed, 0);
  Manager.CloseView(ViewOf(*opened, 0));
  EXPECT_EQ(Manager.GetDocuments().size(), 2u);
  ASSERT_TRUE(Manager.CanCloseView(*chart));
  EXPECT_EQ(Closed, 1);
  Manager.CloseView(*chart);
  EXPECT_EQ(Manager.GetDocuments(), (std::vector<TFileDocument*>{created}));
}

// Regression: the closing question came after the last view had gone, so a user who cancelled
// the save lost the document anyway.
TEST_F(DocManagerTest, RefusedClosingQuestionKeepsViewAndDocument) {
  auto* document = static_cast<TestDocument*>(Manager.FileNew());
  document->KeepOnClose = true;
  EXPECT_FALSE(Manager.CanCloseView(ViewOf(*document)));
  EXPECT_FALSE(Manager.CloseDoc(*document));
  EXPECT_EQ(document->GetViews().size(), 1u);

  // Closing everything stops at the document that stays, asking each one in turn.
  auto* second = static_cast<TestDocument*>(Manager.FileNew());
  EXPECT_FALSE(Manager.CloseAll());
  EXPECT_EQ(Manager.GetDocuments(), (std::vector<TFileDocument*>{document, second}));
  document->KeepOnClose = false;
  EXPECT_TRUE(Manager.CloseAll());
  EXPECT_TRUE(Manager.GetDocuments().empty());
  EXPECT_EQ(Closed, 5);
}

TEST_F(DocManagerTest, FailedOpenIsReportedOnceAndLeavesNothingBehind) {
  TempDir folder;
  TRecentFiles recent(TProfile("ORVEX.INI", folder.path()));
  Manager.SetRecentFiles(&recent);
  Services.ExpectMessage({.Text = "Unable to open the file\n/data/missing.orv", .Caption = "ERROR",
                          .Icon = TMsgIcon::Stop});
  EXPECT_EQ(Manager.OpenPath("/data/missing.orv"), nullptr);
  // A document that says why itself gets no second message.
  Services.ExpectMessage({.Text = "damaged", .Caption = "ERROR"});
  EXPECT_EQ(Manager.OpenPath("/data/damaged.orv"), nullptr);
  EXPECT_TRUE(Manager.GetDocuments().empty());
  EXPECT_TRUE(recent.GetEntries().empty());
  EXPECT_EQ(Closed, 0);  // a document that never opened asks nothing on its way out
}

// Regression: the filter chosen in the open dialog decided the kind, so a text file opened while
// the dialog showed model files was saved over as a model file. The file decides; the base manager
// knows no contents and goes by the name.
TEST_F(DocManagerTest, FileOpenGoesByTheFileNotByTheFilterShown) {
  Services.ExpectFile(TFileChoice{"/data/table.csv", 0}, TFileDialogMode::Open).ExpectFile(std::nullopt);
  TFileDocument* document = Manager.FileOpen();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetTemplate(), Csv);
  ASSERT_EQ(Services.FileRequests().size(), 1u);
  const TFileRequest& request = Services.FileRequests()[0];
  ASSERT_EQ(request.Kinds.size(), 3u);
  EXPECT_EQ(request.Kinds[1].Description, "Comma delimited");
  EXPECT_EQ(request.Kinds[1].Filter, "*.CSV");
  EXPECT_EQ(request.Kinds[2].Description + " " + request.Kinds[2].Filter, "All files *");
  EXPECT_EQ(Manager.FileOpen(), nullptr);  // cancelled

  // A name of no kind, under any filter: the first kind.
  Services.ExpectFile(TFileChoice{"/data/export.txt", 1}).ExpectFile(TFileChoice{"/data/notes.txt", 2});
  EXPECT_EQ(Manager.FileOpen()->GetTemplate(), Model);
  EXPECT_EQ(Manager.FileOpen()->GetTemplate(), Model);
}

// Regression: opening a file that was open already made a second, independent document on it; the
// one saved last silently undid the other's changes.
TEST_F(DocManagerTest, OpeningAnOpenFileBringsItsDocumentForward) {
  TempDir folder;
  const std::string path = folder.write("a.orv", "model");
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::create_symlink(path, folder.path() / "link.orv");
  auto* document = static_cast<TestDocument*>(Manager.OpenPath(path));
  ASSERT_NE(document, nullptr);
  const std::string sameFile[] = {path, (folder.path() / "sub" / ".." / "a.orv").string(),
                                  (folder.path() / "link.orv").string()};
  for (const std::string& name : sameFile) {
    Manager.Presented.clear();
    EXPECT_EQ(Manager.OpenPath(name), document) << name;
    EXPECT_EQ(Manager.Presented, (std::vector<TView*>{&ViewOf(*document)})) << name;
  }
  Services.ExpectFile(TFileChoice{path, 1}, TFileDialogMode::Open);
  EXPECT_EQ(Manager.FileOpen(), document);
  // A file that is not on the disk (any more) is known by its name.
  TFileDocument* elsewhere = Manager.OpenPath("/data/elsewhere.orv");
  EXPECT_EQ(Manager.OpenPath("/data/./elsewhere.orv"), elsewhere);
  EXPECT_EQ(document->Opens, 1);
  EXPECT_EQ(Manager.GetDocuments(), (std::vector<TFileDocument*>{document, elsewhere}));

  // Another file is another document.
  EXPECT_NE(Manager.OpenPath(folder.write("b.orv", "model")), document);
  EXPECT_EQ(Manager.GetDocuments().size(), 3u);
}

// Regression: a Save As that failed left the document under the new name, so the next Save went
// there (or, on closing, the document seemed saved where nothing was written).
TEST_F(DocManagerTest, FailedSaveAsKeepsNameKindAndPath) {
  auto* document = static_cast<TestDocument*>(Manager.OpenPath("/data/a.orv"));
  ASSERT_NE(document, nullptr);
  Services.ExpectFile(TFileChoice{"/data/unwritable/b.CSV", 1}, TFileDialogMode::Save);
  EXPECT_FALSE(Manager.FileSaveAs(*document));
  EXPECT_EQ(document->GetDocPath(), "/data/a.orv");
  EXPECT_EQ(document->GetTemplate(), Model);
  EXPECT_EQ(ViewOf(*document).Title, "a.orv");
  EXPECT_TRUE(document->Saved.empty());

  // Saving on the way out: a save that fails asks for another file, until one takes it or the user
  // cancels; each failure leaves the name as it was.
  document->SetDocPath("/data/unwritable/a.orv");
  Services.ExpectFile(TFileChoice{"/data/unwritable/c.orv", 0}).ExpectFile(std::nullopt);
  EXPECT_FALSE(Manager.SaveOrChoose(*document));
  EXPECT_EQ(document->GetDocPath(), "/data/unwritable/a.orv");
  Services.ExpectFile(TFileChoice{"/data/unwritable/c.orv", 0}).ExpectFile(TFileChoice{"/data/d.CSV", 1});
  EXPECT_TRUE(Manager.SaveOrChoose(*document));
  EXPECT_EQ(document->GetDocPath(), "/data/d.CSV");
  EXPECT_EQ(document->GetTemplate(), Csv);
  EXPECT_EQ(document->Saved, (std::vector<std::string>{"/data/d.CSV"}));
}

TEST_F(DocManagerTest, SaveAsSwitchesKindAndAddsTheExtension) {
  TempDir folder;
  TRecentFiles recent(TProfile("ORVEX.INI", folder.path()));
  Manager.SetRecentFiles(&recent);
  auto* document = static_cast<TestDocument*>(Manager.FileNew());
  Services.ExpectFile(TFileChoice{"/data/table", 1}, TFileDialogMode::Save);
  ASSERT_TRUE(Manager.FileSaveAs(*document));
  EXPECT_EQ(document->GetTemplate(), Csv);
  EXPECT_EQ(document->GetDocPath(), "/data/table.CSV");
  EXPECT_EQ(ViewOf(*document).Title, "table.CSV");
  EXPECT_EQ(document->Saved, (std::vector<std::string>{"/data/table.CSV"}));
  // The file saved under its new name is offered again like one opened.
  EXPECT_EQ(recent.GetEntries(), (std::vector<std::string>{"/data/table.CSV"}));
  const TFileRequest& request = Services.FileRequests().back();
  EXPECT_EQ(request.Kind, 0);  // the document's own kind came first
  EXPECT_TRUE(request.PromptOverwrite);

  Services.ExpectFile(std::nullopt);
  EXPECT_FALSE(Manager.FileSaveAs(*document));
  EXPECT_EQ(document->GetDocPath(), "/data/table.CSV");

  // An extension typed by the user decides the kind, whatever kind the dialog showed.
  Services.ExpectFile(TFileChoice{"/data/model.orv", 1});
  ASSERT_TRUE(Manager.FileSaveAs(*document));
  EXPECT_EQ(document->GetTemplate(), Model);
  EXPECT_EQ(document->GetDocPath(), "/data/model.orv");
  EXPECT_EQ(recent.GetEntries(), (std::vector<std::string>{"/data/model.orv", "/data/table.CSV"}));

  // A save that failed is no file to offer.
  Services.ExpectFile(TFileChoice{"/data/unwritable/c.orv", 0});
  EXPECT_FALSE(Manager.FileSaveAs(*document));
  EXPECT_EQ(recent.GetEntries().size(), 2u);
}

TEST_F(DocManagerTest, DirtyDocumentAsksBeforeClosing) {
  auto* document = static_cast<TestDocument*>(Manager.OpenPath("/data/a.orv"));
  ASSERT_NE(document, nullptr);
  EXPECT_FALSE(document->IsDirty());
  EXPECT_TRUE(Manager.CanCloseAll());  // clean: no question

  const std::string question = TStringTable::Get(TStringTable::DocumentChanged);
  document->SetDirty(true);
  Services.ExpectMessage({.Text = question, .Caption = "a.orv", .Answer = TMsgAnswer::Cancel,
                          .Buttons = TMsgButtons::YesNoCancel});
  EXPECT_FALSE(Manager.CloseDoc(*document));
  EXPECT_EQ(Manager.GetDocuments().size(), 1u);

  Services.ExpectMessage({.Text = question, .Caption = "a.orv", .Answer = TMsgAnswer::Yes});
  EXPECT_TRUE(Manager.CanCloseAll());
  EXPECT_EQ(document->Saved, (std::vector<std::string>{"/data/a.orv"}));
  EXPECT_FALSE(document->IsDirty());

  // A new document saved on closing needs a name first.
  TFileDocument* fresh = Manager.FileNew();
  fresh->SetDirty(true);
  Services.ExpectMessage({.Text = question, .Caption = "NONAME", .Answer = TMsgAnswer::Yes})
      .ExpectFile(TFileChoice{"/data/new.orv", 0});
  EXPECT_TRUE(Manager.CloseDoc(*fresh));
  EXPECT_EQ(Closed, 1);
  EXPECT_TRUE(Manager.CloseAll());
  EXPECT_TRUE(Manager.GetDocuments().empty());
  EXPECT_EQ(Closed, 2);
}

TEST_F(DocManagerTest, NotificationsReachEveryViewInOrder) {
  TFileDocument* document = Manager.OpenPath("/data/a.orv");
  Manager.CreateView(*document, *Chart);
  document->NotifyViews(104, {.First = -2, .Count = 2});
  document->NotifyViews(103, {.Text = "a.orv"});
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(ViewOf(*document, i).Received, (std::vector<std::string>{"104:-2,2", "103:0,0a.orv"}));
  EXPECT_STREQ(document->GetViews()[1]->GetViewName(), "Window View");
}

}  // namespace
