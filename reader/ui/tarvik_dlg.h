// The reader dialog of Tarvik.exe: a container file, an output folder and the button that reads
// the one into the other.
#pragma once

#include "platform/text.h"
#include "win32ui/modal_dialog.h"

namespace tarvik::ui {

class CTarvikDlg : public win32ui::ModalDialog {
 public:
  CTarvikDlg();

 protected:
  void doDataExchange(win32ui::DataExchange& exchange) override;
  bool onInitDialog() override;
  /// Enter does nothing: the dialog has no default button and stays open.
  void onOK() override {}
  bool onCommand(int id, int code) override;
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

 private:
  struct CommandRow;
  static const CommandRow kCommands[];

  void onQuit();
  void onRead();
  void onChooseFile();
  void onChooseFolder();
  void onFieldChanged();
  void paintMinimised();
  /// A message box with only OK and no icon; an empty caption stands for the program's name.
  void showMessage(platform::TextView text, platform::TextView caption);

  platform::Text cfPath;
  platform::Text outputDir;
  HICON icon;
};

}  // namespace tarvik::ui
