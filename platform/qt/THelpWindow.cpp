#include "THelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPointer<THelpWindow> Instance;
QString ChosenFolder;

bool HasContents(const QString& folder) {
  return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(THelpWindow::ContentsFile)));
}

}  // namespace

THelpWindow::THelpWindow() : QWidget(nullptr, Qt::Window), View(new QTextBrowser(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Orvex Help"));
  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(View);
  View->setOpenExternalLinks(true);
  connect(contents, &QPushButton::clicked, this, [this] { Show(TopicFile(0)); });
  connect(back, &QPushButton::clicked, View, &QTextBrowser::backward);
  connect(View, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  back->setEnabled(false);
  resize(640, 480);
}

THelpWindow* THelpWindow::Open() {
  if (!Instance)
    Instance = new THelpWindow;
  return Instance;
}

THelpWindow* THelpWindow::ShowTopic(quint32 context) {
  THelpWindow* window = Open();
  window->Show(TopicFile(context));
  return window;
}

THelpWindow* THelpWindow::ShowContents() { return ShowTopic(0); }

void THelpWindow::Quit() {
  if (Instance)
    Instance->close();
}

THelpWindow* THelpWindow::Current() { return Instance; }

QString THelpWindow::HelpFolder() {
  if (!ChosenFolder.isEmpty())
    return ChosenFolder;
  const QString appDir = QCoreApplication::applicationDirPath();
  const QStringList candidates = {QDir(appDir).filePath(QStringLiteral("help")),
                                  QDir(appDir).filePath(QStringLiteral("../share/orvex/help")),
                                  QStringLiteral(ORVEX_BUILD_HELP_DIR)};
  for (const QString& folder : candidates)
    if (HasContents(folder))
      return QDir(folder).canonicalPath();
  return {};
}

void THelpWindow::SetHelpFolder(const QString& folder) { ChosenFolder = folder; }

QString THelpWindow::TopicFile(quint32 context) {
  const QDir folder(HelpFolder());
  if (context != 0) {
    const QString topic = folder.filePath(QStringLiteral("%1.html").arg(context));
    if (QFileInfo::exists(topic))
      return topic;
  }
  return folder.filePath(QString::fromLatin1(ContentsFile));
}

QUrl THelpWindow::Source() const { return View->source(); }

void THelpWindow::Show(const QString& file) {
  View->setSource(QUrl::fromLocalFile(file));
  // Asked for from a dialog (F1, Help): a window of its own would open blocked behind it and the
  // main window. As a window of the dialog it stands in front and takes input while the dialog
  // runs; when the dialog ends it becomes a window of its own again.
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog && parentWidget() != dialog) {
    const QRect frame = geometry();
    const bool wasShown = isVisible();
    setParent(dialog, Qt::Window);
    if (wasShown)
      setGeometry(frame);
    connect(
        dialog, &QDialog::finished, this,
        [this] {
          const QRect now = geometry();
          const bool shown = isVisible();
          setParent(nullptr, Qt::Window);
          setGeometry(now);
          if (shown)
            show();
        },
        Qt::SingleShotConnection);
  }
  // A first showing lands wholly on the screen of the window that asked, however small that is.
  if (!isVisible())
    FitOnScreen();
  show();
  raise();
  activateWindow();
}

void THelpWindow::FitOnScreen() {
  const QWidget* asking = QApplication::activeWindow();
  if (asking == this)
    asking = nullptr;
  QScreen* screen = asking ? asking->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect available = screen->availableGeometry();
  // The frame (title bar, borders) counts: only with it inside is the window wholly visible. Before
  // the first showing there is no frame yet; a title bar's worth is kept free then.
  const QSize extra = Placed ? frameGeometry().size() - size() : QSize(16, 40);
  resize(size().boundedTo(available.size() - extra));
  QRect wanted(Placed ? frameGeometry().topLeft() : QPoint(), size() + extra);
  if (!Placed)
    wanted.moveCenter(asking ? asking->frameGeometry().center() : available.center());
  wanted.moveLeft(std::clamp(wanted.left(), available.left(), std::max(available.left(), available.right() + 1 - wanted.width())));
  wanted.moveTop(std::clamp(wanted.top(), available.top(), std::max(available.top(), available.bottom() + 1 - wanted.height())));
  move(wanted.topLeft());
  Placed = true;
}
