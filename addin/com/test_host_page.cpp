// The property page inside a window of the test host, as the host's settings dialog shows it.
#include <windows.h>

#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

/// The host's page site: records every status change the page reports.
class RecordingSite final : public IPropertyPageSite {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    // Any other interface is refused with a null pointer, so the page must manage with these two.
    if (riid != IID_IUnknown && riid != IID_IPropertyPageSite) {
      return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Does not delete at zero, because the site is a member of the fixture and not a heap object.
  // The count starts at 1 for the fixture itself, and TearDown expects it to be back at 1.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP OnStatusChange(DWORD flags) override {
    // The order is kept, so tests can compare the whole sequence of notifications.
    changes.push_back(flags);
    return S_OK;
  }
  STDMETHODIMP GetLocaleID(LCID* locale) override {
    *locale = LOCALE_USER_DEFAULT;
    return S_OK;
  }
  STDMETHODIMP GetPageContainer(IUnknown** container) override {
    *container = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

  ULONG references = 1;
  std::vector<DWORD> changes;
};

/// A top-level window of the test host that receives the page. It stays hidden: a shown window
/// costs seconds to close on a display without a window manager.
HWND createFrame() {
  WNDCLASSW frameClass = {};
  frameClass.lpfnWndProc = DefWindowProcW;
  frameClass.hInstance = GetModuleHandleW(nullptr);
  frameClass.lpszClassName = L"BrennTestHostFrame";
  // Every test registers the class again. After the first time in a process this fails because the
  // name exists, and the earlier registration goes on serving, so the result is not checked.
  RegisterClassW(&frameClass);
  HWND frame = CreateWindowExW(0, L"BrennTestHostFrame", L"Test host", WS_OVERLAPPEDWINDOW, 0, 0,
                               800, 600, nullptr, nullptr, frameClass.hInstance, nullptr);
  return frame;
}

MSG keyDown(HWND window, WPARAM key) {
  // The message is built by hand and does not pass through the queue. Only the fields set here
  // differ from zero.
  MSG message = {};
  message.hwnd = window;
  message.message = WM_KEYDOWN;
  message.wParam = key;
  return message;
}

/// The page's own visibility; its hidden frame keeps IsWindowVisible false.
bool isShown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

/// A window's rectangle in its parent's client coordinates.
RECT placeInParent(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  // Converting 2 points treats the rectangle as its two corners, moving both from screen to parent
  // coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

/// A rectangle in dialog units, in pixels of `dialog`.
RECT dialogUnits(HWND dialog, RECT rect) {
  // The conversion depends on the dialog's font, so it needs the live window and cannot be
  // replaced by fixed pixel numbers.
  MapDialogRect(dialog, &rect);
  return rect;
}

/// "{left, top, right, bottom}", so that assertions print the rectangles they compare.
std::string text(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// Builds a frame, a page and a site for each test. The tests activate the page themselves, as each
// one needs its own rectangle.
class Page : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    frame_ = createFrame();
    ASSERT_NE(nullptr, frame_) << "the page needs a display: run the tests under xvfb-run";
    page_ = create<IPropertyPage>(IID_IPropertyPage);
    ASSERT_NE(nullptr, page_);
    ASSERT_EQ(S_OK, page_->SetPageSite(&site_));
  }
  void TearDown() override {
    if (page_ != nullptr) {
      // Taking the site away must make the page drop its reference. It is checked while the page
      // still exists, since site_ is about to be destroyed with the fixture.
      page_->SetPageSite(nullptr);
      EXPECT_EQ(1u, site_.references);
      page_->Release();
    }
    if (frame_ != nullptr) {
      DestroyWindow(frame_);
    }
    HostTest::TearDown();
  }

  /// The page's dialog window inside the frame, or null.
  HWND pageWindow() const { return FindWindowExW(frame_, nullptr, L"#32770", nullptr); }

  HWND frame_ = nullptr;
  IPropertyPage* page_ = nullptr;
  RecordingSite site_;
};

TEST_F(Page, InfoGivesTheTitleAndTheSizeOfTheDialog) {
  PROPPAGEINFO info = {};
  info.cb = sizeof(info);
  ASSERT_EQ(S_OK, page_->GetPageInfo(&info));
  EXPECT_EQ(std::wstring(L"Страница свойств компоненты"), info.pszTitle);
  EXPECT_EQ(nullptr, info.pszDocString);
  EXPECT_EQ(nullptr, info.pszHelpFile);
  EXPECT_EQ(0u, info.dwHelpContext);
  // The page allocates the title with the COM task allocator and the caller has to free it.
  CoTaskMemFree(info.pszTitle);

  // The offset of 10 and 20 shows that the page honours the position as well as the size.
  RECT placed = {10, 20, 10 + info.size.cx, 20 + info.size.cy};
  ASSERT_EQ(S_OK, page_->Activate(frame_, &placed, TRUE));
  HWND page = pageWindow();
  ASSERT_NE(nullptr, page);
  // GetPageInfo reports pixels, while the dialog measures 260 by 154 dialog units. The comparison
  // has to wait until the window exists.
  EXPECT_EQ(text(dialogUnits(page, {0, 0, 260, 154})),
            text(RECT{0, 0, info.size.cx, info.size.cy}));
  EXPECT_EQ(text(placed), text(placeInParent(page)));

  HWND label = FindWindowExW(page, nullptr, L"Static", nullptr);
  ASSERT_NE(nullptr, label);
  wchar_t caption[200] = {};
  GetWindowTextW(label, caption, 200);
  EXPECT_EQ(std::wstring(L"Страница свойств компоненты BrennParser 1.0.0.7\n(brennparser.dll)"),
            caption);
  EXPECT_EQ(text(dialogUnits(page, {19, 49, 19 + 221, 49 + 21})), text(placeInParent(label)));
  EXPECT_EQ(SS_CENTER, GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK);
  EXPECT_EQ(S_OK, page_->Deactivate());
  EXPECT_EQ(E_POINTER, page_->GetPageInfo(nullptr));
}

TEST_F(Page, ShowsMovesAndGoesAway) {
  RECT first = {0, 0, 300, 200};
  ASSERT_EQ(S_OK, page_->Activate(frame_, &first, TRUE));
  HWND page = pageWindow();
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(S_OK, page_->Show(SW_SHOW));
  EXPECT_TRUE(isShown(page));
  // The size changes from 300 by 200 to 360 by 300 along with the position, so a Move that only
  // shifted the window would fail.
  RECT second = {40, 30, 400, 330};
  EXPECT_EQ(S_OK, page_->Move(&second));
  EXPECT_EQ(text(second), text(placeInParent(page)));
  EXPECT_EQ(S_OK, page_->Show(SW_HIDE));
  EXPECT_FALSE(isShown(page));
  EXPECT_EQ(S_OK, page_->Deactivate());
  // Deactivate destroys the dialog window, so the later Show and Move have nothing to act on and
  // return E_UNEXPECTED.
  EXPECT_FALSE(IsWindow(page));
  EXPECT_EQ(E_UNEXPECTED, page_->Show(SW_SHOW));
  EXPECT_EQ(E_UNEXPECTED, page_->Move(&second));
}

TEST_F(Page, BecomesDirtyOnACommandAndTellsTheSite) {
  RECT rect = {0, 0, 300, 200};
  ASSERT_EQ(S_OK, page_->Activate(frame_, &rect, TRUE));
  HWND page = pageWindow();
  ASSERT_NE(nullptr, page);
  // Setting the site and activating the page have already produced these two notifications. A
  // command must add exactly one more.
  EXPECT_EQ((std::vector<DWORD>{PROPPAGESTATUS_CLEAN, 0}), site_.changes);
  EXPECT_EQ(S_FALSE, page_->IsPageDirty());

  // The low word is the control number and the high word the notification code. This sends code 1,
  // which must not make the page dirty; the next message sends code 0, which must.
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1, 1), 0);
  EXPECT_EQ(S_FALSE, page_->IsPageDirty()) << "a notification other than 0";
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  EXPECT_EQ(S_OK, page_->IsPageDirty());
  EXPECT_EQ((std::vector<DWORD>{PROPPAGESTATUS_CLEAN, 0, PROPPAGESTATUS_DIRTY}), site_.changes);

  EXPECT_EQ(S_OK, page_->Apply());
  EXPECT_EQ(E_NOTIMPL, page_->Help(L""));
  EXPECT_EQ(S_OK, page_->Deactivate());
}

