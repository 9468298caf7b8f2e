/*
 * Keeps a bounded list of paths in numbered profile keys. Both changes follow the same course:
 * read the entries, alter the vector, and let Store write the slots back. Nothing is held in
 * memory between calls.
 */
#include "TRecentFiles.h"

#include <algorithm>
#include <filesystem>

namespace {

// Indexes count from 0 and keys from 1, so index 0 is "File1".
std::string Key(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

TRecentFiles::TRecentFiles(TProfile profile, int maxEntries) : Profile(std::move(profile)), Max(maxEntries) {}

std::vector<std::string> TRecentFiles::GetEntries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < Max; ++i) {
    std::string path = Profile.GetString(Section, Key(i), {});
    // Empty slots are skipped, so a gap in the numbering closes up at the next Store.
    if (!path.empty())
      entries.push_back(std::move(path));
  }
  return entries;
}

void TRecentFiles::SaveMenuChoice(const std::string& path) {
  if (path.empty())
    return;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Normalizing makes "/a/./b" and "/a/b" the same text, so the erase below finds the older entry.
  const std::string entry = error ? path : absolute.lexically_normal().string();
  std::vector<std::string> entries = GetEntries();
  std::erase(entries, entry);
  entries.insert(entries.begin(), entry);
  Store(entries);
}

void TRecentFiles::RemoveMenuChoice(const std::string& path) {
  std::vector<std::string> entries = GetEntries();
  const auto before = entries.size();
  std::erase(entries, path);
  if (entries.size() != before)
    Store(entries);
}

void TRecentFiles::Store(const std::vector<std::string>& entries) {
  for (int i = 0; i < Max; ++i) {
    // Entries past Max are dropped, and slots without an entry are deleted so that no old path
    // lingers.
    if (i < static_cast<int>(entries.size()))
      Profile.WriteString(Section, Key(i), entries[static_cast<size_t>(i)]);
    else
      Profile.DeleteKey(Section, Key(i));
  }
}
