// A few thousand random keys, clicks, drags, pastes and commands sent to a view, from a fixed seed.
// After each of them the document must still be consistent: every row one value per variable,
// the grid as large as the model, the title telling the lock state; and nothing may crash. Modal
// dialogs that open are accepted or rejected at random, questions answered at random, file
// choices cancelled.
//
// Each view is one row of randomInput_data(): a name, how to make the view of a document, its
// command menu, the shape its grid must keep and the title it must show. Now and then another view
// normalizes or denormalizes the model, so that every view sees both lock states.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <random>

#include "AppValues.h"
#include "ORVCorrGraphView.h"
#include "ORVNEditView.h"
#include "ORVNErrorView.h"
#include "ORVNPredictionView.h"
#include "TCellEdit.h"
#include "TCellWindow.h"
#include "TDocManager.h"
#include "TLeftColCellWindow.h"
#include "TMenuDescr.h"
#include "TSilentUserServices.h"
#include "TTopRowCellWindow.h"
#include "document/ORVNDoc.h"

namespace {

using Random = std::mt19937;

int Pick(Random& random, int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

// Answers every question at random among its buttons and cancels every file choice.
class RandomAnswers : public TSilentUserServices {
public:
  explicit RandomAnswers(Random& random) : Dice(random) {}
  TMsgAnswer MessageBox(const TMessageRequest& request) override {
    switch (request.Buttons) {
    case TMsgButtons::Ok: return TMsgAnswer::Ok;
    case TMsgButtons::YesNo: return Pick(Dice, 2) ? TMsgAnswer::Yes : TMsgAnswer::No;
    case TMsgButtons::YesNoCancel: break;
    }
    const TMsgAnswer answers[] = {TMsgAnswer::Yes, TMsgAnswer::No, TMsgAnswer::Cancel};
    return answers[Pick(Dice, 3)];
  }

private:
  Random& Dice;
};

// Accepts or rejects at random every modal dialog that opens, as soon as it shows.
class DialogCloser : public QObject {
public:
  explicit DialogCloser(Random& random) : Dice(random) {
    connect(&Poll, &QTimer::timeout, this, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        Pick(Dice, 2) ? dialog->accept() : dialog->reject();
    });
    Poll.start(1);
  }

private:
  Random& Dice;
  QTimer Poll;
};

std::vector<int> MenuCommands(const TMenuDescr& menu) {
  std::vector<int> ids;
  for (int group = 0; group < TMenuDescr::GroupCount; ++group)
    for (const TMenuDescr::Popup& popup : menu.Popups(TMenuDescr::Group(group)))
      for (const TMenuDescr::Item& item : popup.Items)
        if (item.Id != 0)
          ids.push_back(item.Id);
  ids.push_back(TSSView::CmEditCopy);
  ids.push_back(TSSView::CmEditPaste);
  return ids;
}

struct ViewUnderTest {
  std::function<TWindowView*(ORVNDoc&)> Make;
  std::vector<int> Commands;
  int CloseCommand = 0;  // never sent: the session needs its view
  // The last row and column its grid must show for the document; none for a view without a grid.
  std::function<std::pair<int, int>(const ORVNDoc&)> GridShape{};
  // The title it must show for the document.
  std::function<QString(const ORVNDoc&)> Title{};
};

// The spreadsheets of the document's own rows: their grid covers them all, a comment column
// after the variables where `comments`.
std::pair<int, int> ModelGrid(const ORVNDoc& document, bool comments) {
  const int variables = document.GetModel().variableCount();
  return {document.GetModel().vectorCount() - 1, comments ? variables : variables - 1};
}

QString Titled(const char* view, const ORVNDoc& document, const char* unlocked, const char* locked = "") {
  return QStringLiteral("%1 [%2]%3")
      .arg(QString::fromLatin1(view), QString::fromStdString(document.GetTitle()),
           QString::fromLatin1(document.IsLocked() ? locked : unlocked));
}

// Clipboard text as users paste it: a block of numbers, empty cells and now and then words.
QString RandomBlock(Random& random) {
  const char* cells[] = {"1", "-2.5", "0", "3e2", "", "x", "7.25", "1e-3", "42"};
  QString text;
  const int rows = 1 + Pick(random, 4), columns = 1 + Pick(random, 4);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c)
      text += (c ? "\t" : "") + QString(cells[Pick(random, std::size(cells))]);
    text += "\r\n";
  }
  return text;
}

QPoint RandomPoint(Random& random, const QWidget& widget) {
  return {Pick(random, std::max(1, widget.width())), Pick(random, std::max(1, widget.height()))};
}

}  // namespace

Q_DECLARE_METATYPE(ViewUnderTest)

