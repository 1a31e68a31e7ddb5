// The add-in's property page: a fixed text in dialog 203, no settings.
#include "addin/com/property_page.h"

#include <cwchar>

#include "addin/com/add_in_app.h"
#include "addin/com/resource_ids.h"

namespace brenn::addin::com {

namespace {

// Shows a dialog from the library's resources as a property page and keeps the references the host
// gives it. activate creates the window, which show, move and translateAccelerator then need;
// deactivate destroys it. dialogProc finds its page through a pointer stored in the window and
// reports changes to the site by way of setDirty. getPageInfo needs no open page: it measures a
// throwaway copy of the dialog, whose procedure, measuringProc, leaves its messages to the dialog
// manager.
INT_PTR CALLBACK measuringProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

/// The pixel size of dialog 203 as the dialog manager lays it out with the dialog's own font:
/// a hidden copy is created under a message-only window and measured.
bool pageSize(SIZE* size) {
  HWND probe = CreateDialogParamW(theApp().instance(), MAKEINTRESOURCEW(IDD_PROPERTY_PAGE),
                                  HWND_MESSAGE, measuringProc, 0);
  if (probe == nullptr) {
    return false;
  }
  RECT bounds = {};
  GetWindowRect(probe, &bounds);
  DestroyWindow(probe);
  size->cx = bounds.right - bounds.left;
  size->cy = bounds.bottom - bounds.top;
  return true;
}

/// A task-memory copy of string 103, which the host frees with CoTaskMemFree.
LPOLESTR pageTitle() {
  const wchar_t* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the read-only resource text, which
  // need not end in a null character; hence the copy by length and the added terminator. A title
  // of 5 characters takes 6 * 2 = 12 bytes.
  int length =
      LoadStringW(theApp().instance(), IDS_PROPERTY_PAGE_TITLE, reinterpret_cast<LPWSTR>(&text), 0);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((length + 1) * sizeof(wchar_t)));
  if (copy != nullptr) {
    wmemcpy(copy, text, length);
    copy[length] = L'\0';
  }
  return copy;
}

}  // namespace

PropertyPage::~PropertyPage() {
  // The window goes first, because dialogProc could otherwise reach this page after it is gone.
  deactivate();
  setPageSite(nullptr);
  releaseObjects();
}

HRESULT PropertyPage::setPageSite(IPropertyPageSite* site) {
  // The new site is referenced before the old one is released, so setting the same site again
  // cannot destroy it in between.
  if (site != nullptr) {
    site->AddRef();
  }
  if (site_ != nullptr) {
    site_->Release();
  }
  site_ = site;
  return S_OK;
}

HRESULT PropertyPage::activate(HWND parent, const RECT* rect) {
  if (rect == nullptr) {
    return E_POINTER;
  }
  // A page that is still open is closed first, or its window handle would be overwritten and lost.
  deactivate();
  window_ = CreateDialogParamW(theApp().instance(), MAKEINTRESOURCEW(IDD_PROPERTY_PAGE), parent,
                               dialogProc, reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) {
    return E_FAIL;
  }
  return move(rect);
}

HRESULT PropertyPage::deactivate() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  return S_OK;
}

HRESULT PropertyPage::getPageInfo(PROPPAGEINFO* info) const {
  if (info == nullptr) {
    return E_POINTER;
  }
  info->pszTitle = nullptr;
  info->size = {0, 0};
  info->pszDocString = nullptr;
  info->pszHelpFile = nullptr;
  info->dwHelpContext = 0;
  if (!pageSize(&info->size)) {
    return E_FAIL;
  }
  info->pszTitle = pageTitle();
  return info->pszTitle != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT PropertyPage::setObjects(ULONG count, IUnknown** objects) {
  if (count != 0 && objects == nullptr) {
    return E_POINTER;
  }
  releaseObjects();
  // Reserved first, so a failing allocation cannot strand a reference taken below.
  objects_.reserve(count);
  for (ULONG i = 0; i < count; ++i) {
    if (objects[i] != nullptr) {
      objects[i]->AddRef();
      objects_.push_back(objects[i]);
    }
  }
  return S_OK;
}

HRESULT PropertyPage::show(UINT command) {
  if (window_ == nullptr) {
    return E_UNEXPECTED;
  }
  ShowWindow(window_, command);
  return S_OK;
}

HRESULT PropertyPage::move(const RECT* rect) {
  if (rect == nullptr) {
    return E_POINTER;
  }
  if (window_ == nullptr) {
    return E_UNEXPECTED;
  }
  // MoveWindow takes a size, not a second corner: a rectangle of 10, 20, 310, 220 becomes position
  // 10, 20 with width 300 and height 200.
  MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
             TRUE);
  return S_OK;
}

bool PropertyPage::translateAccelerator(MSG* message) {
  return window_ != nullptr && message != nullptr && IsDialogMessageW(window_, message);
}

INT_PTR CALLBACK PropertyPage::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto* page = reinterpret_cast<PropertyPage*>(lParam);
    page->window_ = window;
    page->setDirty(false);
    if (page->site_ != nullptr) {
      page->site_->OnStatusChange(0);
    }
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no pointer stored yet, so
  // page can be null.
  auto* page = reinterpret_cast<PropertyPage*>(GetWindowLongPtrW(window, DWLP_USER));
  if (page != nullptr && message == WM_COMMAND && HIWORD(wParam) == 0) {
    page->setDirty(true);
    return TRUE;
  }
  return FALSE;
}

void PropertyPage::setDirty(bool dirty) {
  dirty_ = dirty;
  if (site_ != nullptr) {
    site_->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
  }
}

void PropertyPage::releaseObjects() {
  for (IUnknown* object : objects_) {
    object->Release();
  }
  objects_.clear();
}

}  // namespace brenn::addin::com
