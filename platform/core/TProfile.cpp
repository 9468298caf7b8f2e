/*
 * Reads and writes settings as text lines grouped under section headers. The typed getters all go
 * through Find, which reads the file afresh on each call, so nothing is cached and a change made
 * by another process is seen. The typed writers and DeleteKey all end in Store, which edits the
 * list of lines in memory and then writes the complete file. Lines that Store does not recognise,
 * such as remarks, are carried over in their places.
 */
#include "TProfile.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "TAtomicFile.h"
#include "TCNumber.h"

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Both sides are trimmed first, so the key in "Width = 5" is found as "width".
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary mode, so a line ending of CR LF leaves the CR behind. Dropping it
    // here means Store writes such a file back with LF alone.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[')
    return std::nullopt;
  const auto close = line.find(']');
  // The length is close - 1 because the name starts after the bracket: in "[ab]" the closing
  // bracket is at 3 and the name has 2 characters. A header without a closing bracket takes the
  // rest of the line as its name.
  return line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
}

// The key of a "key=value" line.
std::optional<std::string_view> KeyName(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  return line.substr(0, equals);
}

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TProfile::TProfile(const std::string& fileName) : TProfile(fileName, ConfigFolder()) {}

TProfile::TProfile(const std::string& fileName, const std::filesystem::path& folder)
    : FilePath(folder / Upper(fileName)) {}

std::filesystem::path TProfile::ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative path is passed over, as it would make the folder depend on the current directory.
  if (config && config[0] == '/')
    return std::filesystem::path(config) / "orvex";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    // With HOME unset or empty, the home folder comes from the user's account entry; if that gives
    // nothing either, the current directory is used.
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return std::filesystem::path(home && home[0] ? home : ".") / ".config" / "orvex";
}

bool TProfile::Find(const std::string& section, const std::string& key, std::string& value) const {
  bool inSection = false;
  for (const std::string& line : ReadLines(FilePath)) {
    if (const auto name = SectionName(line)) {
      // Each header switches the search on or off, so a section that appears twice is searched in
      // both places and the first matching key wins.
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection)
      continue;
    const auto lineKey = KeyName(line);
    if (!lineKey || !SameName(*lineKey, key))
      continue;
    // Only the first equals sign separates: "a=b=c" gives the value "b=c".
    std::string_view text = Trim(std::string_view(line).substr(lineKey->size() + 1));
    // At least two characters are required, so that a lone quote is not taken as both the opening
    // and the closing one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
      text = text.substr(1, text.size() - 2);
    value.assign(text);
    return true;
  }
  return false;
}

std::string TProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultText, size_t bufferSize) const {
  std::string value;
  if (!Find(section, key, value))
    value = defaultText;
  // This test must precede the subtraction below, where a size of 0 would wrap round to a huge
  // number.
  if (bufferSize == 0)
    return {};
  if (value.size() > bufferSize - 1)
    value.resize(bufferSize - 1);
  return value;
}

int TProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
  std::string value;
  if (!Find(section, key, value) || value.empty())
    return defaultValue;
  size_t i = 0;
  while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
    ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-'))
    negative = value[i++] == '-';
  // 32-bit wrap-around, as the profile functions of old did on overflow.
  std::uint32_t number = 0;
  // Reading stops at the first character that is not a digit, so "12ab" gives 12. Overflow keeps
  // the low 32 bits: 4294967297 gives 1.
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
    number = number * 10u + static_cast<std::uint32_t>(value[i] - '0');
  if (negative)
    number = 0u - number;
  return static_cast<int>(number);
}

double TProfile::GetDouble(const std::string& section, const std::string& key, double defaultValue) const {
  // The "@" stands for a missing entry. An entry that is present but empty is not missing, and
  // goes on to StrToD.
  const std::string text = GetString(section, key, "@", 19);
  if (!text.empty() && text.front() == '@')
    return defaultValue;
  return TCNumber::StrToD(text.c_str());
}

bool TProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  return Store(section, key, &value);
}

bool TProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool TProfile::WriteDouble(const std::string& section, const std::string& key, double value) {
  return WriteString(section, key, TCNumber::General(value, 9));
}

bool TProfile::DeleteKey(const std::string& section, const std::string& key) {
  return Store(section, key, nullptr);
}

// A null value means delete. The first section of the given name is searched for the key, whose
// line is replaced or removed; a new key goes in at sectionEnd, and a new section at the end of
// the file.
bool TProfile::Store(const std::string& section, const std::string& key, const std::string* value) {
  // A line break inside a name or value would make a second, different entry.
  for (const std::string* text : {&section, &key, value})
    if (text && text->find_first_of("\r\n") != std::string::npos)
      return false;

  std::vector<std::string> lines = ReadLines(FilePath);
  const std::string entry = value ? key + "=" + *value : std::string();
  size_t sectionEnd = lines.size();  // one past the last non-blank line of the section
  bool sectionFound = false, inSection = false, done = false;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    if (const auto name = SectionName(lines[i])) {
      if (inSection)
        break;
      // Only the first section of this name is edited; later ones of the same name are left alone.
      inSection = !sectionFound && SameName(*name, section);
      if (inSection) {
        sectionFound = true;
        sectionEnd = i + 1;
      }
      continue;
    }
    if (!inSection)
      continue;
    if (const auto lineKey = KeyName(lines[i]); lineKey && SameName(*lineKey, key)) {
      if (value)
        lines[i] = entry;
      else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      done = true;
    } else if (!Trim(lines[i]).empty()) {
      // Blank lines do not move the insertion point, so a new key joins the others and the gap
      // before the next header stays below it. With the header at index 0, a key at 1 and a blank
      // at 2, the entry goes in at 2.
      sectionEnd = i + 1;
    }
  }
  if (!done) {
    // Deleting a key that is not there counts as success and leaves the file unwritten.
    if (!value)
      return true;
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
      // Sets the new section apart with one blank line, unless the file is empty or already ends
      // in one.
      if (!lines.empty() && !Trim(lines.back()).empty())
        lines.emplace_back();
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    }
  }

  // An error in creating the folder is not looked at; the answer comes from Commit alone.
  std::error_code ignored;
  std::filesystem::create_directories(FilePath.parent_path(), ignored);
  TAtomicFile file(FilePath, true);
  for (const std::string& line : lines)
    file.Stream() << line << '\n';
  return file.Commit();
}
