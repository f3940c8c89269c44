/*
 * Converts tag values to and from text. Every reader trims its input and throws EConvertError
 * quoting the offending text. parseInteger is shared by the integer, Boolean and colour readers,
 * so all three accept both decimal and "$"-prefixed hex. Floats always use a comma, and numbers
 * never depend on the locale.
 */
#include "storage/text_values.h"

#include <QLocale>
#include <cmath>

namespace {

[[noreturn]] void throwNotA(const char* kind, const QString& s) {
  throw EConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(s, QLatin1String(kind)).toStdString());
}

// Parses trimmed text as a signed decimal or, with a leading "$", as 64-bit hex; false on junk.
bool parseInteger(const QString& s, qint64& v) {
  const QString text = s.trimmed();
  bool ok = false;
  if (text.startsWith(u'$')) {
    const QStringView digits = QStringView(text).mid(1);
    // A sign after "$" is refused, so hex is always written unsigned.
    if (digits.isEmpty() || digits.startsWith(u'+') || digits.startsWith(u'-')) return false;
    // The 64-bit value is reinterpreted as signed, so "$FFFFFFFFFFFFFFFF" reads as -1. More than
    // 64 bits of hex fails.
    v = qint64(digits.toULongLong(&ok, 16));
  } else {
    v = text.toLongLong(&ok, 10);
  }
  return ok;
}

}  // namespace

QString intToText(qint64 v) { return QString::number(v); }

// For example, with Last = 3, "$2" gives 2, while "4" and "-1" throw. Only 40 characters of the
// text go into the message.
qint64 textToEnumValue(const QString& Name, const QString& s, qint64 Last) {
  const qint64 v = textToInt(s);
  if (v < 0 || v > Last) {
    throw EConvertError(QStringLiteral("%1 '%2' is not one of 0 to %3").arg(Name, s.left(40)).arg(Last).toStdString());
  }
  return v;
}

qint64 textToInt(const QString& s) {
  qint64 v = 0;
  if (!parseInteger(s, v)) throwNotA("integer", s);
  return v;
}

QString boolToText(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

bool textToBool(const QString& s) {
  qint64 v = 0;
  // The integer form is tried first, so "2" is true and " 0 " is false; "yes" ends in the throw
  // below.
  if (parseInteger(s, v)) return v != 0;
  const QString text = s.trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  throwNotA("Boolean", s);
}

QString floatToText(double v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // QString::number ignores the locale; only the separator and the exponent form are ours.
  QString text = QString::number(v, 'g', 15);
  text.replace(u'.', u',');
  const qsizetype e = text.indexOf(u'e');
  if (e < 0) return text;
  // toInt drops the exponent's sign '+' and leading zeros, so e-05 is written as E-5.
  int exponent = QStringView(text).mid(e + 1).toInt();
  return text.left(e) + u'E' + QString::number(exponent);
}

double textToFloat(const QString& s) {
  QString text = s.trimmed();
  // Text with both a comma and a point, such as "1.234,5", is refused rather than read with one of
  // them taken as a group separator.
  if (text.contains(u',') && text.contains(u'.')) throwNotA("floating point", s);
  text.replace(u',', u'.');
  QLocale c = QLocale::c();
  // The C locale is used, so the result does not depend on the user's locale, and group separators
  // are rejected.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double v = c.toDouble(text, &ok);
  if (!ok) throwNotA("floating point", s);
  return v;
}

QString colorToText(quint32 v) {
  // Padded to at least four digits: 0xFF gives "$00FF" and 0xFF00FF gives "$FF00FF".
  return u'$' + QString::number(v, 16).toUpper().rightJustified(4, u'0');
}

quint32 textToColor(const QString& s) {
  qint64 v = 0;
  if (!parseInteger(s, v)) throwNotA("colour", s);
  // Only the low 32 bits are kept: "$1FFFFFFFF" and "-1" both give 0xFFFFFFFF.
  return quint32(quint64(v));
}
