#include "engine/render/property_id.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {
// Interning table shared by every engine of the process: ids are names, not
// world state, and two worlds must agree on them.
struct Table {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
Table& T() {
  static Table table;
  return table;
}
}  // namespace

int PropertyId(std::string_view name) {
  Table& t = T();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

std::string PropertyName(int id) {
  Table& t = T();
  std::lock_guard lock(t.mutex);
  return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : std::string();
}

}  // namespace eng
