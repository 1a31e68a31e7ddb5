// Puts Tarvik.exe in the two poses that screenshot.sh photographs: the filled dialog, then its
// success message. It signals each pose by creating a file in the folder given as its argument
// and waits for the script to answer with another before going on.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/wide_text.h"
#include "reader/ui/demo_container.h"
#include "reader/ui/dialog_driver.h"
#include "reader/ui/tarvik_resource_ids.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kWaitMilliseconds = 30000;
// Time for a window that has just appeared to be painted before its picture is taken.
constexpr DWORD kPaintMilliseconds = 700;

/// Signals that pose `name` stands and waits until the script has taken its picture.
bool holdPose(const fs::path& signals, const std::wstring& name) {
  Sleep(kPaintMilliseconds);
  std::ofstream(signals / (name + L".ready")).put('\n');
  for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 50) {
    if (fs::exists(signals / (name + L".taken")))
      return true;
    Sleep(50);
  }
  return false;
}

int fail(const char* what) {
  std::fprintf(stderr, "screenshot_pose: %s\n", what);
  return 1;
}

int pose(const fs::path& signals) {
  const fs::path work = fs::temp_directory_path() / L"tarvik_screenshot";
  fs::remove_all(work);
  fs::create_directories(work / L"выгрузка");
  writeContainer(work / L"конфигурация.cf", callingConfiguration());

  DialogProgram program;
  if (!program.start(besideThisProgram(L"Tarvik.exe"), platform::toWide(u"Чтение интерфейсов")))
    return fail("the dialog did not appear");
  program.setText(IDC_CF_PATH, (work / L"конфигурация.cf").wstring());
  program.setText(IDC_OUTPUT_DIR, (work / L"выгрузка").wstring());
  if (!holdPose(signals, L"dialog"))
    return fail("no picture of the dialog");
  program.click(IDC_READ);
  HWND box = program.waitForPopup(kWaitMilliseconds);
  if (!box)
    return fail("no message after reading");
  if (!holdPose(signals, L"message"))
    return fail("no picture of the message");
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  waitUntilGone(box, kWaitMilliseconds);
  program.click(IDC_QUIT);
  DWORD exitCode = 1;
  program.waitForExit(kWaitMilliseconds, exitCode);
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return 0;
}

}  // namespace
}  // namespace tarvik::ui

int wmain(int argc, wchar_t** argv) {
  if (argc != 2)
    return tarvik::ui::fail("usage: screenshot_pose SIGNAL-FOLDER");
  return tarvik::ui::pose(argv[1]);
}
