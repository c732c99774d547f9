// Variant conversions in the Brazilian settings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "host/Rtl.h"

namespace {

using namespace host::rtl;

const TDateTime kDay = EncodeDate(2024, 3, 5);  // 45356
const TDateTime kMoment = EncodeDateTime(2024, 3, 5, 9, 7, 3);
// A two-element array Variant, used below to show that every scalar conversion refuses arrays with
// EVariantError.
const VariantArray kArray{1, "a"};

TEST(RtlVariant, KindsFromConstructors) {
  EXPECT_EQ(Variant().kind(), Variant::Kind::Null);
  EXPECT_EQ(Variant(nullptr).kind(), Variant::Kind::Null);
  EXPECT_EQ(Variant(1).kind(), Variant::Kind::Integer);
  EXPECT_EQ(Variant(std::int64_t{1}).kind(), Variant::Kind::Integer);
  EXPECT_EQ(Variant(1.0).kind(), Variant::Kind::Float);
  EXPECT_EQ(Variant("x").kind(), Variant::Kind::Text);
  EXPECT_EQ(Variant(std::string_view("x")).kind(), Variant::Kind::Text);
  EXPECT_EQ(Variant(kDay).kind(), Variant::Kind::Date);
  EXPECT_EQ(Variant(true).kind(), Variant::Kind::Bool);
  EXPECT_EQ(Variant(kArray).kind(), Variant::Kind::Array);
  // int and int64 both give the Integer kind and compare equal. Equality also checks the kind, so
  // 1 differs from 1.0 and from the text "1".
  EXPECT_EQ(Variant(1), Variant(std::int64_t{1}));
  EXPECT_NE(Variant(1), Variant(1.0));
  EXPECT_NE(Variant(1), Variant("1"));
}

TEST(RtlVariant, AsString) {
  struct Case {
    Variant value;
    const char* text;
  };
  // Brazilian settings apply: decimal comma, day/month/year dates, and the time added only when
  // the value has one. 0.1 + 0.2 prints as "0,3", so floats are not written out to full binary
  // precision.
  const Case cases[] = {
      {Null, ""},         {12, "12"},       {-7, "-7"},           {1234.5, "1234,5"},
      {0.1 + 0.2, "0,3"}, {"abc", "abc"},   {kDay, "05/03/2024"}, {kMoment, "05/03/2024 09:07:03"},
      {true, "True"},     {false, "False"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.AsString(), c.text) << c.text;
  EXPECT_THROW(Variant(kArray).AsString(), EVariantError);
}

TEST(RtlVariant, AsIntegerAndAsInt64) {
  struct Case {
    Variant value;
    std::int64_t number;
  };
  // Floats round half to even: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. Text is trimmed
  // before it is parsed. A date gives its day serial, and true gives 1.
  const Case cases[] = {
      {Null, 0},  {12, 12},   {"12", 12},    {" -12 ", -12}, {12.4, 12}, {12.5, 12},  // halves to even
      {13.5, 14}, {-2.5, -2}, {kDay, 45356}, {true, 1},      {false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.AsInteger(), c.number) << c.value.AsString();
    EXPECT_EQ(c.value.AsInt64(), c.number) << c.value.AsString();
  }
  // Going past the int range raises a different error class depending on the source. Text that
  // only AsInt64 can hold makes AsInteger raise EConvertError, while an int64 value too large for
  // int raises EVariantError.
  EXPECT_EQ(Variant("99999999999").AsInt64(), 99999999999LL);
  EXPECT_THROW(Variant("99999999999").AsInteger(), EConvertError);
  EXPECT_THROW(Variant(std::int64_t{99999999999}).AsInteger(), EVariantError);

  struct Bad {
    Variant value;
    std::function<bool(const Exception&)> isExpected;
  };
  auto convert = [](const Exception& e) { return dynamic_cast<const EConvertError*>(&e) != nullptr; };
  auto variant = [](const Exception& e) { return dynamic_cast<const EVariantError*>(&e) != nullptr; };
  // Text that is not a plain integer (empty, with a decimal comma or an exponent) is a conversion
  // error. Floats out of range, NaN, infinity and arrays are variant errors. Each bad value goes
  // through both readers.
  const Bad bad[] = {
      {"abc", convert},
      {"", convert},
      {"12,5", convert},
      {"1e3", convert},
      {1e20, variant},
      {-1e20, variant},
      {std::numeric_limits<double>::quiet_NaN(), variant},
      {std::numeric_limits<double>::infinity(), variant},
      {kArray, variant},
  };
  for (const Bad& c : bad) {
    // The unary plus turns each captureless lambda into a plain function pointer, so the two share
    // one type and can sit in one initializer list.
    for (auto read : {+[](const Variant& v) { return std::int64_t{v.AsInteger()}; },
                      +[](const Variant& v) { return v.AsInt64(); }}) {
      try {
        read(c.value);
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        EXPECT_TRUE(c.isExpected(e)) << e.ClassName() << ": " << e.Message();
      }
    }
  }
}

TEST(RtlVariant, AsFloat) {
  struct Case {
    Variant value;
    double number;
  };
  const Case cases[] = {
      {Null, 0}, {7, 7}, {1.25, 1.25}, {"1234,56", 1234.56}, {" -1,5E2 ", -150}, {kDay, 45356}, {true, 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value.AsFloat(), c.number) << c.value.AsString();
  EXPECT_THROW(Variant("1.5").AsFloat(), EConvertError);
  EXPECT_THROW(Variant("").AsFloat(), EConvertError);
  EXPECT_THROW(Variant(kArray).AsFloat(), EVariantError);
}

TEST(RtlVariant, AsDateTime) {
  struct Case {
    Variant value;
    TDateTime date;
  };
  // Both day/month/year and ISO year-month-day are read, each with an optional time. A number is
  // taken as a day serial, and Null gives the zero TDateTime. Impossible days such as 30 February
  // raise EConvertError in either layout. A Bool is a variant error.
  const Case cases[] = {
      {Null, TDateTime{}},
      {"05/03/2024", kDay},
      {"05/03/2024 09:07:03", kMoment},
      {"2024-03-05", kDay},
      {"2024-03-05 09:07:03", kMoment},
      {45356, kDay},
      {45356.0, kDay},
      {kMoment, kMoment},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.AsDateTime(), c.date) << c.value.AsString();
  EXPECT_THROW(Variant("abc").AsDateTime(), EConvertError);
  EXPECT_THROW(Variant("30/02/2024").AsDateTime(), EConvertError);
  EXPECT_THROW(Variant("2024-02-30").AsDateTime(), EConvertError);
  EXPECT_THROW(Variant(true).AsDateTime(), EVariantError);
  EXPECT_THROW(Variant(kArray).AsDateTime(), EVariantError);
}

TEST(RtlVariant, AsBool) {
  struct Case {
    Variant value;
    bool flag;
  };
  // A number is true when non-zero, so 0.5 is true. Text matches True or False without regard to
  // case once trimmed; otherwise it is read as a number, so "0,0" is false and "abc" raises
  // EConvertError.
  const Case cases[] = {
      {Null, false},    {0, false},       {2, true},   {0.0, false}, {0.5, true},    {"True", true},
      {"false", false}, {" TRUE ", true}, {"1", true}, {"0", false}, {"0,0", false}, {true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.AsBool(), c.flag) << c.value.AsString();
  EXPECT_THROW(Variant("abc").AsBool(), EConvertError);
  EXPECT_THROW(Variant(kArray).AsBool(), EVariantError);
}

TEST(RtlVariant, Arrays) {
  // Indexing an array checks bounds and raises std::out_of_range. A scalar reports size 0, yet
  // AsArray and indexing on it raise EVariantError.
  const Variant v = VarArrayOf({1, "a", Null});
  ASSERT_TRUE(v.IsArray());
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].AsInteger(), 1);
  EXPECT_EQ(v[1].AsString(), "a");
  EXPECT_TRUE(v[2].IsNull());
  EXPECT_THROW((void)v[3], std::out_of_range);
  EXPECT_EQ(Variant(5).size(), 0u);
  EXPECT_THROW(Variant(5).AsArray(), EVariantError);
  EXPECT_THROW((void)Variant(5)[0], EVariantError);
}

}  // namespace
