#pragma once
// A list of text lines with one selected index: lbReadData and the buffer views' lists.
// Lines are UTF-8.

#include <string>
#include <vector>

#include "ui/Signal.h"

namespace orovorirur {

struct ListChange {
  enum Kind { kAdded, kCleared, kSelected } kind;
  int index;  // the line added or selected; -1 for kCleared
};

class ListBox {
 public:
  void Add(std::string line) {
    lines_.push_back(std::move(line));
    Changed.Emit({ListChange::kAdded, static_cast<int>(lines_.size()) - 1});
  }
  void Clear() {
    lines_.clear();
    item_index_ = -1;
    Changed.Emit({ListChange::kCleared, -1});
  }
  void SetItemIndex(int index) {
    item_index_ = (index >= 0 && index < Count()) ? index : -1;
    Changed.Emit({ListChange::kSelected, item_index_});
  }
  int ItemIndex() const { return item_index_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const {
    return lines_.at(static_cast<std::size_t>(index));
  }
  const std::vector<std::string>& Lines() const { return lines_; }

  Signal<ListChange> Changed;

 private:
  std::vector<std::string> lines_;
  int item_index_ = -1;
};

}  // namespace orovorirur
