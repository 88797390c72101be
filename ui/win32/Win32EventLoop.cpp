#include "win32/Win32EventLoop.h"

#include <timeapi.h>

#include <stdexcept>
#include <vector>

namespace orovorirur::win32gui {

namespace {

constexpr UINT kRunPosted = WM_APP + 1;
constexpr const wchar_t* kClassName = L"OrovorirurEventLoop";
// Messages one pump dispatches at most: a flood of input cannot keep a waiting transaction from
// looking at its reply.
constexpr int kMessagesPerPump = 64;

void RegisterLoopClass(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  ::RegisterClassExW(&window_class);  // fails harmlessly when a second loop registers again
}

}  // namespace

// A SetTimer timer of the loop's window. While enabled it asks the system for a 1 ms timer
// resolution, so that ticks come at their interval and not at the default 15.6 ms; while
// disabled (the program idles) it leaves the system's resolution alone.
class Win32EventLoop::Timer final : public RepeatingTimer {
 public:
  Timer(Win32EventLoop& loop, std::chrono::milliseconds interval, Task onTick)
      : loop_(loop), id_(loop.NextTimerId()), interval_(interval) {
    loop_.ticks_.emplace(id_, std::move(onTick));
  }
  ~Timer() override {
    SetEnabled(false);
    loop_.ticks_.erase(id_);
  }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) {
      ::timeBeginPeriod(1);
      ::SetTimer(loop_.window_, id_, static_cast<UINT>(interval_.count()), nullptr);
    } else {
      ::KillTimer(loop_.window_, id_);
      ::timeEndPeriod(1);
    }
  }
  bool Enabled() const override { return enabled_; }

 private:
  Win32EventLoop& loop_;
  UINT_PTR id_;
  std::chrono::milliseconds interval_;
  bool enabled_ = false;
};

Win32EventLoop::Win32EventLoop() {
  RegisterLoopClass(&WindowProc);
  window_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("cannot create the event loop's window");
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32EventLoop::~Win32EventLoop() {
  Shutdown();
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  ::DestroyWindow(window_);
}

LRESULT CALLBACK Win32EventLoop::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  auto* loop = reinterpret_cast<Win32EventLoop*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (loop != nullptr) {
    if (message == kRunPosted) {
      loop->RunPosted();
      return 0;
    }
    if (message == WM_TIMER) {
      loop->OnTimer(wParam);
      return 0;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void Win32EventLoop::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) {
    quit_requested_ = true;
    exit_code_ = static_cast<int>(message.wParam);
    return;
  }
  if (PreTranslate && PreTranslate(message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

bool Win32EventLoop::DispatchQueued() {
  MSG message;
  int count = 0;
  while (count < kMessagesPerPump && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    Dispatch(message);
    ++count;
  }
  return count > 0;
}

void Win32EventLoop::ProcessEvents() {
  while (!DispatchQueued()) {
    if (quit_requested_) return;
    // Sleeps until input or a message arrives, including one queued before the call.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void Win32EventLoop::ProcessPendingEvents() {
  DispatchQueued();
}

void Win32EventLoop::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
  }
  if (!announced_.exchange(true)) ::PostMessageW(window_, kRunPosted, 0, 0);
}

void Win32EventLoop::RunPosted() {
  // Cleared before taking the tasks: a post from now on announces itself again.
  announced_.store(false);
  std::deque<Task> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(posted_);
  }
  for (const Task& task : tasks) guard_.Run(task);
}

void Win32EventLoop::PostAfter(std::chrono::microseconds delay, Task task) {
  // At least `delay`: whole milliseconds, rounded up.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
  const UINT_PTR id = NextTimerId();
  delayed_.emplace(id, std::move(task));
  ::SetTimer(window_, id, static_cast<UINT>(std::max<long long>(ms, USER_TIMER_MINIMUM)), nullptr);
}

void Win32EventLoop::OnTimer(UINT_PTR id) {
  if (const auto once = delayed_.find(id); once != delayed_.end()) {
    ::KillTimer(window_, id);
    const Task task = std::move(once->second);
    delayed_.erase(once);
    guard_.Run(task);
    return;
  }
  if (const auto tick = ticks_.find(id); tick != ticks_.end()) {
    // A copy: the handler may destroy its own timer.
    const Task task = tick->second;
    guard_.Run(task);
  }
}

std::unique_ptr<RepeatingTimer> Win32EventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                            Task onTick) {
  return std::make_unique<Timer>(*this, interval, std::move(onTick));
}

}  // namespace orovorirur::win32gui
