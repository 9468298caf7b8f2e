#include "CopyErrorToClipboardDlg.h"

CopyErrorToClipboardDlg::CopyErrorToClipboardDlg(QWidget* parent, TUserServices& services, const EcaModel& model)
    : THelpDialog(parent, services, HelpTopic), Model(model), Record(SharedRecord()) {}
bool CopyErrorToClipboardDlg::CopyAs(int) { return false; }
bool CopyErrorToClipboardDlg::CopyReport(TUserServices&, const EcaModel&, int, bool, bool, int) { return false; }
CopyErrorToClipboardRecord& CopyErrorToClipboardDlg::SharedRecord() {
  static CopyErrorToClipboardRecord record;
  return record;
}
