// Tarvik.exe driven through its windows: the template, the checks before reading, the reader's
// messages and files, the keys and buttons that end it, and cancelled browsing.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which these need.
#include <commctrl.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/scratch_folder.h"
#include "platform/wide_text.h"
#include "reader/cf_reader.h"
#include "reader/output_writer.h"
#include "reader/ui/demo_container.h"
#include "reader/ui/dialog_driver.h"
#include "reader/ui/tarvik_resource_ids.h"
#include "reader/user_texts.h"
#include "reader/writer/cf_writer.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using platform::toWide;

// Each test starts Tarvik.exe as a program of its own and works it from outside, setting field
// texts, clicking buttons and reading the boxes that appear. For the outcome of a read, the test
// runs CfReader and OutputWriter itself on the same input and compares the program's message with
// what they report. A box has to be answered and gone before the next step, which readAndAnswer
// takes care of. Without a display the tests are skipped.
constexpr DWORD kWindowMilliseconds = 20000;
// Controls of the system's dialogs: the file name box of the open-file dialog and the folder
// tree of the folder browser.
constexpr int kFileNameBoxId = 0x47C;
constexpr int kFolderTreeId = 0x3741;

std::wstring programPath() { return besideThisProgram(L"Tarvik.exe"); }

// Binary mode keeps the \r\n pairs as they are, so line ends can be compared. A file that cannot
// be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class TarvikDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // With no buffer the call returns the size it would need, so 0 means that DISPLAY is not set.
    // A skip here leaves out the test body, but TearDown still runs, on a program that was never
    // started.
    if (!GetEnvironmentVariableW(L"DISPLAY", nullptr, 0))
      GTEST_SKIP() << "no display for the dialog; run the tests under xvfb-run";
    ASSERT_TRUE(program.start(programPath(), toWide(u"Чтение интерфейсов")));
  }
  // The program may hold the folder as its current one after a file was chosen in it, so it
  // stops before the folder goes with the fixture.
  void TearDown() override { program.stop(); }

  /// Presses "Прочитать", reads the message box it shows and closes it.
  MessageBoxView readAndAnswer() {
    program.click(IDC_READ);
    HWND box = program.waitForPopup(kWindowMilliseconds);
    // A box that never came gives an empty view, which expectMessage then reports as a mismatch,
    // at least in the list of buttons.
    if (!box)
      return {};
    MessageBoxView view = readMessageBox(box);
    // The click is posted, so this call does not wait for the program to handle it. The view has
    // to be read before, since the click closes the box.
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(waitUntilGone(box, kWindowMilliseconds));
    return view;
  }

  void expectMessage(const MessageBoxView& box, platform::TextView text,
                     const std::wstring& caption) {
    EXPECT_EQ(box.text, toWide(text));
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK}) << "only an OK button";
    EXPECT_FALSE(box.hasIcon);
  }

  platform::ScratchFolder scratch;
  // This refers into scratch, so scratch must be declared before it.
  const fs::path& folder = scratch.path();
  DialogProgram program;
};

// Position and size are in dialog units. The bits of style must all be set, while type is compared
// under typeMask, because button types are numbers and not separate flags: BS_PUSHBUTTON is 0, so
// only the masked value can tell it from BS_DEFPUSHBUTTON, which is 1. A mask of 0 makes that
// comparison pass for the edit fields.
struct ControlRow {
  int id;
  const wchar_t* kind;
  const char16_t* text;
  int x, y, width, height;
  LONG style;
  LONG typeMask;
  LONG type;
};

// In tab order; no button may be a default one, or Enter would press it.
const ControlRow kTemplateControls[] = {
    {IDC_CF_PATH, L"Edit", u"", 75, 21, 157, 12, WS_TABSTOP | ES_AUTOHSCROLL, 0, 0},
    {IDC_CHOOSE_FILE, L"Button", u"...", 234, 21, 12, 12, WS_TABSTOP, BS_TYPEMASK, BS_PUSHBUTTON},
    {IDC_OUTPUT_DIR, L"Edit", u"", 75, 37, 157, 12, WS_TABSTOP | ES_AUTOHSCROLL, 0, 0},
    {IDC_CHOOSE_FOLDER, L"Button", u"...", 234, 37, 12, 12, WS_TABSTOP, BS_TYPEMASK, BS_PUSHBUTTON},
    {IDC_READ, L"Button", u"Прочитать", 74, 57, 50, 14, WS_TABSTOP, BS_TYPEMASK, BS_PUSHBUTTON},
    {IDC_QUIT, L"Button", u"Выход", 132, 57, 50, 14, WS_TABSTOP, BS_TYPEMASK, BS_PUSHBUTTON},
    {IDC_CF_PATH_LABEL, L"Static", u"Файл cf:", 7, 23, 66, 8, 0, SS_TYPEMASK, SS_LEFT},
    {IDC_OUTPUT_DIR_LABEL, L"Static", u"Каталог выгрузки:", 7, 39, 66, 8, 0, SS_TYPEMASK, SS_LEFT},
    {IDC_HEADING_LABEL, L"Static", u"Чтение интерфейсов в cf файле:", 7, 7, 112, 8, 0, SS_TYPEMASK,
     SS_LEFT},
    {IDC_VERSION_LABEL, L"Static", u"Версия 1.0.0.5", 196, 7, 50, 8, 0, SS_TYPEMASK, SS_LEFT},
};

