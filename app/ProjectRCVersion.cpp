/*
 * Looks up the program's version values by name; the constructor copies them from build macros,
 * and every getter goes through Query, which treats an empty value as absent.
 */
#include "ProjectRCVersion.h"

#include "orvexVersion.h"

ProjectRCVersion::ProjectRCVersion()
    : Name(QStringLiteral(ORVEX_PRODUCT_NAME)), Version(QStringLiteral(ORVEX_PRODUCT_VERSION)),
      Copyright(QString::fromUtf8(ORVEX_LEGAL_COPYRIGHT)), SpecialBuild(QStringLiteral(ORVEX_SPECIAL_BUILD)) {}

bool ProjectRCVersion::GetValue(const QString& name, QString& text) const {
  if (name == QLatin1String("ProductName"))
    return GetProductName(text);
  if (name == QLatin1String("ProductVersion"))
    return GetProductVersion(text);
  if (name == QLatin1String("LegalCopyright"))
    return GetCopyright(text);
  if (name == QLatin1String("SpecialBuild"))
    return GetSpecialBuild(text);
  return false;
}

// Leaves `text` untouched on false, so callers may rely on it only after true.
bool ProjectRCVersion::Query(const QString& value, QString& text) {
  if (value.isEmpty())
    return false;
  text = value;
  return true;
}
