/*
 * Checks the text form used for stored integers, enumerations, booleans, floats and colours. Each
 * table of cases is converted both ways, so writing and reading must agree exactly. The extra
 * spellings that reading tolerates are then tried, along with junk that must be rejected with
 * EConvertError. Float cases run while the C and Qt locales are German, so the decimal comma and
 * the lack of grouping cannot come from the locale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "storage/text_values.h"

namespace {

// Switches the C and Qt default locales to German (decimal comma, dot grouping) for one test.
class GermanLocale {
 public:
  // setlocale with a null name returns the current name without changing it. The name is copied
  // into a string because a later setlocale call may overwrite the buffer it points to. previous_
  // is default-constructed before this body runs, so it captures the Qt default locale from before
  // the switch.
  GermanLocale() : previousC_(std::setlocale(LC_ALL, nullptr)) {
    // Locale names differ between systems, so the first one the C library accepts wins. If none is
    // installed, the C locale stays as it was and only Qt's default changes.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name)) break;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  // Restores both locales so that later tests in the same process see the original ones.
  ~GermanLocale() {
    std::setlocale(LC_ALL, previousC_.c_str());
    QLocale::setDefault(previous_);
  }

 private:
  std::string previousC_;
  QLocale previous_;
};

}  // namespace

TEST(TextValues, Integers) {
  const struct {
    qint64 value;
    const char* text;
  } cases[] = {{0, "0"}, {-42, "-42"}, {800, "800"}, {std::numeric_limits<qint64>::max(), "9223372036854775807"},
               {std::numeric_limits<qint64>::min(), "-9223372036854775808"}};
  for (const auto& c : cases) {
    EXPECT_EQ(intToText(c.value), c.text);
    EXPECT_EQ(textToInt(c.text), c.value);
  }
  // Surrounding spaces are trimmed, and a leading $ reads hexadecimal: $1F is 16 + 15 = 31.
  EXPECT_EQ(textToInt(" 17 "), 17);
  EXPECT_EQ(textToInt("$1F"), 31);
  // "$-1" rejects a sign after the hex prefix. The last value is above the qint64 maximum of about
  // 9.22e18, so overflow throws rather than wraps.
  for (const char* junk : {"", "abc", "1.5", "12x", "$", "$-1", "99999999999999999999"}) {
    EXPECT_THROW(textToInt(junk), EConvertError) << junk;
  }
}

// Accepted values run from 0 to the enumerator passed last (Picture, 3). Anything outside that
// range throws, even a valid 64-bit number.
TEST(TextValues, EnumerationsTakeOnlyTheirOwnValues) {
  enum Fill { Solid, Gradient, Texture, Picture };
  EXPECT_EQ(textToEnum(QStringLiteral("FillType"), QStringLiteral("0"), Picture), Solid);
  EXPECT_EQ(textToEnum(QStringLiteral("FillType"), QStringLiteral(" 3 "), Picture), Picture);
  for (const char* outside : {"4", "-1", "$FFFFFFFF", "9223372036854775807", "", "two"}) {
    EXPECT_THROW(textToEnum(QStringLiteral("FillType"), QString::fromLatin1(outside), Picture), EConvertError) << outside;
  }
  try {
    textToEnum(QStringLiteral("FillType"), QStringLiteral("6"), Picture);
    ADD_FAILURE() << "6 was taken";
  } catch (const EConvertError& Error) {
    // The message names the enumeration, quotes the text and gives the allowed range.
    EXPECT_STREQ(Error.what(), "FillType '6' is not one of 0 to 3");
  }
}

TEST(TextValues, Booleans) {
  EXPECT_EQ(boolToText(true), "1");
  EXPECT_EQ(boolToText(false), "0");
  EXPECT_TRUE(textToBool("1"));
  EXPECT_FALSE(textToBool("0"));
  // A nonzero integer such as -1 reads as true, and the words true and false match in any case.
  EXPECT_TRUE(textToBool("-1"));
  EXPECT_TRUE(textToBool("True"));
  EXPECT_FALSE(textToBool("FALSE"));
  for (const char* junk : {"", "yes", "1,0", "t"}) EXPECT_THROW(textToBool(junk), EConvertError) << junk;
}

TEST(TextValues, FloatsUseCommaWhateverTheLocale) {
  GermanLocale german;
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {210.5, "210,5"},
      {800, "800"},
      {0, "0"},
      {-0.25, "-0,25"},
      {0.1, "0,1"},
      {1.0 / 3.0, "0,333333333333333"},
      {123456789.123456789, "123456789,123457"},
      {1e20, "1E20"},
      {1.5e-7, "1,5E-7"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  // No case has more than 15 significant digits: 1/3 gives fifteen threes and 123456789.123456789
  // rounds to 123456789,123457. The second check shows that text read back writes the same text.
  for (const auto& c : cases) {
    EXPECT_EQ(floatToText(c.value), c.text);
    EXPECT_EQ(floatToText(textToFloat(c.text)), c.text);
  }
  EXPECT_EQ(textToFloat("210,5"), 210.5);
  EXPECT_EQ(textToFloat("-INF"), -std::numeric_limits<double>::infinity());
  // NaN never equals itself, so its round trip is checked with isnan instead of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(textToFloat(floatToText(std::nan("")))));
  // Reading also takes a dot, a lowercase e and surrounding spaces, so 1,5e3 is 1500.
  EXPECT_EQ(textToFloat("210.5"), 210.5);
  EXPECT_EQ(textToFloat(" 1,5e3 "), 1500.0);
  // Grouping separators, mixed comma and dot, inner spaces and trailing units all throw.
  for (const char* junk : {"", "abc", "1,2,3", "1.234,5", "1 000", "12px", "1,5.0"}) {
    EXPECT_THROW(textToFloat(junk), EConvertError) << junk;
  }
}

TEST(TextValues, FifteenSignificantDigitsRoundTripWithinThatPrecision) {
  for (double v : {3.141592653589793, 2.718281828459045e-10, 6.02214076e23, 1234.5678901234567}) {
    const QString text = floatToText(v);
    int digits = 0;
    // section keeps the text before the first E, or all of it when there is none, so only mantissa
    // digits are counted and the sign and comma are skipped.
    for (QChar c : text.section(u'E', 0, 0)) digits += c.isDigit();
    EXPECT_LE(digits, 15) << text.toStdString();
    // The tolerance is relative: 1e-14 times the value's magnitude.
    EXPECT_NEAR(textToFloat(text), v, std::abs(v) * 1e-14) << text.toStdString();
  }
}

TEST(TextValues, Colours) {
  const struct {
    quint32 value;
    const char* text;
  } cases[] = {{0xFF000000u, "$FF000000"}, {0xFFu, "$00FF"}, {0u, "$0000"}, {0x12345u, "$12345"},
               {0xFFFFFFFFu, "$FFFFFFFF"}};
  // Output is $ followed by uppercase hex padded to at least four digits: 0xFF gives $00FF, while
  // 0x12345 keeps its five digits.
  for (const auto& c : cases) {
    EXPECT_EQ(colorToText(c.value), c.text);
    EXPECT_EQ(textToColor(c.text), c.value);
  }
  EXPECT_EQ(textToColor("$ff00ff"), 0xFF00FFu);
  EXPECT_EQ(textToColor("$1FF000000"), 0xFF000000u);  // read as 64 bits, low 32 kept
  // Plain decimal is read too; -16777216 is 2^32 - 16777216 = 0xFF000000 as 32 bits.
  EXPECT_EQ(textToColor("16777215"), 0xFFFFFFu);
  EXPECT_EQ(textToColor("-16777216"), 0xFF000000u);
  // A # prefix and colour names throw.
  for (const char* junk : {"", "$", "$GG", "red", "#FF0000"}) EXPECT_THROW(textToColor(junk), EConvertError) << junk;
}
