// The reader dialog's handlers: the checks before reading, the reader's run, the messages.
#include "reader/ui/tarvik_dlg.h"

#include "platform/wide_text.h"
#include "reader/cf_reader.h"
#include "reader/output_writer.h"
#include "reader/ui/tarvik_resource_ids.h"
#include "reader/user_texts.h"
#include "win32ui/dialog_app.h"
#include "win32ui/shell_dialogs.h"

namespace tarvik::ui {
namespace {

// Turns control notifications into handler calls through a command table. The handlers work on two
// strings, cfPath and outputDir, that mirror the edit fields: typing copies the fields into them,
// and a completed browse copies them back to the fields. Reading uses only these strings, passes
// them through the reader and then the writer, and ends in one message box whatever the outcome.
constexpr platform::TextView kFileFilter = u"cf файлы (*.cf)|*.cf||";
constexpr platform::TextView kFolderTitle = u"Укажите каталог";

}  // namespace

struct CTarvikDlg::CommandRow {
  int id;
  int code;
  void (CTarvikDlg::*handler)();
};

const CTarvikDlg::CommandRow CTarvikDlg::kCommands[] = {
    {IDC_QUIT, BN_CLICKED, &CTarvikDlg::onQuit},
    {IDC_READ, BN_CLICKED, &CTarvikDlg::onRead},
    {IDC_CHOOSE_FILE, BN_CLICKED, &CTarvikDlg::onChooseFile},
    {IDC_CHOOSE_FOLDER, BN_CLICKED, &CTarvikDlg::onChooseFolder},
    {IDC_CF_PATH, EN_CHANGE, &CTarvikDlg::onFieldChanged},
    {IDC_OUTPUT_DIR, EN_CHANGE, &CTarvikDlg::onFieldChanged},
};

CTarvikDlg::CTarvikDlg()
    : win32ui::ModalDialog(IDD_TARVIK_DIALOG),
      icon(LoadIconW(win32ui::DialogApp::current().instance(), MAKEINTRESOURCEW(IDR_MAIN_ICON))) {}

// The same two lines serve both directions: updateData(true) saves the fields into the strings,
// updateData(false) shows the strings in the fields.
void CTarvikDlg::doDataExchange(win32ui::DataExchange& exchange) {
  exchange.text(IDC_CF_PATH, cfPath);
  exchange.text(IDC_OUTPUT_DIR, outputDir);
}

bool CTarvikDlg::onInitDialog() {
  win32ui::ModalDialog::onInitDialog();
  SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  return true;
}

bool CTarvikDlg::onCommand(int id, int code) {
  for (const CommandRow& row : kCommands) {
    // Both numbers must match, so a focus notification from the path field finds no row and is
    // reported as not handled.
    if (row.id == id && row.code == code) {
      (this->*row.handler)();
      return true;
    }
  }
  return false;
}

bool CTarvikDlg::onMessage(UINT message, WPARAM, LPARAM, INT_PTR& result) {
  if (message == WM_QUERYDRAGICON) {
    result = reinterpret_cast<INT_PTR>(icon);
    return true;
  }
  // Only the minimised window is painted here; in its normal state WM_PAINT is left to the default
  // handling.
  if (message == WM_PAINT && IsIconic(handle())) {
    paintMinimised();
    result = TRUE;
    return true;
  }
  return false;
}

void CTarvikDlg::paintMinimised() {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(handle(), &paint);
  SendMessageW(handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
  RECT client;
  GetClientRect(handle(), &client);
  // The added 1 rounds an odd remainder up: a 37 pixel client area and a 32 pixel icon give (37 -
  // 32 + 1) / 2 = 3.
  const int left = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int top = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(context, left, top, icon);
  EndPaint(handle(), &paint);
}

// The dialog is the program's main window: destroying it ends the modal loop and the program.
void CTarvikDlg::onQuit() { DestroyWindow(handle()); }

void CTarvikDlg::onFieldChanged() { updateData(true); }

void CTarvikDlg::onChooseFile() {
  if (win32ui::askOpenFile(handle(), kFileFilter, cfPath))
    updateData(false);
}

void CTarvikDlg::onChooseFolder() {
  if (win32ui::askFolder(handle(), kFolderTitle, outputDir))
    updateData(false);
}

// Only emptiness is checked here; whether the file and the folder are usable is for the reader
// to find out. The reader lives until its message has been closed.
void CTarvikDlg::onRead() {
  // The file is asked for first, so with both fields empty only its message appears. A single
  // space counts as filled.
  if (cfPath.empty())
    return showMessage(kNoCfFileText, u"");
  if (outputDir.empty())
    return showMessage(kNoOutputDirText, u"");
  CfReader reader;
  if (!reader.read(cfPath))
    return showMessage(reader.errorText(), kReadFailedCaption);
  // The writer is built from the reader, so it comes after a successful read and is destroyed
  // before the reader.
  OutputWriter writer(reader);
  if (!writer.writeInterfaceFiles(outputDir))
    return showMessage(writer.errorText(), kWriteFailedCaption);
  showMessage(summaryText(reader, writer), kSummaryCaption);
}

void CTarvikDlg::showMessage(platform::TextView text, platform::TextView caption) {
  const std::wstring captionText =
      caption.empty() ? win32ui::DialogApp::current().appName() : platform::toWide(caption);
  MessageBoxW(handle(), platform::toWide(text).c_str(), captionText.c_str(), MB_OK);
}

}  // namespace tarvik::ui
