// The application object of Tarvik.exe.
#pragma once

#include "reader/ui/dialog_app.h"

class CTarvikApp : public ui::DialogApp {
 protected:
  /// Shows the reader dialog; the program ends when it closes.
  void initInstance() override;
};
