#pragma once
// A menu given as popups in six groups, in the old way of merging menus: the frame has a
// descriptor, each view may bring one, and while a view is active the menu bar shows, group by
// group in the order File, Edit, Container, Object, Window, Help, the view's popups of every
// group where it has any and the frame's popups elsewhere.
//
// For the program: frame File 1, Container 1 ("&View"), Window 2 ("&Options", "&Window"),
// Help 1; views Edit 1 and Object 1, which gives File, Edit, View, <view>, Options, Window, Help.

#include <QString>
#include <array>
#include <vector>

class TMenuDescr {
public:
  enum Group { FileGroup, EditGroup, ContainerGroup, ObjectGroup, WindowGroup, HelpGroup, GroupCount };

  struct Item {
    int Id = 0;       // 0: a separator
    QString Text{};   // empty: the command registry's text for the id
  };
  struct Popup {
    QString Title{};
    std::vector<Item> Items{};
  };

  TMenuDescr& Add(Group group, Popup popup);
  const std::vector<Popup>& Popups(Group group) const { return Groups[group]; }
  bool IsEmpty() const;

  // The popups of the merged menu bar, in order; child may be nullptr.
  static std::vector<const Popup*> Merge(const TMenuDescr& frame, const TMenuDescr* child);

private:
  std::array<std::vector<Popup>, GroupCount> Groups;
};
