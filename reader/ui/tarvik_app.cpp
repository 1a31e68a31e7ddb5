// The application object of Tarvik.exe: the common controls, then the one dialog.
#include "reader/ui/tarvik_app.h"

#include <commctrl.h>

#include "reader/ui/tarvik_dlg.h"

namespace tarvik::ui {

CTarvikApp theTarvikApp;

void CTarvikApp::initInstance() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CTarvikDlg dialog;
  dialog.doModal();
}

}  // namespace tarvik::ui
