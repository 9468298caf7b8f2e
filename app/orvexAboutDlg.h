#pragma once
// The about box: the product name and version ("Orvex Version 1.23") in static 22001, the legal
// notice in 22002 and, for a special build, its description in 22003, all taken from the version
// values of the build. Button 809 closes it like OK.

#include <QDialog>

class QLabel;

class orvexAboutDlg : public QDialog {
  Q_OBJECT
public:
  enum : int { IdVersion = 22001, IdCopyright = 22002, IdSpecialBuild = 22003, IdClose = 809 };

  explicit orvexAboutDlg(QWidget* parent = nullptr);

  QLabel* VersionLine() const { return Version; }

private:
  // Fills the three lines from the version values; a value that does not exist leaves its part out.
  void SetupWindow();

  QLabel* Version;
  QLabel* Copyright;
  QLabel* SpecialBuild;
};
