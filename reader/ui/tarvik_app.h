// The application object of Tarvik.exe.
#pragma once

#include "win32ui/dialog_app.h"

namespace tarvik::ui {

class CTarvikApp : public win32ui::DialogApp {
 protected:
  /// Shows the reader dialog; the program ends when it closes.
  void initInstance() override;
};

}  // namespace tarvik::ui
