/*
 * Finds text resources by bare name through an index of the content tree that Build makes on the
 * first lookup and SetRoot throws away. LoadText and List both go through CurrentIndex, so a file
 * added after the scan stays unknown until the root is set again. HasPicture bypasses the index
 * and asks the disk each time.
 */
#include "engine/storage/resources.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/text_excerpt.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Anything but a folder counts, so that a FIFO or a device under a resource's
// name is reported when it is read instead of passing for a missing resource.
bool IsResourceFile(const fs::directory_entry& entry) {
  std::error_code ec;
  const auto ext = entry.path().extension();
  return (ext == ".json" || ext == ".txt") && !entry.is_directory(ec);
}

// Refuses ".." anywhere in the text, so even "a..b" is turned down.
bool HasForbiddenPart(const std::string& text) {
  return text.find('\0') != std::string::npos || text.find('\\') != std::string::npos ||
         text.find("..") != std::string::npos;
}

}  // namespace

Resources::Resources(Engine& engine) : engine_(engine) {}

Resources& Resources::Of(Engine& engine) { return engine.Service<Resources>(); }

void Resources::Build() {
  const fs::path& root = root_;
  Index& index = index_;
  index = Index{};
  // Set before the scan, so an unreadable root gives one warning and an empty index instead of a
  // new scan at each lookup.
  index.built = true;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    Warn("[Resources] Cartella dei contenuti non leggibile: \"" + root.string() + "\" (" + ec.message() +
                 ").");
    return;
  }
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) {
      Warn("[Resources] Lettura interrotta della cartella dei contenuti \"" + root.string() + "\" (" +
                   ec.message() + ").");
      break;
    }
    if (IsResourceFile(*it)) index.files.push_back(it->path().lexically_relative(root));
  }
  // Directory iteration order is unspecified, so sorting decides which duplicate wins: with
  // a/x.json and b/x.txt, "x" is a/x.json, because emplace leaves an existing entry alone.
  std::sort(index.files.begin(), index.files.end());
  for (const auto& file : index.files) {
    const auto [kept, inserted] = index.byName.emplace(file.stem().string(), file);
    if (!inserted)
      Warn("[Resources] Due risorse con il nome \"" + file.stem().string() + "\": uso \"" +
                   kept->second.string() + "\" e ignoro \"" + file.string() + "\".");
  }
}

const Resources::Index& Resources::CurrentIndex() {
  if (!index_.built) Build();
  return index_;
}

void Resources::Warn(const std::string& message) const { Log::Warning(message, engine_); }

void Resources::SetRoot(const fs::path& root) {
  root_ = root;
  index_ = Index{};
}

std::optional<std::string> Resources::LoadText(const std::string& name, std::size_t maxBytes) {
  if (name.empty() || name.find('/') != std::string::npos || HasForbiddenPart(name)) {
    // The name may hold a NUL; it must not cut the message short.
    std::string shown = Excerpt(name);
    std::replace(shown.begin(), shown.end(), '\0', '?');
    Warn("[Resources] Nome di risorsa non valido: \"" + shown + "\".");
    return std::nullopt;
  }
  const Index& index = CurrentIndex();
  const auto found = index.byName.find(name);
  // An unknown name gives no warning here; TextAsset and TimelineAsset::Load add their own.
  if (found == index.byName.end()) return std::nullopt;
  const fs::path file = root_ / found->second;
  FileText read = ReadFileText(file, maxBytes, root_);
  if (read.failure == FileText::Failure::Outside) {
    Warn("[Resources] Risorsa fuori dalla cartella dei contenuti, ignorata: \"" + file.string() + "\".");
    return std::nullopt;
  }
  if (!read) {
    Warn("[Resources] Impossibile leggere la risorsa \"" + file.string() + "\" (" + read.reason + ").");
    return std::nullopt;
  }
  // read.text is a member, so without the move it would be copied.
  return std::move(read.text);
}

bool Resources::HasPicture(const std::string& name) const {
  // Same refusals as LoadText, but silent.
  if (name.empty() || name.find('/') != std::string::npos || HasForbiddenPart(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(root_ / "images" / (name + ".png"), ec);
}

std::vector<std::string> Resources::List(const std::string& subfolder) {
  const fs::path folder = fs::path(subfolder).lexically_normal();
  // The raw text is tested for "..", since normalising has already folded "a/../b" into "b".
  if (HasForbiddenPart(subfolder) || folder.is_absolute()) {
    Warn("[Resources] Cartella di risorse non valida: \"" + subfolder + "\".");
    return {};
  }
  // Index paths have no "." and no trailing slash; compare in that form.
  fs::path wanted = folder.has_filename() ? folder : folder.parent_path();
  // Files at the root have an empty parent path, so "." must become empty to match them.
  if (wanted == ".") wanted.clear();
  std::vector<std::string> names;
  for (const auto& file : CurrentIndex().files)
    if (file.parent_path() == wanted) names.push_back(file.stem().string());
  // Path order is not name order: "a-b.json" sorts before "a.json", yet "a" before "a-b". Sorting
  // also brings x.json and x.txt together for unique to merge.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace eng
