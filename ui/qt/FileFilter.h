#pragma once
// File dialog filters: the core speaks the Windows form, "Description|*.ext;*.ext2|...", with the
// preselected entry counted from 1; Qt wants "Description (*.ext *.ext2)" name filters.

#include <QString>
#include <QStringList>
#include <string>

namespace orovorirur::gui {

struct QtFileFilters {
  QStringList filters;
  QString selected;  // one of `filters`, or empty when there are none
};

QtFileFilters ToQtFileFilters(const std::string& filter, int filterIndex);

}  // namespace orovorirur::gui