// Walks the dialog's children from the first to the last beside the table, so the order of the
// controls is tested together with their properties.
TEST_F(TarvikDialogTest, ShowsTheControlsOfItsTemplate) {
  HWND dialog = program.dialog();
  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  const LONG wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
  // Only the wanted bits are compared, so further style bits set by the system do no harm.
  EXPECT_EQ(style & wanted, wanted);
  EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  RECT client;
  GetClientRect(dialog, &client);
  // Dialog units to pixels, from the client area of 253 x 78 units.
  const double unitX = client.right / 253.0;
  const double unitY = client.bottom / 78.0;
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const ControlRow& row : kTemplateControls) {
    SCOPED_TRACE(row.id);
    // Stops the test when the dialog has fewer controls than the table, since the checks below
    // need a window.
    ASSERT_TRUE(child);
    EXPECT_EQ(GetDlgCtrlID(child), row.id);
    EXPECT_EQ(className(child), row.kind);
    EXPECT_EQ(windowText(child), toWide(row.text));
    const LONG childStyle = GetWindowLongW(child, GWL_STYLE);
    EXPECT_EQ(childStyle & row.style, row.style);
    EXPECT_EQ(childStyle & row.typeMask, row.type);
    // The dialog manager may trade an edit's flat border for a sunken edge.
    if (row.kind == std::wstring(L"Edit")) {
      EXPECT_TRUE((childStyle & WS_BORDER) ||
                  (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    }
    RECT box;
    GetWindowRect(child, &box);
    // A null source window stands for screen coordinates. The rectangle is passed as two points,
    // so both of its corners are converted.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    // If the client area were 506 pixels wide, a unit would be 2 pixels and the file field at x =
    // 75 would be expected at pixel 150. The tolerance of 2 pixels takes up rounding.
    EXPECT_NEAR(box.left, row.x * unitX, 2);
    EXPECT_NEAR(box.top, row.y * unitY, 2);
    EXPECT_NEAR(box.right - box.left, row.width * unitX, 2);
    EXPECT_NEAR(box.bottom - box.top, row.height * unitY, 2);
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_FALSE(child) << "no controls beyond the template's";
}

TEST_F(TarvikDialogTest, ChecksOnlyThatTheFieldsAreFilledAndInOrder) {
  struct Case {
    const char16_t* cfPath;
    const char16_t* outputDir;
    platform::TextView text;
  };
  // Two empty fields give the message about the file, which shows the order of the checks. A file
  // that does not exist and a lone space both pass the first check, so the message about the
  // folder follows.
  const Case cases[] = {
      {u"", u"", tarvik::kNoCfFileText},
      {u"", u"C:\\out", tarvik::kNoCfFileText},
      {u"C:\\missing.cf", u"", tarvik::kNoOutputDirText},
      {u" ", u"", tarvik::kNoOutputDirText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cf \"" << platform::utf16ToUtf8(c.cfPath) << "\", folder \""
                                    << platform::utf16ToUtf8(c.outputDir) << "\"");
    program.setText(IDC_CF_PATH, toWide(c.cfPath));
    program.setText(IDC_OUTPUT_DIR, toWide(c.outputDir));
    // These checks pass an empty caption, so the box carries the program's name.
    expectMessage(readAndAnswer(), c.text, L"Tarvik");
  }
}

TEST_F(TarvikDialogTest, ShowsTheReadersMessageWhenTheFileCannotBeRead) {
  const fs::path notContainer = folder / L"not a container.cf";
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the program opens the file.
  std::ofstream(notContainer, std::ios::binary) << "not a container";
  // A count of entries whose table would wrap around 32 bits.
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, callingConfiguration());
  writer.overrideEntryCount = true;
  // A table record is three 32-bit words, 12 bytes. 12 * 0x15555556 is 0x100000008, which cut to
  // 32 bits leaves 8, a size that would seem to fit into the file.
  writer.entryCount = 0x15555556;
  const fs::path damaged = folder / L"повреждён.cf";
  std::ofstream(damaged, std::ios::binary) << writer.build().bytes;
  const fs::path missing = folder / L"нет такого.cf";
  for (const fs::path& path : {missing, notContainer, damaged}) {
    SCOPED_TRACE(path.string());
    const platform::Text typed = platform::fromWide(path.wstring());
    tarvik::CfReader reference;
    // The reference read has to fail as well, because its error text is what the program's box
    // must show.
    ASSERT_FALSE(reference.read(typed));
    program.setText(IDC_CF_PATH, path.wstring());
    program.setText(IDC_OUTPUT_DIR, folder.wstring());
    expectMessage(readAndAnswer(), reference.errorText(), toWide(tarvik::kReadFailedCaption));
  }
  // The two entries are the files made above, notContainer and damaged; missing was never created.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "nothing written";
}

TEST_F(TarvikDialogTest, WritesTheInterfaceFilesAndShowsTheSummary) {
  cfpack::Configuration withoutCalls = callingConfiguration();
  // Without calls the run still succeeds and shows a summary, but it leaves no file in the folder.
  withoutCalls.interfaces[0].calls.clear();
  const struct {
    cfpack::Configuration configuration;
    std::vector<const char16_t*> files;
  } cases[] = {
      {callingConfiguration(), {u"Интерфейс.Главный.Модуль.txt"}},
      {withoutCalls, {}},
  };
  // The output is expected as UTF-8 with a byte order mark, one call to a line, each line ended by
  // \r\n.
  const std::string expectedBytes = "\xEF\xBB\xBF" + platform::utf16ToUtf8(
                                                         u"ОбщийМодуль.Открыть();\r\n"
                                                         u"Сервис.Проверить();\r\n"
                                                         u"ОбщийМодуль.Закрыть();\r\n");
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(index);
    const fs::path container = folder / (L"config" + std::to_wstring(index) + L".cf");
    const fs::path output = folder / (L"out" + std::to_wstring(index));
    // The reference run gets a folder of its own, so its files are not counted among the
    // program's. The index moves on here, after its last use in this round.
    const fs::path referenceOutput = folder / (L"reference" + std::to_wstring(index++));
    // Both folders must exist beforehand, since writing into a missing one fails.
    fs::create_directories(output);
    fs::create_directories(referenceOutput);
    writeContainer(container, c.configuration);
    tarvik::CfReader reference;
    ASSERT_TRUE(reference.read(platform::fromWide(container.wstring())));
    tarvik::OutputWriter referenceWriter(reference);
    ASSERT_TRUE(referenceWriter.writeInterfaceFiles(platform::fromWide(referenceOutput.wstring())));

    program.setText(IDC_CF_PATH, container.wstring());
    program.setText(IDC_OUTPUT_DIR, output.wstring());
    expectMessage(readAndAnswer(), tarvik::summaryText(reference, referenceWriter),
                  toWide(tarvik::kSummaryCaption));
    std::vector<std::wstring> written;
    for (const fs::directory_entry& file : fs::directory_iterator(output))
      written.push_back(file.path().filename().wstring());
    // An assertion, because the loop below indexes written by the expected count. No case expects
    // more than one file, so the order in which the folder is listed does not matter.
    ASSERT_EQ(written.size(), c.files.size());
    for (size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(written[i], toWide(c.files[i]));
      EXPECT_EQ(fileBytes(output / written[i]), expectedBytes);
    }
  }
}

