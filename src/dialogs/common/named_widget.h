// A child widget with the object name tests and style sheets find it by.
#pragma once

#include <QString>
#include <QWidget>

namespace velmino {

template <class W>
W* namedWidget(const QString& Name, QWidget* Parent) {
  auto* Widget = new W(Parent);
  Widget->setObjectName(Name);
  return Widget;
}

}  // namespace velmino
