#pragma once
// The status bar of the main window: the hint of the command under the mouse on the left, and the
// CAPS and NUM indicators on the right, which show their text while Caps Lock or Num Lock is on.
//
// Where the window system reports the keyboard's lock lights (X11) they are read from it on every
// key press and whenever the program becomes active; elsewhere (Wayland, offscreen) the states are
// worked out from the keys the program sees: the lock keys toggle them, a letter typed without
// Shift in upper case means Caps Lock is on, a keypad key giving a digit means Num Lock is on.

#include <QStatusBar>

class QKeyEvent;
class QLabel;

class orvexStatusBar : public QStatusBar {
  Q_OBJECT
public:
  explicit orvexStatusBar(QWidget* parent = nullptr);
  ~orvexStatusBar() override;

  QLabel* CapsIndicator() const { return Caps; }
  QLabel* NumIndicator() const { return Num; }

  bool CapsLock() const { return CapsOn; }
  bool NumLock() const { return NumOn; }
  void SetLockStates(bool capsLock, bool numLock);

  // Reads the lock lights from the window system where it can tell.
  void Refresh();
  // Learns the lock states from a key press (used where the window system cannot tell).
  void LearnFromKey(const QKeyEvent& event);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLabel* Caps;
  QLabel* Num;
  bool CapsOn = false;
  bool NumOn = false;
};
