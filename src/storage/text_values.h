// Text forms of tag values: decimal integers, "1"/"0" Booleans, floats with a comma as the decimal
// separator whatever the locale, and colours as "$" + upper-case hex. Reading malformed text throws.
#pragma once

#include <QString>
#include <stdexcept>

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

QString intToText(qint64 v);
// Decimal with an optional sign, or "$" + hex; surrounding spaces are ignored.
qint64 textToInt(const QString& s);

// An enumeration stored as its number, Name being its tag in the file: one of 0 to Last, else
// EConvertError naming the tag, so that no file puts a value into an enumeration that it lacks.
qint64 textToEnumValue(const QString& Name, const QString& s, qint64 Last);
template <class E>
E textToEnum(const QString& Name, const QString& s, E Last) {
  return E(textToEnumValue(Name, s, qint64(Last)));
}

QString boolToText(bool v);
// "1"/"0"; also any other integer (non-zero is true) and "true"/"false" in any case.
bool textToBool(const QString& s);

// General format with up to 15 significant digits and a comma; "NAN", "INF", "-INF" for the rest.
QString floatToText(double v);
// Accepts ',' or '.' as the decimal separator.
double textToFloat(const QString& s);

// "$" + upper-case hex with at least 4 digits.
QString colorToText(quint32 v);
// "$" + hex (read as 64 bits, the low 32 kept) or a plain decimal number.
quint32 textToColor(const QString& s);
