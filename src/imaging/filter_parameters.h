// The parameters of each filter class, declared once: stored name (the tag and history key), caption,
// kind of control, range of positions, step and default. The filter settings window builds its
// controls from this table, and the tag and undo tests check every filter against it, so a parameter
// added here reaches the window without another list to keep in step.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class TGR32_CoreFilter;

enum class FilterControl {
  Slider,    // an integer position; the parameter is the position divided by Divisor
  CheckBox,  // a Boolean parameter
  Colour     // a TColor32 parameter chosen with the colour dialog
};

struct FilterParameter {
  const char* Name;  // the stored tag and the history key
  QString Caption;
  FilterControl Control = FilterControl::Slider;
  int Minimum = 0;  // slider positions
  int Maximum = 0;
  int Step = 1;
  int Divisor = 1;    // parameter = position / Divisor
  QVariant Default;   // the parameter of a new filter (int, double, bool or uint colour)
  const char* EnabledBy = nullptr;  // a check-box parameter that enables this control
  std::function<QVariant(const TGR32_CoreFilter&)> Get;
  std::function<void(TGR32_CoreFilter&, const QVariant&)> Set;

  // The slider position that shows Value: the parameter times Divisor, rounded.
  int position(const QVariant& Value) const;
  // The parameter a slider position stands for.
  QVariant fromPosition(int Position) const;
};

// The parameters the settings window offers for that filter class, in the window's order; empty for a
// class without settings (automatic contrast, negative, grey scale, sharpen, fish-eye) or an unknown one.
const std::vector<FilterParameter>& filterParameters(const QString& ClassName);
// Whether the class has a settings tab.
bool filterHasSettings(const QString& ClassName);