TEST_F(TarvikDialogTest, ShowsTheRuntimesMessageWhenNoFileCanBeMadeInTheFolder) {
  const fs::path container = folder / L"config.cf";
  writeContainer(container, callingConfiguration());
  // A folder that does not exist, and one whose name the file system refuses.
  const std::wstring folders[] = {(folder / L"нет такой папки").wstring(),
                                  folder.wstring() + L"\\a|b"};
  for (const std::wstring& outputDir : folders) {
    SCOPED_TRACE(platform::utf16ToUtf8(platform::fromWide(outputDir)));
    tarvik::CfReader reference;
    ASSERT_TRUE(reference.read(platform::fromWide(container.wstring())));
    tarvik::OutputWriter referenceWriter(reference);
    // The reference writer must fail on the same folder; its error text is then the one expected
    // from the program.
    ASSERT_FALSE(referenceWriter.writeInterfaceFiles(platform::fromWide(outputDir)));
    program.setText(IDC_CF_PATH, container.wstring());
    program.setText(IDC_OUTPUT_DIR, outputDir);
    expectMessage(readAndAnswer(), referenceWriter.errorText(),
                  toWide(tarvik::kWriteFailedCaption));
  }
  // Only config.cf may be there: neither the reference run nor the program may create the missing
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "nothing written";
}

