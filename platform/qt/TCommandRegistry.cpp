/*
 * Keeps the commands in a map from id to text, shortcuts and icon. Define replaces a whole entry,
 * while AddShortcut and SetIcon change one part and create the entry if needed. Text and Shortcuts
 * go through Find and answer empty values for an unknown id.
 */
#include "TCommandRegistry.h"

#include "TStringTable.h"

void TCommandRegistry::Define(int id, const QString& text, const QList<QKeySequence>& shortcuts, const QIcon& icon) {
  // Redefining also drops shortcuts and an icon set earlier, so AddShortcut and SetIcon belong
  // after Define.
  Commands[id] = Command{text, shortcuts, icon};
}

void TCommandRegistry::AddShortcut(int id, const QKeySequence& key) {
  QList<QKeySequence>& keys = Commands[id].Shortcuts;
  if (!keys.contains(key))
    keys.append(key);
}

void TCommandRegistry::SetIcon(int id, const QIcon& icon) { Commands[id].Icon = icon; }

const TCommandRegistry::Command* TCommandRegistry::Find(int id) const {
  const auto found = Commands.find(id);
  return found == Commands.end() ? nullptr : &found->second;
}

QString TCommandRegistry::Text(int id) const {
  const Command* command = Find(id);
  return command ? command->Text : QString();
}

QList<QKeySequence> TCommandRegistry::Shortcuts(int id) const {
  const Command* command = Find(id);
  return command ? command->Shortcuts : QList<QKeySequence>();
}

QList<int> TCommandRegistry::Ids() const {
  QList<int> ids;
  for (const auto& entry : Commands)
    ids.append(entry.first);
  return ids;
}

QString TCommandRegistry::Hint(int id) { return QString::fromStdString(TStringTable::Get(id)); }

QString TCommandRegistry::PlainText(const QString& menuText) {
  QString text = menuText.section(QLatin1Char('\t'), 0, 0);
  // Doubled ampersands are parked as \x01 while the single ones go: "&Cut && Paste" becomes "Cut &
  // Paste".
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}
