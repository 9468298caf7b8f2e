#pragma once
// The list of the files opened last, most recent first, kept in the settings file in a
// section of its own ("Recent Files", keys "File1" to "File<n>"). The list is read from the
// file each time, so every window and every run sees the same entries.

#include <string>
#include <vector>

#include "TProfile.h"

class TRecentFiles {
public:
  static constexpr const char* Section = "Recent Files";

  explicit TRecentFiles(TProfile profile, int maxEntries = 5);

  int MaxEntries() const { return Max; }
  std::vector<std::string> GetEntries() const;

  // Puts the path first (as an absolute path), removing an older entry of the same file and
  // the entries beyond the limit.
  void SaveMenuChoice(const std::string& path);
  // Removes the path, e.g. when the file has gone.
  void RemoveMenuChoice(const std::string& path);

private:
  void Store(const std::vector<std::string>& entries);

  TProfile Profile;
  int Max;
};
