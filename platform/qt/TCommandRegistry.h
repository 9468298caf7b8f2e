#pragma once
// The commands of the program by their old ids: menu text, tool bar icon and accelerator keys.
// The status bar hint is not stored: it is the string table's text of the same number.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <map>

class TCommandRegistry {
public:
  struct Command {
    QString Text;                  // menu text with '&' and an optional "\t<keys>" part
    QList<QKeySequence> Shortcuts; // accelerators; the first is shown in menus without "\t"
    QIcon Icon;
  };

  // Defines or redefines a command.
  void Define(int id, const QString& text, const QList<QKeySequence>& shortcuts = {}, const QIcon& icon = {});
  // Adds an accelerator to a command (defining it without text when unknown).
  void AddShortcut(int id, const QKeySequence& key);
  void SetIcon(int id, const QIcon& icon);

  const Command* Find(int id) const;
  QString Text(int id) const;
  QList<QKeySequence> Shortcuts(int id) const;
  QList<int> Ids() const;

  // The status bar hint: the string table's text with the command's number.
  static QString Hint(int id);
  // The text without '&' and without the "\t<keys>" part, for tool tips.
  static QString PlainText(const QString& menuText);

private:
  std::map<int, Command> Commands;
};
