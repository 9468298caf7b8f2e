/*
 * Shows the progress of a long computation and passes on the user's wish to stop it. The three
 * child controls have fixed places, and SetCancellable switches between a short window and a
 * taller one with the Cancel button. The button, Escape and a close request all end in
 * RequestCancel, which lets one Cancelled signal through until SetCancellable arms it again. The
 * window never closes itself on a close request; its owner has to take it away.
 */
#include "TGaugeWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "TGauge.h"

TGaugeWindow::TGaugeWindow(QWidget* parent, const QString& caption, const QString& text, bool segmented)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      Label(new QLabel(text, this)), GaugeControl(new TGauge(this)),
      Cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(caption);
  setFixedSize(Width, Height);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(CentredPosition(screen->geometry().size()));

  // Child controls show the window's button-face background.
  QPalette colors = palette();
  colors.setColor(QPalette::Window, colors.color(QPalette::Button));
  setPalette(colors);

  Label->setObjectName(QString::number(TextId));
  Label->setGeometry(20, 20, 240, 34);
  Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label->setWordWrap(true);

  GaugeControl->setObjectName(QString::number(GaugeId));
  GaugeControl->setGeometry(20, 60, 240, 34);
  GaugeControl->SetMargin(2);
  GaugeControl->SetTitleFormat(QStringLiteral("%d%%"));
  GaugeControl->SetRange(0, 100);
  GaugeControl->SetLed(segmented ? 4 : 0, 80);
  GaugeControl->SetValue(0);

  Cancel->setObjectName(QString::number(CancelId));
  // Centred: (280 - 88) / 2 = 96. The button ends at 108 + 28 = 136, below the normal height of
  // 120 but inside the cancellable height of 160.
  Cancel->setGeometry((Width - 88) / 2, 108, 88, 28);
  Cancel->hide();
  connect(Cancel, &QPushButton::clicked, this, &TGaugeWindow::RequestCancel);
}

void TGaugeWindow::SetCancellable(bool cancellable) {
  Cancellable = cancellable;
  // Forgets an earlier request, so a window used for a second computation can emit Cancelled
  // again.
  Requested = false;
  Cancel->setEnabled(true);
  Cancel->setVisible(cancellable);
  // The top-left corner stays where it is, so the window grows downward and is no longer exactly
  // centred.
  setFixedSize(Width, cancellable ? CancellableHeight : Height);
  if (cancellable) {
    activateWindow();
    Cancel->setFocus();
  }
}

void TGaugeWindow::RequestCancel() {
  if (!Cancellable || Requested)
    return;
  // Recorded before the signal goes out, so a directly connected slot already sees
  // CancelRequested() as true and a nested request is dropped.
  Requested = true;
  Cancel->setEnabled(false);
  emit Cancelled();
}

void TGaugeWindow::keyPressEvent(QKeyEvent* event) {
  // Escape gets here from the focused Cancel button, which passes on keys it does not use.
  if (event->key() == Qt::Key_Escape && Cancellable) {
    RequestCancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TGaugeWindow::closeEvent(QCloseEvent* event) {
  // The window goes when its computation ends, not before.
  event->ignore();
  RequestCancel();
}

QPoint TGaugeWindow::CentredPosition(const QSize& screen) {
  return QPoint((screen.width() - Width) / 2, (screen.height() - Height) / 2);
}

void TGaugeWindow::SetValue(int percent) {
  CurrentValue = percent;
  GaugeControl->SetValue(percent);
}

void TGaugeWindow::SetText(const QString& text) { Label->setText(text); }

QString TGaugeWindow::Text() const { return Label->text(); }

void TGaugeWindow::ShowNow() {
  show();
  raise();
  // Let the window system map the window; user input stays queued for after the computation.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Painted synchronously, since the caller may start working on this thread straight away and not
  // return to the event loop.
  RepaintNow();
}

// repaint() draws before it returns; update() would only queue a paint for the event loop.
void TGaugeWindow::RepaintNow() { repaint(); }

void TGaugeWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  painter.fillRect(rect(), colors.color(QPalette::Button));
  // Raised edge, two pixels: light above and left, shadow below and right.
  const QRect r = rect();
  // Pass 0 draws the outermost pixels, pass 1 the ring inside them. Dark lines come after light
  // ones, so the top-right and bottom-left corner pixels end up dark.
  for (int i = 0; i < 2; ++i) {
    painter.setPen(colors.color(QPalette::Light));
    painter.drawLine(r.left() + i, r.top() + i, r.right() - i, r.top() + i);
    painter.drawLine(r.left() + i, r.top() + i, r.left() + i, r.bottom() - i);
    painter.setPen(colors.color(QPalette::Dark));
    painter.drawLine(r.left() + i, r.bottom() - i, r.right() - i, r.bottom() - i);
    painter.drawLine(r.right() - i, r.top() + i, r.right() - i, r.bottom() - i);
  }
}
