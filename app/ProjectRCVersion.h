#pragma once
// The program's version values by name, as the about box asks for them: "ProductName",
// "ProductVersion", "LegalCopyright" and "SpecialBuild". They come from the version constants of
// the build; a value that the build leaves empty does not exist.

#include <QString>

class ProjectRCVersion {
public:
  ProjectRCVersion();

  // True and the text when the value exists.
  bool GetProductName(QString& text) const { return Query(Name, text); }
  bool GetProductVersion(QString& text) const { return Query(Version, text); }
  bool GetCopyright(QString& text) const { return Query(Copyright, text); }
  bool GetSpecialBuild(QString& text) const { return Query(SpecialBuild, text); }

  // Any of the four values by its name; false for other names.
  bool GetValue(const QString& name, QString& text) const;

private:
  static bool Query(const QString& value, QString& text);

  QString Name;
  QString Version;
  QString Copyright;
  QString SpecialBuild;
};
