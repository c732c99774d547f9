// Runtime subset the report plug-ins are written against: base object, exceptions, variants, dates, and the
// text, number and date conversions in the fixed Brazilian settings (decimal comma, thousands point, dd/mm/yyyy).
// Nothing here reads the machine's locale.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#define HOST_API __attribute__((visibility("default")))

namespace host::rtl {

// ---------------------------------------------------------------------------------------------------------------
// Base object. Every object a plug-in may hand back to the host (reports, datasets, origins, modules) is a TObject,
// so the host can tell live objects from stale handles and clear the events an object installed when it dies.
class HOST_API TObject {
public:
  TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();
  // The class name as the host shows it (unqualified, e.g. "TnClientDataSet").
  std::string ClassName() const;
  // Serial number of the object in creation order (for leak reports).
  std::uint64_t Serial() const noexcept { return serial_; }

private:
  std::uint64_t serial_;
};

// Live objects in creation order, for the host's leak report: CurrentSerial() is the serial of the last object
// created so far; LiveObjectsSince(s) lists the objects created after s that are still alive, oldest first.
HOST_API std::uint64_t CurrentSerial();
HOST_API std::vector<const TObject*> LiveObjectsSince(std::uint64_t serial);

// Handles: the host never hands out addresses. An object gets a 32-bit handle on first use; handles are never 0,
// never reused in a process, and resolve only while the object lives. They start at 0x40000000 and grow by 8, so
// small values, 0 and negative values never resolve. ObjectFromRef takes the argument widened with its sign and
// never touches memory for a value it does not know.
HOST_API std::int32_t ObjectRef(const TObject& obj);
HOST_API TObject* ObjectFromRef(std::int64_t ref) noexcept;

// ---------------------------------------------------------------------------------------------------------------
// Exceptions. Only these classes cross the library boundary.
class HOST_API Exception : public std::exception {
public:
  explicit Exception(std::string message);
  ~Exception() override;
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

private:
  std::string message_;
};

#define HOST_RTL_EXCEPTION(Name)                                      \
  class HOST_API Name : public Exception {                            \
  public:                                                             \
    using Exception::Exception;                                       \
    ~Name() override;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

HOST_RTL_EXCEPTION(EConvertError);   // text that is no number or date
HOST_RTL_EXCEPTION(EDatabaseError);  // data layer failures
HOST_RTL_EXCEPTION(EInvalidCast);    // an object of another class than expected
HOST_RTL_EXCEPTION(EVariantError);   // a variant read as a type it cannot become
#undef HOST_RTL_EXCEPTION

// ---------------------------------------------------------------------------------------------------------------
// Dates: days since 30/12/1899, the fraction being the time of day.
struct TDateTime {
  double Value = 0.0;
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double v) : Value(v) {}
  constexpr auto operator<=>(const TDateTime&) const = default;
  constexpr bool IsZero() const { return Value == 0.0; }
};

// Times are kept to the millisecond; a value is decoded after rounding to the nearest millisecond (so a time of
// 23:59:59.9999 is the next midnight). Before 30/12/1899 the integral part is the day and the fraction, taken
// without its sign, the time. Decoding a value outside 01/01/0001 .. 31/12/9999 or not finite raises EConvertError.
HOST_API TDateTime EncodeDate(int year, int month, int day);  // raises EConvertError for an invalid date
HOST_API bool TryEncodeDate(int year, int month, int day, TDateTime& out);
HOST_API TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);  // EConvertError
HOST_API void DecodeDate(TDateTime d, int& year, int& month, int& day);
HOST_API void DecodeTime(TDateTime d, int& hour, int& minute, int& second);
HOST_API int YearOf(TDateTime d);
HOST_API int MonthOf(TDateTime d);
HOST_API int DayOf(TDateTime d);
HOST_API TDateTime DateOf(TDateTime d);                // the date without its time
HOST_API TDateTime IncMonth(TDateTime d, int months);  // day clamped to the target month's length; time kept
HOST_API TDateTime IncDay(TDateTime d, int days);      // time kept
HOST_API TDateTime StartOfTheMonth(TDateTime d);
HOST_API TDateTime EndOfTheMonth(TDateTime d);  // last day, at midnight
HOST_API int DaysInMonth(int year, int month);
HOST_API int DaysBetween(TDateTime a, TDateTime b);        // whole days, never negative
HOST_API TDateTime Now();                                  // the host clock (settable for reproducible runs)
HOST_API TDateTime Date();                                 // today at midnight
HOST_API void SetClock(std::function<TDateTime()> clock);  // empty function restores the system clock

// ISO text as stored in the database: "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when there is a time of day.
HOST_API std::string DateToIso(TDateTime d);
// Reads "YYYY-MM-DD", optionally followed by " " or "T" and "HH:MM", "HH:MM:SS" or "HH:MM:SS.fff"; false for
// anything else, an invalid calendar date ("2024-02-30") or time included. No blanks are trimmed.
HOST_API bool TryIsoToDate(std::string_view text, TDateTime& out);

