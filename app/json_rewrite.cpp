#include "app/json_rewrite.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace app {

namespace {

using ojson = nlohmann::ordered_json;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Far enough to find an entry that moved a few places in a list, short
// enough that a long list that changed everywhere stays linear.
constexpr std::size_t kMatchWindow = 64;

// One entry of a list or member of an object, as the text holds it.
struct Entry {
  std::string_view lead;  // blanks before it, after the opening bracket or the comma
  std::string_view key;   // a member's key as written; empty in a list
  std::string_view sep;   // between the key and the value: ": "
  std::size_t begin = 0, end = 0;  // the value
  std::string_view trail;          // blanks after the value, before the comma or the closing bracket
};

// The layout a new value takes: the indentation of the line it starts on,
// and whether its entries go one per line.
struct Layout {
  std::string indent;
  bool multiline = true;
};

class Rewriter {
 public:
  explicit Rewriter(std::string_view text) : text_(text) {
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x80) ascii_ = false;
  }

  std::string Run(const ojson& before, const ojson& after) {
    const std::size_t begin = SkipBlanks(0), end = SkipValue(begin);
    DetectStyle(before, begin);
    std::string out(text_.substr(0, begin));
    Value(after, &before, begin, end, {std::string(LineIndent(begin)), multilineFile_}, out);
    out += text_.substr(end);
    return out;
  }

 private:
  std::size_t SkipBlanks(std::size_t p) const {
    while (p < text_.size() && IsBlank(text_[p])) ++p;
    return p;
  }

  // `p` is at the opening quote; returns the position after the closing one.
  std::size_t SkipString(std::size_t p) const {
    for (++p; p < text_.size() && text_[p] != '"'; ++p)
      if (text_[p] == '\\') ++p;
    return p + 1;
  }

  // Returns the position after the value starting at `p`; no recursion, so
  // any depth is fine.
  std::size_t SkipValue(std::size_t p) const {
    if (p >= text_.size()) return p;
    const char c = text_[p];
    if (c == '"') return SkipString(p);
    if (c == '{' || c == '[') {
      std::size_t depth = 0;
      while (p < text_.size()) {
        const char d = text_[p];
        if (d == '"') {
          p = SkipString(p);
          continue;
        }
        if (d == '{' || d == '[') ++depth;
        if ((d == '}' || d == ']') && --depth == 0) return p + 1;
        ++p;
      }
      return p;
    }
    while (p < text_.size() && !IsBlank(text_[p]) && text_[p] != ',' && text_[p] != ']' && text_[p] != '}') ++p;
    return p;
  }

  // The entries of the list or object whose opening bracket is at `open`.
  std::vector<Entry> Entries(std::size_t open, bool object) const {
    std::vector<Entry> entries;
    std::size_t p = open + 1;
    for (;;) {
      const std::size_t q = SkipBlanks(p);
      if (q >= text_.size() || text_[q] == ']' || text_[q] == '}') break;  // an empty one
      Entry e;
      e.lead = text_.substr(p, q - p);
      e.begin = q;
      if (object) {
        const std::size_t keyEnd = SkipString(q);
        e.key = text_.substr(q, keyEnd - q);
        e.begin = SkipBlanks(SkipBlanks(keyEnd) + 1);  // past the colon
        e.sep = text_.substr(keyEnd, e.begin - keyEnd);
      }
      e.end = SkipValue(e.begin);
      const std::size_t r = SkipBlanks(e.end);
      e.trail = text_.substr(e.end, r - e.end);
      entries.push_back(e);
      if (r >= text_.size() || text_[r] != ',') break;
      p = r + 1;
    }
    return entries;
  }

