// The version block and the manifest that Tarvik.exe carries.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/wide_text.h"
#include "reader/ui/dialog_driver.h"

namespace tarvik::ui {
namespace {

// Opens Tarvik.exe as a file, without starting it, and checks two resources: the fixed numbers and
// strings of the version block, and the text of the manifest.
std::wstring programPath() { return besideThisProgram(L"Tarvik.exe"); }

TEST(TarvikResourcesTest, VersionBlockNamesTheProgramInRussian) {
  const std::wstring path = programPath();
  // The size is 0 when the file has no version block, which leaves the vector empty and stops the
  // test at the next line.
  std::vector<char> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  // MAKELONG takes the low word first, so this is major 1, minor 0. The lower half below is build
  // 0, revision 5, together 1.0.0.5.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(5, 0));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(5, 0));
  const struct {
    const wchar_t* name;
    const char16_t* value;
  } strings[] = {
      {L"FileDescription", u"Чтение cf файлов"},
      {L"ProductName", u"Tarvik"},
      {L"InternalName", u"Tarvik.exe"},
      {L"OriginalFilename", u"Tarvik.exe"},
      {L"FileVersion", u"1.0.0.5"},
      {L"ProductVersion", u"1.0.0.5"},
  };
  for (const auto& entry : strings) {
    // The key names language and code page in hexadecimal: 0419 is Russian, 04b0 is 1200, UTF-16.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041904b0\\") + entry.name;
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &size))
        << key;
    EXPECT_EQ(std::wstring(value), platform::toWide(entry.value)) << key;
  }
}

TEST(TarvikResourcesTest, ManifestAsksForCommonControls6AndTheInvokersRights) {
  // Loaded as data, the program's resources can be read but none of its code runs.
  HMODULE program = LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(program);
  // Resource type 24 is RT_MANIFEST, and 1 is the number under which an executable carries its own
  // manifest.
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_TRUE(found);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  // The text is copied, because bytes points into the module that the next line releases.
  const std::string manifest(bytes, SizeofResource(program, found));
  FreeLibrary(program);
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

}  // namespace
}  // namespace tarvik::ui