// ---------------------------------------------------------------------------------------------------------------
// Variant: null, integer, float, text, date, boolean or array.
class Variant;
using VariantArray = std::vector<Variant>;

class HOST_API Variant {
public:
  enum class Kind { Null, Integer, Float, Text, Date, Bool, Array };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(int v) : v_(std::int64_t{v}) {}
  Variant(std::int64_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(TDateTime v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(VariantArray v) : v_(std::move(v)) {}

  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  bool IsNull() const noexcept { return kind() == Kind::Null; }
  bool IsArray() const noexcept { return kind() == Kind::Array; }

  // Conversions as the runtime does them; a text that is no number raises EConvertError, null reads as 0 / "" /
  // the zero date / false. A kind that cannot become the asked type (an array, a boolean as a date) or a number out
  // of range raises EVariantError.
  //  - AsString: float as FloatToStr, date as DateTimeToStr (DateToStr at midnight), boolean "True" / "False".
  //  - AsInt64 / AsInteger: text through StrToInt64 / StrToInt; float and date rounded to the nearest integer
  //    (halves to even); boolean 1 / 0.
  //  - AsFloat: text through StrToFloat; date as its day count; boolean 1 / 0.
  //  - AsDateTime: text through StrToDateTime or, failing that, the ISO form; numbers as day counts.
  //  - AsBool: numbers true when not zero; text "True" / "False" (any case) or a number.
  std::string AsString() const;
  std::int64_t AsInt64() const;
  int AsInteger() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  bool AsBool() const;
  const VariantArray& AsArray() const;  // raises EVariantError unless an array

  std::size_t size() const { return IsArray() ? AsArray().size() : 0; }
  const Variant& operator[](std::size_t i) const { return AsArray().at(i); }

  bool operator==(const Variant& other) const = default;

  const auto& raw() const noexcept { return v_; }

private:
  std::variant<std::monostate, std::int64_t, double, std::string, TDateTime, bool, VariantArray> v_;
};

inline const Variant Null{};
inline Variant VarArrayOf(std::initializer_list<Variant> items) { return Variant(VariantArray(items)); }

// ---------------------------------------------------------------------------------------------------------------
// Numbers in the fixed Brazilian settings.
// Blanks (characters up to ' ') around the text are ignored; anything else, the empty text included, raises.
HOST_API int StrToInt(std::string_view text);  // optional sign and digits, 32-bit range, else EConvertError
HOST_API int StrToIntDef(std::string_view text, int fallback);
HOST_API std::int64_t StrToInt64(std::string_view text);
HOST_API std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback);
HOST_API double StrToFloat(std::string_view text);  // "1234,56", "-1,5", "1,5E3"; "." is not a decimal mark
HOST_API double StrToFloatDef(std::string_view text, double fallback);
HOST_API std::string IntToStr(std::int64_t v);
HOST_API std::string IntToHex(std::uint64_t v, int digits);  // upper case, zero-padded
// "1234,5": the shortest text of the value rounded to 15 significant digits, decimal comma, no grouping; the
// exponent form ("1E20", "1,5E-7") when the integer part needs more than 15 digits or the value is below 0,0001;
// "INF", "-INF", "NAN" for non-finite values.
HOST_API std::string FloatToStr(double v);
// Patterns with 0 (digit), # (optional digit), "," (thousands grouping) and "." (decimal mark, printed ",");
// rounded half away from zero on the decimal value; a value that rounds to zero never prints a minus sign.
// The integer part gets at least as many digits as the pattern's 0s from the first one on, and more when the value
// needs them ("0000" of 12345 is "12345"); decimals after the last 0 are dropped when they are zero. Quoted text and
// other characters print as they stand (";" sections and exponent forms are not supported). An empty pattern prints
// FloatToStr; non-finite values print "INF", "-INF", "NAN".
HOST_API std::string FormatFloat(std::string_view pattern, double v);
// The same text written into `out` (replacing what it held), for callers that reuse one buffer per value.
HOST_API void FormatFloat(std::string& out, std::string_view pattern, double v);
// Half away from zero on the decimal value of v (1.005 -> 1.01), to `places` decimals (negative places round to
// tens, hundreds...). The decimal value is v's 15-significant-digit form. Non-finite values come back unchanged.
HOST_API double RoundHalfAway(double v, int places);

// ---------------------------------------------------------------------------------------------------------------
// Dates in the fixed Brazilian settings.
HOST_API std::string DateToStr(TDateTime d);             // "dd/mm/yyyy"
HOST_API void DateToStr(std::string& out, TDateTime d);  // the same text written into `out`, replacing it
HOST_API std::string DateTimeToStr(TDateTime d);         // "dd/mm/yyyy hh:nn:ss", the time left out at midnight
// Tokens d dd m mm yy yyyy h hh n nn s ss (any case); "/" and ":" are the separators; quoted text and any other
// character (the backslash included) print as they stand. As in the runtime, an m that follows an h token means
// minutes ("hh:mm"), ddd/dddd and mmm/mmmm are the Portuguese day and month names, ddddd the short date, z/zzz the
// milliseconds, and a run of 3 or more y the four-digit year.
HOST_API std::string FormatDateTime(std::string_view pattern, TDateTime d);
// Blanks around the text are ignored; a year of one or two digits takes the window 50 (yy < 50 -> 20yy, else 19yy);
// the date must exist in the calendar; anything else raises EConvertError (the Def forms return the fallback).
HOST_API TDateTime StrToDate(std::string_view text);  // "d/m/yyyy", "dd/mm/yyyy", "d/m/yy" (window 50)
HOST_API TDateTime StrToDateDef(std::string_view text, TDateTime fallback);
HOST_API TDateTime StrToDateTime(std::string_view text);  // a date, optionally followed by " hh:nn[:ss[.zzz]]"
HOST_API TDateTime StrToDateTimeDef(std::string_view text, TDateTime fallback);

// ---------------------------------------------------------------------------------------------------------------
// Texts (UTF-8). Where the runtime counts characters, the count is in UTF-16 units, as the host's strings do.
// Trim family: blanks are the ASCII space and control characters (bytes up to ' ').
HOST_API std::string Trim(std::string_view s);
HOST_API std::string TrimLeft(std::string_view s);
HOST_API std::string TrimRight(std::string_view s);
HOST_API std::string UpperCase(std::string_view s);              // ASCII letters only
HOST_API std::string LowerCase(std::string_view s);              // ASCII letters only
HOST_API std::string AnsiUpperCase(std::string_view s);          // Portuguese upper case, accents kept ("ã" -> "Ã")
HOST_API bool SameText(std::string_view a, std::string_view b);  // equal without regard to case
// Contains, without regard to case; false for an empty sub.
HOST_API bool AnsiContainsText(std::string_view text, std::string_view sub);
HOST_API int Length(std::string_view s);                              // UTF-16 units
HOST_API std::string Copy(std::string_view s, int index, int count);  // 1-based (below 1 reads as 1), UTF-16 units
HOST_API int Pos(std::string_view sub, std::string_view s);  // 1-based UTF-16 position, 0 when absent or sub empty
HOST_API std::string QuotedStr(std::string_view s);          // 'text' with ' doubled
enum class ReplaceFlags { First = 0, All = 1, IgnoreCase = 2, AllIgnoreCase = 3 };
HOST_API std::string StringReplace(std::string_view s, std::string_view from, std::string_view to,
                                   ReplaceFlags flags = ReplaceFlags::All);
// %s, %d, %n:s / %n:d (argument by index; the next plain directive takes the following one) and %%; any other
// directive raises EConvertError, as does a missing argument or a %d whose argument is not an integer. %s prints
// any argument but an array as its AsString text.
HOST_API std::string Format(std::string_view pattern, std::initializer_list<Variant> args);
HOST_API std::string Format(std::string_view pattern, const VariantArray& args);

// Case-insensitive ordering of ASCII identifiers (parameter, field and variable names).
struct HOST_API CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// ---------------------------------------------------------------------------------------------------------------
// Events: one handler slot with the object that installed it. When that object is destroyed, every event it
// installed is cleared, so no handler outlives its instance.

// Resets every event slot the object installed (TObject's destructor calls it).
HOST_API void ClearEventsOwnedBy(const TObject* owner);

class HOST_API EventSlotBase {
public:
  EventSlotBase() = default;
  EventSlotBase(const EventSlotBase&) = delete;
  EventSlotBase& operator=(const EventSlotBase&) = delete;
  virtual ~EventSlotBase();
  const TObject* Owner() const noexcept { return owner_; }
  bool Assigned() const noexcept { return owner_ != nullptr || anonymous_; }
  void Clear();  // drops the handler and its owner

protected:
  // Records who installed the handler now held: an owner, or none for an anonymous handler.
  void Bind(const TObject* owner);
  virtual void Reset() = 0;  // drops the handler itself

private:
  friend void ClearEventsOwnedBy(const TObject* owner);
  const TObject* owner_ = nullptr;
  bool anonymous_ = false;
};

template <class Sig>
class Event;

template <class R, class... A>
class Event<R(A...)> final : public EventSlotBase {
public:
  Event() = default;
  ~Event() override { Clear(); }  // leaves the registry before the handler goes
  // Installs a handler; owner may be null for host-installed handlers that live as long as the event.
  void Set(const TObject* owner, std::function<R(A...)> fn) {
    fn_ = std::move(fn);
    Bind(fn_ ? owner : nullptr);
    if (!fn_) Clear();
  }
  explicit operator bool() const noexcept { return static_cast<bool>(fn_); }
  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

protected:
  void Reset() override { fn_ = nullptr; }

private:
  std::function<R(A...)> fn_;
};

}  // namespace host::rtl
