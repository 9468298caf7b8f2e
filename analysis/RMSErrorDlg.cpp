#include "RMSErrorDlg.h"

RMSErrorDlg::RMSErrorDlg(QWidget* parent, TUserServices& services, const LocalErrorModel& filtration,
                         const LocalErrorModel& verification)
    : THelpDialog(parent, services, HelpTopic), Filtration(filtration), Verification(verification) {}
std::string RMSErrorDlg::Format(double) { return {}; }
