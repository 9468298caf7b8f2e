#include "OptPenCoeffDlg.h"

class OptPenCoeffDlg::SavedErrorEstimation {};

OptPenCoeffDlg::OptPenCoeffDlg(QWidget* parent, TUserServices& services, EcaModel& model)
    : THelpDialog(parent, services, HelpTopic), Model(model) {}

OptPenCoeffDlg::~OptPenCoeffDlg() = default;

void OptPenCoeffDlg::Search() {}
void OptPenCoeffDlg::done(int result) { THelpDialog::done(result); }
void OptPenCoeffDlg::TransferFromControls() {}
