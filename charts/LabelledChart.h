#pragma once
// A chart with what its window shows around it, for a picture that must stand on its own (a saved
// file, the clipboard): a heading (the output and the mode), a line of notes (the RMS figures)
// and a legend naming every series by its colour, above the chart itself. The inner chart is laid
// out in the rest of the rectangle for the drawing and gets its own rectangle back afterwards.
//
//   LabelledChart picture(view.CurrentChart());
//   picture.Heading = "y - F+V";
//   picture.Notes = {"Filt. RMS: 0.12", "Verif. RMS: 0.25"};
//   picture.Legend = {{"Filtration", green}, {"Verification", red}};
//   picture.Left = ...;  // the inner chart's rectangle, HeaderHeight() higher
//   TChartFile::Save(picture, path, format);

#include <QColor>
#include <QString>
#include <vector>

#include "Chart.h"
#include "ChartFont.h"

class Chart2D;

class LabelledChart : public Chart {
public:
  struct Entry {
    QString Name{};
    QColor Color{};
  };

  explicit LabelledChart(Chart2D& inner);

  // The frame, the heading, notes and legend, then the inner chart below them.
  void Draw(TCanvas& canvas) override;
  // The room the lines above the chart take: one line each for a heading, the notes and the legend
  // that are there.
  int HeaderHeight() const;

  QString Heading{};
  std::vector<QString> Notes{};
  std::vector<Entry> Legend{};
  ChartFont Font{};

private:
  int LineHeight() const;

  Chart2D& Inner;
};
