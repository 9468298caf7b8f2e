/*
 * Builds the about box and fills it from the version values of the build. The constructor lays out
 * the labels beside two icons and calls SetupWindow last, which completes the version line and
 * sets the other two labels where a value exists.
 */
#include "orvexAboutDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "ProjectRCVersion.h"
#include "orvexIcons.h"

// The labels start without a parent; the layouts of the group and the dialog pass them into the
// dialog's ownership.
orvexAboutDlg::orvexAboutDlg(QWidget* parent)
    : QDialog(parent), Version(new QLabel(QStringLiteral("Version"))), Copyright(new QLabel),
      SpecialBuild(new QLabel) {
  setWindowTitle(QStringLiteral("About the Orvex ..."));
  Version->setObjectName(QString::number(IdVersion));
  Copyright->setObjectName(QString::number(IdCopyright));
  SpecialBuild->setObjectName(QString::number(IdSpecialBuild));
  Version->setAlignment(Qt::AlignCenter);
  Copyright->setAlignment(Qt::AlignCenter);
  SpecialBuild->setAlignment(Qt::AlignRight);

  auto* title = new QLabel(QStringLiteral("The Orvex Artificial Neural Network"));
  title->setAlignment(Qt::AlignCenter);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);

  auto* icons = new QVBoxLayout;
  for (int id : {5, 6}) {
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("icon%1").arg(id));
    icon->setPixmap(orvexIcons::Icon(id).pixmap(32, 32));
    icons->addWidget(icon);
  }
  icons->addStretch();

  auto* lines = new QVBoxLayout;
  lines->addWidget(title);
  lines->addWidget(Version);
  lines->addWidget(Copyright);
  lines->addStretch();
  lines->addWidget(SpecialBuild);

  auto* group = new QGroupBox;
  auto* inside = new QHBoxLayout(group);
  inside->addLayout(icons);
  inside->addLayout(lines, 1);

  auto* close = new QPushButton(QStringLiteral("OK"));
  close->setObjectName(QString::number(IdClose));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);

  SetupWindow();
}

void orvexAboutDlg::SetupWindow() {
  const ProjectRCVersion version;
  QString name, number, text;
  QStringList line;
  if (version.GetProductName(name))
    line << name;
  // The label's own text is the middle word: name "Orvex" and number "1.23" give "Orvex Version
  // 1.23", and without a number "Orvex Version". A second call would take the finished line as
  // that word, so this runs once.
  line << Version->text();
  if (version.GetProductVersion(number))
    line << number;
  Version->setText(line.join(QLatin1Char(' ')));
  if (version.GetCopyright(text))
    Copyright->setText(text);
  if (version.GetSpecialBuild(text))
    SpecialBuild->setText(text);
}
