#include "TwoParamAnalysisDlg.h"

#include "engine/NNPredictBase.h"

struct TwoParamSurface {};

TwoParamAnalysisDlg::TwoParamAnalysisDlg(QWidget* parent, TUserServices& services, ORVNDoc& document, const TView* view)
    : THelpDialog(parent, services, HelpTopic), Document(document), Owner(view) {}
TwoParamAnalysisDlg::~TwoParamAnalysisDlg() = default;
bool TwoParamAnalysisDlg::CheckModel() { return false; }
int TwoParamAnalysisDlg::exec() { return Rejected; }
bool TwoParamAnalysisDlg::Generate() { return false; }
bool TwoParamAnalysisDlg::Preview() { return false; }
bool TwoParamAnalysisDlg::SaveCsv() { return false; }
