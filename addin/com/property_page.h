// The add-in's property page: a fixed text in dialog 203, no settings.
#pragma once

#include <ocidl.h>
#include <windows.h>

#include <vector>

namespace brenn::addin::com {

class PropertyPage {
 public:
  PropertyPage() = default;
  PropertyPage(const PropertyPage&) = delete;
  PropertyPage& operator=(const PropertyPage&) = delete;
  /// Destroys the window and drops the site and the objects, if the host did not.
  ~PropertyPage();

  HRESULT setPageSite(IPropertyPageSite* site);
  /// Creates dialog 203 as a modeless child of `parent` in `rect`.
  HRESULT activate(HWND parent, const RECT* rect);
  HRESULT deactivate();
  /// The title (string 103, a new task-memory copy the host frees) and the pixel size.
  HRESULT getPageInfo(PROPPAGEINFO* info) const;
  HRESULT setObjects(ULONG count, IUnknown** objects);
  HRESULT show(UINT command);
  HRESULT move(const RECT* rect);
  bool isDirty() const { return dirty_; }
  /// True when the dialog handled the message.
  bool translateAccelerator(MSG* message);

 private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void setDirty(bool dirty);
  void releaseObjects();

  IPropertyPageSite* site_ = nullptr;
  std::vector<IUnknown*> objects_;
  bool dirty_ = false;
  HWND window_ = nullptr;
};

}  // namespace brenn::addin::com
