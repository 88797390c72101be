#include "qt/FileFilter.h"

namespace orovorirur::gui {

namespace {

// Qt reads the patterns from the last parenthesis of a name filter; a description that already
// ends in one ("intel16(*.hex)") would otherwise show its patterns twice.
QString DescriptionWithoutPatterns(QString description) {
  description = description.trimmed();
  if (description.endsWith(u')')) {
    const qsizetype open = description.lastIndexOf(u'(');
    if (open > 0) description.truncate(open);
  }
  return description.trimmed();
}

}  // namespace

QtFileFilters ToQtFileFilters(const std::string& filter, int filterIndex) {
  const QStringList parts = QString::fromStdString(filter).split(u'|');
  QtFileFilters result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    QString description = DescriptionWithoutPatterns(parts[i]);
    if (description.isEmpty()) description = patterns.join(u' ');
    result.filters.append(description + QStringLiteral(" (") + patterns.join(u' ') + u')');
  }
  if (!result.filters.isEmpty()) {
    const bool in_range = filterIndex >= 1 && filterIndex <= result.filters.size();
    result.selected = result.filters[in_range ? filterIndex - 1 : 0];
  }
  return result;
}

}  // namespace orovorirur::gui
