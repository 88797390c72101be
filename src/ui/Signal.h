#pragma once
// A minimal observer list: the Qt front end mirrors the form model by connecting to these.

#include <functional>
#include <vector>

namespace orovorirur {

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;
  void Connect(Slot slot) { slots_.push_back(std::move(slot)); }
  void Emit(Args... args) const {
    for (const auto& slot : slots_) slot(args...);
  }

 private:
  std::vector<Slot> slots_;
};

}  // namespace orovorirur
