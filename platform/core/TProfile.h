#pragma once
// A settings file of sections with one key=value per line, read and written with the rules
// the program has always had:
//   write int     decimal digits (itoa, base 10)
//   write double  general notation with 9 significant digits (gcvt)
//   read double   the text read with "@" as default into a 19-character buffer (at most 18
//                 characters kept); text beginning with '@' gives the default, anything else
//                 strtod (so "abc" reads 0)
//   read int      leading blanks, an optional sign and decimal digits; no digits reads 0; a
//                 missing or empty value gives the default
// Section and key names compare without regard to case. A missing file, section or key gives
// the default; nothing is ever reported. Every write replaces the whole file atomically
// (TAtomicFile): a failed write leaves the old file as it was and answers false, which callers
// are free to ignore.
//
// The file lives in the user's configuration folder, $XDG_CONFIG_HOME/orvex (by default
// ~/.config/orvex). File names compare without regard to case as they always did, so
// "ORVEX.INI" and "orvex.ini" both name ORVEX.INI there.

#include <filesystem>
#include <string>

class TProfile {
public:
  // The file of that name in ConfigFolder().
  explicit TProfile(const std::string& fileName);
  // The file of that name in another folder (tests, portable set-ups).
  TProfile(const std::string& fileName, const std::filesystem::path& folder);

  // $XDG_CONFIG_HOME/orvex when XDG_CONFIG_HOME is an absolute path, else ~/.config/orvex.
  static std::filesystem::path ConfigFolder();

  const std::filesystem::path& Path() const { return FilePath; }

  // The value text, trimmed of blanks and of one pair of enclosing quotes, cut to
  // bufferSize - 1 characters as a fixed buffer would; the default (cut alike) when missing.
  std::string GetString(const std::string& section, const std::string& key, const std::string& defaultText,
                        size_t bufferSize = 4096) const;
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
  double GetDouble(const std::string& section, const std::string& key, double defaultValue) const;

  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInt(const std::string& section, const std::string& key, int value);
  bool WriteDouble(const std::string& section, const std::string& key, double value);
  bool DeleteKey(const std::string& section, const std::string& key);

private:
  bool Find(const std::string& section, const std::string& key, std::string& value) const;
  bool Store(const std::string& section, const std::string& key, const std::string* value);

  std::filesystem::path FilePath;
};