TEST_F(Page, PassesKeyboardMessagesToTheDialog) {
  RECT rect = {0, 0, 300, 200};
  ASSERT_EQ(S_OK, page_->Activate(frame_, &rect, TRUE));
  HWND page = pageWindow();
  ASSERT_NE(nullptr, page);
  // A key message for the dialog is consumed with S_OK. One for a window outside the dialog, or a
  // null message, is handed back with S_FALSE.
  MSG toPage = keyDown(page, VK_TAB);
  EXPECT_EQ(S_OK, page_->TranslateAccelerator(&toPage));
  MSG toFrame = keyDown(frame_, VK_TAB);
  EXPECT_EQ(S_FALSE, page_->TranslateAccelerator(&toFrame));
  EXPECT_EQ(S_FALSE, page_->TranslateAccelerator(nullptr));
  EXPECT_EQ(S_OK, page_->Deactivate());
}

TEST_F(Page, HoldsTheObjectsItIsGiven) {
  HostConnection object(false);
  // The cast picks one base, because HostConnection implements several interfaces that each derive
  // from IUnknown and a direct conversion would be ambiguous.
  IUnknown* objects[] = {static_cast<IDispatch*>(&object)};
  EXPECT_EQ(S_OK, page_->SetObjects(1, objects));
  EXPECT_EQ(2u, object.references());
  // An empty list makes the page release what it held. The object lives on the stack, so no
  // reference may outlast this test.
  EXPECT_EQ(S_OK, page_->SetObjects(0, nullptr));
  EXPECT_EQ(1u, object.references());
  EXPECT_EQ(E_POINTER, page_->SetObjects(1, nullptr));
}

}  // namespace
}  // namespace brenn::addin::com::test