class RandomInputTest : public QObject {
  Q_OBJECT

private slots:
  void randomInput_data() {
    QTest::addColumn<ViewUnderTest>("view");
    QTest::newRow("model vectors view") << ViewUnderTest{
        [](ORVNDoc& document) { return new ORVNEditView(document); }, MenuCommands(ORVNEditView::Menu()),
        ORVNEditView::CmCloseView, [](const ORVNDoc& document) { return ModelGrid(document, true); },
        [](const ORVNDoc& document) { return Titled("Model Vectors View", document, "", " (Normalized)"); }};
    QTest::newRow("prediction view") << ViewUnderTest{
        [](ORVNDoc& document) { return new ORVNPredictionView(document); }, MenuCommands(ORVNPredictionView::Menu()),
        ORVNEditView::CmCloseView,
        [](const ORVNDoc& document) {
          return std::pair(document.GetPredictBase().rowCount() - 1, document.GetModel().variableCount() - 1);
        },
        [](const ORVNDoc& document) { return Titled("Prediction View", document, " is DISABLED"); }};
    QTest::newRow("error distribution view") << ViewUnderTest{
        [](ORVNDoc& document) { return new ORVNErrorView(document); }, MenuCommands(ORVNErrorView::Menu()),
        ORVNEditView::CmCloseView, [](const ORVNDoc& document) { return ModelGrid(document, false); },
        [](const ORVNDoc& document) { return Titled("Error Distribution View", document, " is DISABLED"); }};
    QTest::newRow("chart view") << ViewUnderTest{
        [](ORVNDoc& document) { return new ORVCorrGraphView(document); }, MenuCommands(ORVCorrGraphView::Menu()), 0,
        {}, [](const ORVNDoc& document) { return Titled("Chart View", document, ""); }};
  }

  void randomInput() {
    QFETCH(ViewUnderTest, view);
    Random random(20240917);
    RandomAnswers services(random);
    TDocManager manager(services);
    ORVNDoc document(manager, EcaModel::Static, 0.15);
    // A normalized (locked) model, so that the session sees both lock states.
    EcaModel& model = document.GetModel();
    for (const char* name : {"a", "b", "y"})
      model.appendVariable(new Parameter(name, name[0] == 'y' ? Parameter::Output : Parameter::Input, 0, 0));
    for (int r = 0; r < 20; ++r) {
      auto row = std::make_unique<ModelVector>(3);
      for (int v = 0; v < 3; ++v)
        (*row)[v] = float((r * (v + 3)) % 11);
      model.appendRow(std::move(row));
    }
    QCOMPARE(document.Normalize(nullptr), 0);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new TCellEdit(&window);
    App().CellEdit = editor;
    std::unique_ptr<TWindowView> shown(view.Make(document));
    shown->SetDocTitle(document.GetTitle());
    layout->addWidget(editor);
    layout->addWidget(shown.get(), 1);
    window.resize(800, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DialogCloser closer(random);

    const Qt::Key keys[] = {Qt::Key_0,      Qt::Key_1,     Qt::Key_5,      Qt::Key_9,        Qt::Key_Period,
                            Qt::Key_Minus,  Qt::Key_E,     Qt::Key_A,      Qt::Key_Return,   Qt::Key_Enter,
                            Qt::Key_Tab,    Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,
                            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,     Qt::Key_Delete,
                            Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Insert, Qt::Key_F2,   Qt::Key_Space};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier};
    auto* sheet = dynamic_cast<TSSView*>(shown.get());
    std::vector<QWidget*> areas{shown.get()};
    if (sheet)
      areas = {sheet->GetMainGrid(), sheet->GetColumnStrip(), sheet->GetRowStrip()};
    for (int step = 0; step < 3000; ++step) {
      QWidget* area = areas[std::size_t(Pick(random, int(areas.size())))];
      const int action = Pick(random, 31);
      if (action < 12) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shown.get();
        QTest::keyClick(target, keys[Pick(random, std::size(keys))], modifiers[Pick(random, std::size(modifiers))]);
      } else if (action < 18) {
        QTest::mouseClick(area, Qt::LeftButton, modifiers[Pick(random, std::size(modifiers))], RandomPoint(random, *area));
      } else if (action < 21) {
        QTest::mouseDClick(area, Qt::LeftButton, {}, RandomPoint(random, *area));
      } else if (action < 24) {
        QTest::mousePress(area, Qt::LeftButton, {}, RandomPoint(random, *area));
        QTest::mouseMove(area, RandomPoint(random, *area));
        QTest::mouseRelease(area, Qt::LeftButton, {}, RandomPoint(random, *area));
      } else if (action < 27) {
        QGuiApplication::clipboard()->setText(RandomBlock(random));
        shown->ExecuteCommand(TSSView::CmEditPaste);
      } else if (action < 30) {
        const int id = view.Commands[Pick(random, int(view.Commands.size()))];
        TCommandState state;
        shown->UpdateCommand(id, state);
        if (id != view.CloseCommand && shown->HandlesCommand(id) && state.Enabled)
          shown->ExecuteCommand(id);
      } else if (document.IsLocked()) {  // what another view of the document may do
        document.Denormalize(nullptr);
      } else {
        document.Normalize(nullptr);
      }
      QCoreApplication::processEvents();

      for (const ModelVector* row : model.vectors())
        QCOMPARE(row->length(), model.variableCount());
      for (const PredictVector* row : document.GetPredictBase().vectors())
        QCOMPARE(row->length(), model.variableCount());
      if (sheet)
        QCOMPARE(std::pair(sheet->GetMainGrid()->GetLastRow(), sheet->GetMainGrid()->GetLastCol()),
                 view.GridShape(document));
      QCOMPARE(shown->windowTitle(), view.Title(document));
    }
    App().CellEdit = nullptr;
  }
};

QTEST_MAIN(RandomInputTest)
#include "RandomInputTest.moc"
