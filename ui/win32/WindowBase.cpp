#include "win32/WindowBase.h"

#include <stdexcept>

namespace orovorirur::win32gui {

namespace {

constexpr const wchar_t* kContainerClass = L"OrovorirurContainer";

// A container's own messages are its parent's business: the controls in it report there.
LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
      return ::SendMessageW(::GetParent(window), message, wParam, lParam);
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

WindowBase::~WindowBase() {
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void WindowBase::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                        HWND owner, HICON icon) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  if (::GetClassInfoExW(instance, className, &window_class) == FALSE) {
    window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = className;
    window_class.hIcon = icon;
    window_class.hIconSm = icon;
    ::RegisterClassExW(&window_class);
  }
  window_ = ::CreateWindowExW(exStyle, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error("cannot create a window");
  fonts_ = std::make_unique<Fonts>(DpiOf(window_));
}

HWND WindowBase::AddControl(const wchar_t* className, const wchar_t* text, DWORD style,
                            std::function<void(WORD code)> onCommand, DWORD exStyle, HWND parent) {
  const WORD id = next_id_++;
  const HWND control = ::CreateWindowExW(
      exStyle, className, text, style | WS_CHILD, 0, 0, 0, 0, parent ? parent : window_,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr) throw std::runtime_error("cannot create a control");
  if (fonts_) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->ui.get()), 0);
  if (onCommand) commands_.emplace(id, std::move(onCommand));
  return control;
}

HWND WindowBase::AddContainer(HWND parent) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  if (::GetClassInfoExW(instance, kContainerClass, &window_class) == FALSE) {
    window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &ContainerProcedure;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kContainerClass;
    ::RegisterClassExW(&window_class);
  }
  const HWND container =
      ::CreateWindowExW(WS_EX_CONTROLPARENT, kContainerClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0,
                        0, parent ? parent : window_, nullptr, instance, nullptr);
  if (container == nullptr) throw std::runtime_error("cannot create a container");
  return container;
}

WORD WindowBase::AddCommand(std::function<void(WORD code)> onCommand) {
  const WORD id = next_id_++;
  commands_.emplace(id, std::move(onCommand));
  return id;
}

void WindowBase::RefreshFonts() {
  fonts_ = std::make_unique<Fonts>(DpiOf(window_));
  SetFontOfAll(window_, fonts_->ui.get());
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto found = commands_.find(LOWORD(wParam));
      if (found != commands_.end()) {
        const auto handler = found->second;  // may replace itself
        const WORD code = HIWORD(wParam);
        guard_.Run([&] { handler(code); });
        return 0;
      }
      break;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      RefreshFonts();
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      OnDpiChanged();
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<WindowBase*>(create->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  bool handled = false;
  self->guard_.Run([&] {
    result = self->HandleMessage(message, wParam, lParam);
    handled = true;
  });
  return handled ? result : ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orovorirur::win32gui
