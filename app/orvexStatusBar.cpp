#include "orvexStatusBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <dlfcn.h>
#include <optional>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

struct LockStates {
  bool Caps;
  bool Num;
};

// The lock lights as the X server reports them. libX11 is already loaded by the X11 platform
// plugin when there is an X display, so its keyboard extension is looked up at run time and the
// program needs no X11 libraries of its own.
std::optional<LockStates> QueryWindowSystem() {
#if QT_CONFIG(xcb)
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display)
    return std::nullopt;
  using GetIndicatorState = int (*)(Display*, unsigned int, unsigned int*);
  static const auto getState = reinterpret_cast<GetIndicatorState>(dlsym(RTLD_DEFAULT, "XkbGetIndicatorState"));
  constexpr unsigned int UseCoreKeyboard = 0x0100;
  unsigned int lights = 0;
  if (!getState || getState(display, UseCoreKeyboard, &lights) != 0)
    return std::nullopt;
  // The standard keymaps put Caps Lock on the first light and Num Lock on the second.
  return LockStates{(lights & 1u) != 0, (lights & 2u) != 0};
#else
  return std::nullopt;
#endif
}

QLabel* Indicator(const QString& longestText, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(longestText) + 12);
  return label;
}

}  // namespace

orvexStatusBar::orvexStatusBar(QWidget* parent)
    : QStatusBar(parent), Caps(Indicator(QStringLiteral("CAPS"), this)), Num(Indicator(QStringLiteral("NUM"), this)) {
  Caps->setObjectName(QStringLiteral("CAPS"));
  Num->setObjectName(QStringLiteral("NUM"));
  addPermanentWidget(Caps);
  addPermanentWidget(Num);
  qApp->installEventFilter(this);
  Refresh();
  SetLockStates(CapsOn, NumOn);
}

orvexStatusBar::~orvexStatusBar() { qApp->removeEventFilter(this); }

void orvexStatusBar::SetLockStates(bool capsLock, bool numLock) {
  CapsOn = capsLock;
  NumOn = numLock;
  Caps->setText(CapsOn ? QStringLiteral("CAPS") : QString());
  Num->setText(NumOn ? QStringLiteral("NUM") : QString());
}

void orvexStatusBar::Refresh() {
  if (const std::optional<LockStates> states = QueryWindowSystem())
    SetLockStates(states->Caps, states->Num);
}

void orvexStatusBar::LearnFromKey(const QKeyEvent& event) {
  bool caps = CapsOn;
  bool num = NumOn;
  const QString text = event.text();
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  if (event.key() == Qt::Key_CapsLock) {
    caps = !caps;
  } else if (event.key() == Qt::Key_NumLock) {
    num = !num;
  } else if (event.modifiers() & Qt::KeypadModifier) {
    if (text.size() == 1 && text[0].isDigit())
      num = true;
    else if (event.key() >= Qt::Key_Home && event.key() <= Qt::Key_PageDown)
      num = false;
  } else if (text.size() == 1 && text[0].isLetter() && text[0].isUpper() != text[0].isLower() &&
             !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    caps = text[0].isUpper() != shift;
  }
  SetLockStates(caps, num);
}

bool orvexStatusBar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ApplicationActivate) {
    Refresh();
  } else if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
    // A key event passes this filter once for every widget it propagates to; only its first
    // receiver counts: the focus widget, or the active window when nothing has the focus.
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (watched == receiver) {
      if (QueryWindowSystem())
        Refresh();
      else if (type == QEvent::KeyPress)
        LearnFromKey(*static_cast<QKeyEvent*>(event));
    }
  }
  return QStatusBar::eventFilter(watched, event);
}