TEST_F(TarvikDialogTest, EnterLeavesTheDialogOpen) {
  for (int id : {IDC_CF_PATH, IDC_OUTPUT_DIR}) {
    program.pressKey(id, VK_RETURN);
    // No box is expected, so a passing test waits out the full time here, and the limit is much
    // shorter than kWindowMilliseconds.
    EXPECT_FALSE(program.waitForPopup(500)) << "Enter pressed a button";
    DWORD exitCode = 0;
    // A wait of 0 only asks whether the program has ended by now.
    EXPECT_FALSE(program.waitForExit(0, exitCode)) << "Enter ended the program";
  }
}

TEST_F(TarvikDialogTest, QuitEscapeAndCloseBoxEndTheProgram) {
  // Each way of ending needs a fresh program.
  const auto ways = {
      +[](DialogProgram& p) { p.click(IDC_QUIT); },
      +[](DialogProgram& p) { p.pressKey(IDC_CF_PATH, VK_ESCAPE); },
      +[](DialogProgram& p) { PostMessageW(p.dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }};
  int way = 0;
  for (auto end : ways) {
    SCOPED_TRACE(way++);
    // This program runs beside the one that SetUp started, which stays open until TearDown. The
    // unary plus above turns each lambda into a plain function pointer, giving the list a single
    // element type.
    DialogProgram running;
    ASSERT_TRUE(running.start(programPath(), toWide(u"Чтение интерфейсов")));
    end(running);
    // Starts at 1, so the check for 0 below cannot pass on a value that was never filled in.
    DWORD exitCode = 1;
    ASSERT_TRUE(running.waitForExit(kWindowMilliseconds, exitCode));
    EXPECT_EQ(exitCode, 0u);
  }
}

TEST_F(TarvikDialogTest, CancelledBrowsingChangesNoField) {
  program.setText(IDC_CF_PATH, L"C:\\before.cf");
  program.setText(IDC_OUTPUT_DIR, L"C:\\before");
  // shownText tells which browser has opened: the file dialog shows the name of its filter, the
  // folder browser its title.
  struct Case {
    int button;
    const char16_t* shownText;
  };
  const Case cases[] = {{IDC_CHOOSE_FILE, u"cf файлы (*.cf)"},
                        {IDC_CHOOSE_FOLDER, u"Укажите каталог"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    program.click(c.button);
    HWND browser = program.waitForPopup(kWindowMilliseconds);
    ASSERT_TRUE(browser);
    EXPECT_TRUE(hasChildWithText(browser, toWide(c.shownText)));
    // This is the command a Cancel button sends, so no button has to be found in either browser.
    PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitUntilGone(browser, kWindowMilliseconds));
    // Time for a wrong handler to change a field after its browser has gone.
    Sleep(300);
    EXPECT_EQ(program.text(IDC_CF_PATH), L"C:\\before.cf");
    EXPECT_EQ(program.text(IDC_OUTPUT_DIR), L"C:\\before");
  }
}

TEST_F(TarvikDialogTest, ChosenFileAndFolderFillTheFields) {
  const fs::path container = folder / L"выбранный.cf";
  writeContainer(container, callingConfiguration());
  program.click(IDC_CHOOSE_FILE);
  HWND files = program.waitForPopup(kWindowMilliseconds);
  ASSERT_TRUE(files);
  // Sent and not posted, so the name is in the box before the click on OK is queued.
  SendMessageW(GetDlgItem(files, kFileNameBoxId), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(container.wstring().c_str()));
  PostMessageW(GetDlgItem(files, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitUntilGone(files, kWindowMilliseconds));
  // The program fills the field only after its file dialog has returned, so the text may appear a
  // little after the window is gone.
  EXPECT_TRUE(program.waitForText(IDC_CF_PATH, container.wstring(), kWindowMilliseconds))
      << "file field shows \""
      << platform::utf16ToUtf8(platform::fromWide(program.text(IDC_CF_PATH))) << "\"";

  // The browser starts at the desktop, the root of its tree.
  wchar_t desktop[MAX_PATH] = L"";
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
  program.click(IDC_CHOOSE_FOLDER);
  HWND browser = program.waitForPopup(kWindowMilliseconds);
  ASSERT_TRUE(browser);
  HWND tree = GetDlgItem(browser, kFolderTreeId);
  // The inner message returns the handle of the tree's first item and the outer one selects it.
  // Both pass plain values and no pointers, so they work on a window of another process.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  PostMessageW(GetDlgItem(browser, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitUntilGone(browser, kWindowMilliseconds));
  EXPECT_TRUE(program.waitForText(IDC_OUTPUT_DIR, desktop, kWindowMilliseconds))
      << "folder field shows \""
      << platform::utf16ToUtf8(platform::fromWide(program.text(IDC_OUTPUT_DIR))) << "\"";
  // Filling the folder field makes the dialog save both fields; the file field must survive it.
  EXPECT_EQ(program.text(IDC_CF_PATH), container.wstring()) << "the file field stays";
}

}  // namespace
}  // namespace tarvik::ui
