/*
 * Each distinct text has one entry with a holder count; freed ids go on a list that Acquire uses
 * before growing the table.
 */
#include "engine/render/string_table.h"

namespace eng {

// Entry 0 is made up front: it is the empty string and what Get returns for dead or unknown ids.
StringTable::StringTable() : entries_(1) {}

TextId StringTable::Acquire(std::string_view text) {
  if (text.empty()) return 0;
  if (auto it = index_.find(text); it != index_.end()) {
    ++entries_[it->second].holders;
    return it->second;
  }
  TextId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<TextId>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[id];
  e.text.assign(text);
  e.holders = 1;
  // The key views the entry's own copy, since the caller's text may not outlive the call.
  index_.emplace(std::string_view(e.text), id);
  return id;
}

void StringTable::Release(TextId id) {
  if (id == 0 || id >= entries_.size() || entries_[id].holders == 0) return;
  Entry& e = entries_[id];
  if (--e.holders > 0) return;
  // Erased before the text is cleared, because the index key points into it.
  index_.erase(std::string_view(e.text));
  e.text.clear();
  e.text.shrink_to_fit();  // a long text released gives its memory back
  free_.push_back(id);
}

const std::string& StringTable::Get(TextId id) const {
  if (id >= entries_.size() || (id != 0 && entries_[id].holders == 0)) return entries_[0].text;
  return entries_[id].text;
}

}  // namespace eng
