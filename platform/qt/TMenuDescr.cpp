/*
 * Collects popups by group and lays a view's collection over the frame's to form one menu bar.
 */
#include "TMenuDescr.h"

TMenuDescr& TMenuDescr::Add(Group group, Popup popup) {
  Groups[group].push_back(std::move(popup));
  return *this;
}

bool TMenuDescr::IsEmpty() const {
  for (const auto& group : Groups)
    if (!group.empty())
      return false;
  return true;
}

// The pointers lead into frame and child, so both must outlive the list and take no Add meanwhile.
std::vector<const TMenuDescr::Popup*> TMenuDescr::Merge(const TMenuDescr& frame, const TMenuDescr* child) {
  std::vector<const Popup*> merged;
  for (int group = 0; group < GroupCount; ++group) {
    const auto& chosen = child && !child->Groups[group].empty() ? child->Groups[group] : frame.Groups[group];
    for (const Popup& popup : chosen)
      merged.push_back(&popup);
  }
  return merged;
}
