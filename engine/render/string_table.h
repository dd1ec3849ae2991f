#pragma once
// Interned strings for draw items: an item carries a small id instead of an
// owned string, so building and comparing items allocates nothing. Ids are
// reference counted; an id whose last holder released it is reused.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// 0 is the empty string, always valid and never counted.
using TextId = uint32_t;

class StringTable {
 public:
  StringTable();

  // The id of `text` with one more holder.
  TextId Acquire(std::string_view text);
  // One holder fewer; the id may be reused once none is left. 0 is ignored.
  void Release(TextId id);
  // The text of a live id (the empty string for 0 or an unknown id).
  const std::string& Get(TextId id) const;

  // Live ids, the empty string not counted.
  size_t size() const { return index_.size(); }

 private:
  struct Entry {
    std::string text;
    uint32_t holders = 0;
  };
  std::deque<Entry> entries_;  // by id; entries_[0] is the empty string (a deque: texts never move)
  std::vector<TextId> free_;
  std::unordered_map<std::string_view, TextId> index_;  // views into entries_' texts
};

}  // namespace eng
