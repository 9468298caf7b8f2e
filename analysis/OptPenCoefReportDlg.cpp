#include "OptPenCoefReportDlg.h"

OptPenCoefReportDlg::OptPenCoefReportDlg(QWidget* parent, TUserServices& services) : THelpDialog(parent, services) {}
void OptPenCoefReportDlg::ShowProgress(const PenaltySearchReport&, int) {}
void OptPenCoefReportDlg::Progress(int, void*) {}
void OptPenCoefReportDlg::ShowNow() {}
