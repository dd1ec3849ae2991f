// Writing an edited document back into its text: whatever the edit and the
// layout, the text read back is the edited document, and an edit of one
// value changes only that value's text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/json_rewrite.h"
#include "engine/core/json_parse.h"

namespace {

using ojson = nlohmann::ordered_json;

ojson RandomValue(std::mt19937& rng, int depth) {
  const int kind = static_cast<int>(rng() % (depth > 3 ? 4 : 6));
  switch (kind) {
    case 0: return static_cast<int>(rng() % 100) - 50;
    case 1: return static_cast<double>(rng() % 1000) / 8.0;
    case 2: return "t" + std::to_string(rng() % 50) + (rng() % 4 == 0 ? "\xc3\xa0" : "");
    case 3: return rng() % 2 == 0;
    case 4: {
      ojson a = ojson::array();
      for (int i = static_cast<int>(rng() % 4); i > 0; --i) a.push_back(RandomValue(rng, depth + 1));
      return a;
    }
    default: {
      ojson o = ojson::object();
      for (int i = static_cast<int>(rng() % 4); i > 0; --i) o["k" + std::to_string(rng() % 9)] = RandomValue(rng, depth + 1);
      return o;
    }
  }
}

// One random edit somewhere in `v`: a value replaced, a member or an entry
// added or removed.
void Edit(std::mt19937& rng, ojson& v) {
  if (!v.is_structured() || v.empty() || rng() % 4 == 0) {
    if (v.is_object() && rng() % 2 == 0) v["new" + std::to_string(rng() % 5)] = RandomValue(rng, 2);
    else if (v.is_array() && rng() % 2 == 0) v.insert(v.begin() + static_cast<long>(rng() % (v.size() + 1)), RandomValue(rng, 2));
    else v = RandomValue(rng, 2);
    return;
  }
  const size_t i = rng() % v.size();
  auto it = v.begin();
  std::advance(it, static_cast<long>(i));
  if (rng() % 5 == 0) {
    v.erase(it);
    return;
  }
  Edit(rng, *it);
}

// Layouts a file may have: the library's indented ones and a one-line one
// with blanks after the separators.
std::string Layout(const ojson& doc, int style) {
  if (style == 0) return doc.dump(2) + "\n";
  if (style == 1) return doc.dump(1, ' ', true);
  std::string text = doc.dump();
  std::string out;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) inString = !inString;
    if (!inString && (c == ',' || c == ':')) out += ' ';
  }
  return out;
}

TEST(RewriteJson, TheTextReadBackIsTheEditedDocument) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    ojson before = ojson::object();
    before["objects"] = RandomValue(rng, 0);
    before["more"] = RandomValue(rng, 1);
    const std::string text = Layout(before, round % 3);
    const ojson read = eng::ParseOrderedJson(text);
    ojson after = read;
    for (int n = static_cast<int>(rng() % 3); n >= 0; --n) Edit(rng, after);
    const std::string written = app::RewriteJson(text, read, after);
    ASSERT_EQ(eng::ParseOrderedJson(written), after) << text << "\n-> " << after.dump() << "\ngave\n" << written;
    ASSERT_EQ(app::RewriteJson(text, read, read), text);
  }
}

TEST(RewriteJson, OneChangedValueChangesOnlyItsText) {
  const std::string text = "{\n  \"a\": [1.50, 2, \"\\u00e0\"],\n  \"b\": {\"c\": 32.50,\n        \"d\": true}\n}\n";
  const ojson before = eng::ParseOrderedJson(text);
  ojson after = before;
  after["b"]["d"] = false;
  EXPECT_EQ(app::RewriteJson(text, before, after),
            "{\n  \"a\": [1.50, 2, \"\\u00e0\"],\n  \"b\": {\"c\": 32.50,\n        \"d\": false}\n}\n");
  after = before;
  after["a"].erase(1);
  EXPECT_EQ(app::RewriteJson(text, before, after),
            "{\n  \"a\": [1.50, \"\\u00e0\"],\n  \"b\": {\"c\": 32.50,\n        \"d\": true}\n}\n");
}

}  // namespace