  // The blanks that start the line holding `p`.
  std::string_view LineIndent(std::size_t p) const {
    std::size_t start = text_.rfind('\n', p == 0 ? 0 : p - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::size_t end = start;
    while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t')) ++end;
    return text_.substr(start, end - start);
  }

  static std::string_view AfterLastNewline(std::string_view blanks) {
    const std::size_t n = blanks.rfind('\n');
    return n == std::string_view::npos ? blanks : blanks.substr(n + 1);
  }

  // The file's indentation step and key separator, from its outermost value.
  void DetectStyle(const ojson& root, std::size_t begin) {
    if (!root.is_object() && !root.is_array()) return;
    const std::vector<Entry> entries = Entries(begin, root.is_object());
    if (entries.empty()) return;
    if (!entries[0].sep.empty()) sep_ = std::string(entries[0].sep);
    if (entries[0].lead.find('\n') == std::string_view::npos) {
      multilineFile_ = false;
      return;
    }
    const std::string_view outer = LineIndent(begin), inner = AfterLastNewline(entries[0].lead);
    unit_ = std::string(inner.size() > outer.size() ? inner.substr(outer.size()) : std::string_view());
  }

  std::string Scalar(const ojson& v) const { return v.dump(-1, ' ', ascii_); }

  void Value(const ojson& after, const ojson* before, std::size_t begin, std::size_t end, const Layout& layout,
             std::string& out) {
    if (before && *before == after) {
      out += text_.substr(begin, end - begin);
    } else if (before && before->is_object() && after.is_object() && !after.empty()) {
      Container(after, *before, begin, true, layout, out);
    } else if (before && before->is_array() && after.is_array() && !after.empty()) {
      Container(after, *before, begin, false, layout, out);
    } else {
      Fresh(after, layout, out);
    }
  }

  // The entry of `before` that `after`'s entry `k` takes its text from: the
  // same key in an object; in a list the next equal entry not far ahead, else
  // the next entry when it is of the same kind and not the one that follows.
  static std::optional<std::size_t> Match(const ojson& before, const ojson& after, std::size_t k,
                                          std::size_t& next) {
    const std::size_t n = before.size();
    for (std::size_t m = next; m < n && m < next + kMatchWindow; ++m) {
      if (before[m] == after[k]) {
        next = m + 1;
        return m;
      }
    }
    if (next < n && before[next].type() == after[k].type() && !(k + 1 < after.size() && before[next] == after[k + 1]))
      return next++;
    return std::nullopt;
  }

  void Container(const ojson& after, const ojson& before, std::size_t open, bool object, const Layout& layout,
                 std::string& out) {
    const std::vector<Entry> entries = Entries(open, object);
    const bool multiline =
        entries.empty() ? layout.multiline : entries[0].lead.find('\n') != std::string_view::npos;
    const std::string fresh = multiline ? "\n" + layout.indent + unit_ : std::string();
    const std::string firstLead = entries.empty() ? fresh : std::string(entries[0].lead);
    const std::string nextLead = entries.size() >= 2 ? std::string(entries[1].lead)
                                 : multiline         ? (entries.empty() ? fresh : firstLead)
                                                     : " ";
    const std::string close =
        entries.empty() ? (multiline ? "\n" + layout.indent : std::string()) : std::string(entries.back().trail);

    // A key's entry and value in `before`.
    std::unordered_map<std::string_view, std::pair<std::size_t, const ojson*>> keys;
    if (object) {
      std::size_t j = 0;
      for (auto it = before.begin(); it != before.end(); ++it) keys.emplace(it.key(), std::pair(j++, &*it));
    }
    out += object ? '{' : '[';
    std::size_t next = 0, k = 0;
    for (auto it = after.begin(); it != after.end(); ++it, ++k) {
      std::optional<std::size_t> j;
      const ojson* old = nullptr;
      if (object) {
        if (auto found = keys.find(it.key()); found != keys.end()) j = found->second.first, old = found->second.second;
      } else if ((j = Match(before, after, k, next))) {
        old = &before[*j];
      }
      if (k > 0) out += ',';
      const std::string lead = j && (*j > 0) == (k > 0) ? std::string(entries[*j].lead) : k == 0 ? firstLead : nextLead;
      out += lead;
      if (object) {
        if (j) out += entries[*j].key, out += entries[*j].sep;
        else out += Scalar(ojson(it.key())), out += sep_;
      }
      const Layout inner{multiline ? std::string(AfterLastNewline(lead)) : layout.indent, multiline};
      if (j) Value(*it, old, entries[*j].begin, entries[*j].end, inner, out);
      else Fresh(*it, inner, out);
      if (j && *j + 1 < entries.size() && k + 1 < after.size()) out += entries[*j].trail;
    }
    out += close;
    out += object ? '}' : ']';
  }

  // A value the text did not hold, in the layout around it.
  void Fresh(const ojson& v, const Layout& layout, std::string& out) const {
    if (!(v.is_object() || v.is_array()) || v.empty()) {
      out += Scalar(v);
      return;
    }
    const Layout inner{layout.indent + unit_, layout.multiline};
    out += v.is_object() ? '{' : '[';
    std::size_t k = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++k) {
      if (k > 0) out += ',';
      if (layout.multiline) out += "\n" + inner.indent;
      else if (k > 0) out += ' ';
      if (v.is_object()) out += Scalar(ojson(it.key())), out += sep_;
      Fresh(*it, inner, out);
    }
    if (layout.multiline) out += "\n" + layout.indent;
    out += v.is_object() ? '}' : ']';
  }

  std::string_view text_;
  bool ascii_ = true;
  bool multilineFile_ = true;
  std::string unit_;
  std::string sep_ = ": ";
};

}  // namespace

std::string RewriteJson(std::string_view text, const ojson& before, const ojson& after) {
  return Rewriter(text).Run(before, after);
}

}  // namespace app
