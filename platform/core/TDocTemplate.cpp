/*
 * Decides by name whether a file belongs to a document kind, and makes that kind's documents and
 * views through the two factories handed in at construction. Matches cuts the path down to its
 * last component, splits the filter at semicolons and tries the patterns in turn with GlobMatch
 * until one fits. No file is touched, so a path that does not exist yet can match too.
 */
#include "TDocTemplate.h"

#include <cctype>
#include <string_view>

#include "TFileDocument.h"
#include "TView.h"

namespace {

// The cast to unsigned char comes first because tolower is undefined for the negative values a
// plain char can hold.
char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Glob match of '*' (any run) and '?' (one character), ignoring case, with backtracking on
// the last star only: enough for file patterns and linear in practice.
bool GlobMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // The last star swallows one more character and the rest of the pattern starts over. With
      // "*.txt" and "a.t.txt" the try at the first dot fails at the second one, and the try from
      // there succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  // Stars left over match an empty run, so "a*" accepts "a".
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

}  // namespace

TDocTemplate::TDocTemplate(std::string description, std::string filter, std::string defaultExt,
                           unsigned flags, DocumentFactory makeDocument, ViewFactory makeView)
    : Description(std::move(description)), Filter(std::move(filter)), DefaultExt(std::move(defaultExt)),
      Flags(flags), MakeDocument(std::move(makeDocument)), MakeView(std::move(makeView)) {}

bool TDocTemplate::Matches(const std::string& path) const {
  if (!IsVisible() || Filter.empty())
    return false;
  const auto slash = path.find_last_of('/');
  const std::string_view name = slash == std::string::npos ? std::string_view(path)
                                                           : std::string_view(path).substr(slash + 1);
  if (name.empty())
    return false;
  std::string_view patterns = Filter;
  while (!patterns.empty()) {
    const auto semicolon = patterns.find(';');
    // Without a further semicolon the position is npos, and substr then takes the whole rest as
    // the last pattern.
    std::string_view pattern = patterns.substr(0, semicolon);
    while (!pattern.empty() && pattern.front() == ' ')
      pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ')
      pattern.remove_suffix(1);
    if (!pattern.empty() && GlobMatch(pattern, name))
      return true;
    if (semicolon == std::string_view::npos)
      break;
    patterns.remove_prefix(semicolon + 1);
  }
  return false;
}

std::unique_ptr<TFileDocument> TDocTemplate::CreateDocument(TDocManager& manager) const {
  return MakeDocument ? MakeDocument(manager) : nullptr;
}

TView* TDocTemplate::CreateView(TFileDocument& document) const {
  return MakeView ? MakeView(document) : nullptr;
}
