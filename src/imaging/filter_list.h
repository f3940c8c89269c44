// The process-wide filter class list: every filter class by name, in the order the filter dialog
// offers them, with a factory that creates a filter of that class in a collection.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class TGR32_CoreFilter;
class TGR32_FilterCollection;

struct FilterClass {
  QString Name;
  std::function<TGR32_CoreFilter*(TGR32_FilterCollection* Owner)> Create;
};

const std::vector<FilterClass>& filterClassList();
// The class of that name, nullptr when the list has none.
const FilterClass* findFilterClass(const QString& Name);
