#include "dataset/Filter.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string>

#include "dataset/Values.h"

namespace host::uicore {
namespace dataset {

enum class FilterOp { And, Or, Not, Eq, Ne, Lt, Le, Gt, Ge, IsNull, IsNotNull, False };

struct Operand {
  int field = -1;  // a field of the row, or the constant below
  Variant value;
};

struct FilterNode {
  FilterOp op = FilterOp::False;
  std::unique_ptr<FilterNode> left;
  std::unique_ptr<FilterNode> right;
  // The terms of an "and" or "or" chain, side by side: a long chain stays one level deep.
  std::vector<std::unique_ptr<FilterNode>> terms;
  Operand a;
  Operand b;
};

enum class Tok { End, Name, Number, Text, Op, LParen, RParen };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // name, number as written, text without quotes, or operator
  std::size_t pos = 0;
  bool bracketed = false;  // a name written in brackets (never a keyword)
};

// A number or text literal of the expression, in the order written, and where its value went in the tree.
struct LiteralSlot {
  Operand* target = nullptr;  // none when the comparison was folded away ("1 < null")
  int field = -1;             // the field whose type the value takes, or none
  bool negative = false;      // a number written after "-"
};

// How the expression was written, with its literals left out, and where each literal's value lives in the tree:
// an expression written the same way with other constants compiles by putting its values in.
struct FilterShape {
  std::vector<Token> tokens;  // number and text tokens without their text
  std::vector<LiteralSlot> literals;
  std::vector<Variant> values;  // the constants of an expression being put in, kept for their room
};

namespace {

using Node = FilterNode;

[[noreturn]] void Fail(std::string_view text, const std::string& why) {
  throw rtl::EDatabaseError(fmt::format("Invalid filter \"{}\": {}", text, why));
}

// The classes of the expression's characters, as the C locale has them, tested without a call.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameStart(unsigned char c) { return IsLetter(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c >= 0x80; }

bool IsLiteral(Tok kind) { return kind == Tok::Number || kind == Tok::Text; }

// A token as it stands in the expression: a text literal without its quotes (its doubled quotes still doubled), a
// bracketed name without its brackets and not yet trimmed, anything else as written.
struct Piece {
  Tok kind = Tok::End;
  std::string_view raw;
  std::size_t pos = 0;
  bool bracketed = false;
  bool doubledQuotes = false;
};

// The text of a text literal: its doubled quotes read as one.
std::string Unquote(const Piece& piece) {
  if (!piece.doubledQuotes) return std::string(piece.raw);
  std::string text;
  text.reserve(piece.raw.size());
  for (std::size_t i = 0; i < piece.raw.size(); ++i) {
    text += piece.raw[i];
    if (piece.raw[i] == '\'') ++i;
  }
  return text;
}

class Lexer {
public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // The next token into `tok`, raising on text that forms none.
  void Next(Token& tok) {
    Piece piece;
    Scan(piece);
    tok.kind = piece.kind;
    tok.pos = piece.pos;
    tok.bracketed = piece.bracketed;
    if (piece.kind == Tok::Text) {
      tok.text = Unquote(piece);
    } else if (piece.bracketed) {
      tok.text = rtl::Trim(piece.raw);
    } else {
      tok.text.assign(piece.raw);
    }
  }

  // The next token as it stands, read without copying, raising on text that forms none.
  void Scan(Piece& piece) {
    while (pos_ < text_.size() && IsSpace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    piece = Piece{Tok::End, {}, pos_, false, false};
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    const auto uc = static_cast<unsigned char>(c);
    const std::size_t start = pos_;
    if (c == '(' || c == ')') {
      piece.kind = c == '(' ? Tok::LParen : Tok::RParen;
      ++pos_;
    } else if (c == '\'') {
      piece.kind = Tok::Text;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) Fail(text_, fmt::format("unterminated text at position {}", start + 1));
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            piece.doubledQuotes = true;
            pos_ += 2;
            continue;
          }
          break;
        }
        ++pos_;
      }
      piece.raw = text_.substr(start + 1, pos_ - start - 1);
      ++pos_;
      return;
    } else if (c == '[') {
      const std::size_t close = text_.find(']', pos_);
      if (close == std::string_view::npos) Fail(text_, fmt::format("unterminated field name at position {}", pos_ + 1));
      piece.kind = Tok::Name;
      piece.raw = text_.substr(pos_ + 1, close - pos_ - 1);
      piece.bracketed = true;
      pos_ = close + 1;
      return;
    } else if (IsDigit(uc) ||
               (c == '.' && pos_ + 1 < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
      piece.kind = Tok::Number;
      while (pos_ < text_.size() && (IsDigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        std::size_t p = pos_ + 1;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (p < text_.size() && IsDigit(static_cast<unsigned char>(text_[p]))) {
          while (p < text_.size() && IsDigit(static_cast<unsigned char>(text_[p]))) ++p;
          pos_ = p;
        }
      }
    } else if (IsNameStart(uc)) {
      piece.kind = Tok::Name;
      while (pos_ < text_.size() && IsNameChar(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    } else {
      static constexpr std::string_view kOps[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "-", "+"};
      for (std::string_view op : kOps) {
        if (text_.substr(pos_, op.size()) == op) {
          piece.kind = Tok::Op;
          pos_ += op.size();
          break;
        }
      }
      if (piece.kind != Tok::Op) Fail(text_, fmt::format("unexpected '{}' at position {}", c, pos_ + 1));
    }
    piece.raw = text_.substr(start, pos_ - start);
  }

private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A number as written ("-" included, or written after "-" when `negative`), or none.
std::optional<Variant> NumberOf(std::string_view written, bool negative = false) {
  std::string withSign;
  if (negative) {
    withSign.reserve(written.size() + 1);
    withSign += '-';
    withSign += written;
  }
  const std::string_view s = negative ? std::string_view(withSign) : written;
  std::int64_t i = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
  if (ec == std::errc() && end == s.data() + s.size()) return Variant(i);
  double d = 0;
  auto [dend, dec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (dec == std::errc() && dend == s.data() + s.size()) return Variant(d);
  return std::nullopt;
}

// The literal in the type of the field it is compared with, or none when it cannot take it.
std::optional<Variant> LiteralAs(TFieldType type, Variant literal) {
  const Variant::Kind kind = literal.kind();
  try {
    switch (type) {
      case TFieldType::ftInteger:
      case TFieldType::ftFloat:
        if (kind == Variant::Kind::Text) {
          const std::string t = rtl::Trim(literal.AsString());
          std::int64_t i = 0;
          auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
          if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return Variant(i);
          double d = 0;
          auto [dend, dec] = std::from_chars(t.data(), t.data() + t.size(), d);
          if (dec == std::errc() && dend == t.data() + t.size() && !t.empty()) return Variant(d);
          return Variant(rtl::StrToFloat(t));
        }
        return literal;
      case TFieldType::ftDate:
      case TFieldType::ftDateTime:
        if (kind == Variant::Kind::Text) return dataset::ParseDateText(literal.AsString());
        return literal;
      case TFieldType::ftString:
        if (kind == Variant::Kind::Integer || kind == Variant::Kind::Float) return Variant(literal.AsString());
        return literal;
      case TFieldType::ftBoolean:
        if (kind == Variant::Kind::Text) return dataset::Coerce(literal, type);
        return literal;
      default:
        return literal;
    }
  } catch (const rtl::Exception&) {
    return std::nullopt;
  }
}

class Parser {
public:
  Parser(std::string_view text, const std::vector<std::unique_ptr<TField>>& fields,
         const std::function<TField*(std::string_view)>& find, FilterShape& shape)
      : text_(text), lexer_(text), fields_(fields), find_(find), shape_(shape) {
    Advance();
  }

  std::unique_ptr<Node> Parse() {
    auto root = ParseOr();
    if (tok_.kind != Tok::End) Fail(fmt::format("unexpected '{}' at position {}", tok_.text, tok_.pos + 1));
    return root;
  }

private:
  [[noreturn]] void Fail(const std::string& why) const { dataset::Fail(text_, why); }

  bool IsKeyword(std::string_view word) const { return tok_.kind == Tok::Name && rtl::SameText(tok_.text, word); }

  // Moves to the next token, noting the one left in the shape.
  void Advance() {
    if (tok_.kind != Tok::End) {
      shape_.tokens.push_back(tok_);
      if (IsLiteral(tok_.kind)) shape_.tokens.back().text.clear();
    }
    lexer_.Next(tok_);
    bracketed_ = tok_.bracketed;
  }

  std::unique_ptr<Node> Make(FilterOp op, std::unique_ptr<Node> left = nullptr, std::unique_ptr<Node> right = nullptr) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
  }

  std::unique_ptr<Node> ParseOr() { return ParseChain("or", FilterOp::Or, &Parser::ParseAnd); }
  std::unique_ptr<Node> ParseAnd() { return ParseChain("and", FilterOp::And, &Parser::ParseNot); }

  // term { keyword term }: one node holding every term, or the single term itself.
  std::unique_ptr<Node> ParseChain(std::string_view keyword, FilterOp op, std::unique_ptr<Node> (Parser::*term)()) {
    auto first = (this->*term)();
    if (!IsKeyword(keyword) || bracketed_) return first;
    auto chain = Make(op);
    chain->terms.push_back(std::move(first));
    while (IsKeyword(keyword) && !bracketed_) {
      Advance();
      chain->terms.push_back((this->*term)());
    }
    return chain;
  }

  std::unique_ptr<Node> ParseNot() {
    // Nesting is bounded so that no expression can exhaust the stack.
    if (++depth_ > kMaxDepth) Fail(fmt::format("nested too deep at position {}", tok_.pos + 1));
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    if (IsKeyword("not") && !bracketed_) {
      Advance();
      return Make(FilterOp::Not, ParseNot());
    }
    if (tok_.kind == Tok::LParen) {
      Advance();
      auto inner = ParseOr();
      if (tok_.kind != Tok::RParen) Fail(fmt::format("expected ')' at position {}", tok_.pos + 1));
      Advance();
      return inner;
    }
    return ParseComparison();
  }

  // A field reference (`field` set) or a literal (`value`); `slot` is the literal's place in the shape, or -1.
  Operand ParseOperand(int& slot) {
    Operand out;
    slot = -1;
    const std::size_t at = tok_.pos + 1;
    if (tok_.kind == Tok::Op && (tok_.text == "-" || tok_.text == "+")) {
      const bool negative = tok_.text == "-";
      Advance();
      if (tok_.kind != Tok::Number) Fail(fmt::format("expected a number at position {}", at));
      out.value = ParseNumber(negative ? "-" + tok_.text : tok_.text, at);
      slot = AddSlot(negative);
      Advance();
      return out;
    }
    switch (tok_.kind) {
      case Tok::Number:
        out.value = ParseNumber(tok_.text, at);
        slot = AddSlot(false);
        break;
      case Tok::Text:
        out.value = Variant(tok_.text);
        slot = AddSlot(false);
        break;
      case Tok::Name:
        if (!bracketed_ && rtl::SameText(tok_.text, "null")) {
          out.value = rtl::Null;
        } else if (!bracketed_ && rtl::SameText(tok_.text, "true")) {
          out.value = true;
        } else if (!bracketed_ && rtl::SameText(tok_.text, "false")) {
          out.value = false;
        } else if (!bracketed_ && IsReserved(tok_.text)) {
          Fail(fmt::format("expected a field or a value at position {}", at));
        } else {
          TField* f = find_(tok_.text);
          if (!f) Fail(fmt::format("Field '{}' not found", tok_.text));
          out.field = f->Index();
        }
        break;
      default:
        Fail(fmt::format("expected a field or a value at position {}", at));
    }
    Advance();
    return out;
  }

  static bool IsReserved(std::string_view w) {
    return rtl::SameText(w, "and") || rtl::SameText(w, "or") || rtl::SameText(w, "not") || rtl::SameText(w, "is");
  }

  Variant ParseNumber(const std::string& s, std::size_t at) const {
    if (std::optional<Variant> v = NumberOf(s)) return std::move(*v);
    Fail(fmt::format("invalid number '{}' at position {}", s, at));
  }

  int AddSlot(bool negative) {
    shape_.literals.push_back(LiteralSlot{nullptr, -1, negative});
    return static_cast<int>(shape_.literals.size()) - 1;
  }

  // The literal of `slot` now lives in `target`, in the type of `field` when there is one.
  void Place(int slot, Operand& target, int field = -1) {
    if (slot < 0) return;
    shape_.literals[static_cast<std::size_t>(slot)].target = &target;
    shape_.literals[static_cast<std::size_t>(slot)].field = field;
  }

  std::unique_ptr<Node> ParseComparison() {
    const std::size_t at = tok_.pos + 1;
    int slotA = -1;
    int slotB = -1;
    Operand a = ParseOperand(slotA);
    if (IsKeyword("is") && !bracketed_) {
      Advance();
      bool negate = false;
      if (IsKeyword("not") && !bracketed_) {
        negate = true;
        Advance();
      }
      if (!IsKeyword("null") || bracketed_) Fail(fmt::format("expected null at position {}", tok_.pos + 1));
      Advance();
      auto n = Make(negate ? FilterOp::IsNotNull : FilterOp::IsNull);
      n->a = std::move(a);
      Place(slotA, n->a);
      return n;
    }
    if (tok_.kind != Tok::Op || tok_.text == "-" || tok_.text == "+") {
      Fail(fmt::format("expected a comparison at position {}", tok_.pos + 1));
    }
    const std::string op = tok_.text;
    Advance();
    Operand b = ParseOperand(slotB);

    FilterOp kind = op == "="                    ? FilterOp::Eq
                    : (op == "<>" || op == "!=") ? FilterOp::Ne
                    : op == "<"                  ? FilterOp::Lt
                    : op == "<="                 ? FilterOp::Le
                    : op == ">"                  ? FilterOp::Gt
                                                 : FilterOp::Ge;
    const bool aNull = a.field < 0 && a.value.IsNull();
    const bool bNull = b.field < 0 && b.value.IsNull();
    if (aNull || bNull) {
      // "X = null" and "X <> null" read as the null tests; ordering against null never holds.
      if (kind != FilterOp::Eq && kind != FilterOp::Ne) return Make(FilterOp::False);
      auto n = Make(kind == FilterOp::Eq ? FilterOp::IsNull : FilterOp::IsNotNull);
      n->a = aNull ? std::move(b) : std::move(a);
      Place(aNull ? slotB : slotA, n->a);
      return n;
    }
    const int fieldOfB = a.field >= 0 && b.field < 0 ? a.field : -1;
    const int fieldOfA = b.field >= 0 && a.field < 0 ? b.field : -1;
    if (fieldOfB >= 0) b.value = LiteralFor(fieldOfB, b.value, at);
    if (fieldOfA >= 0) a.value = LiteralFor(fieldOfA, a.value, at);
    auto n = Make(kind);
    n->a = std::move(a);
    n->b = std::move(b);
    Place(slotA, n->a, fieldOfA);
    Place(slotB, n->b, fieldOfB);
    return n;
  }

  // The literal in the type of the field it is compared with.
  Variant LiteralFor(int field, const Variant& literal, std::size_t at) const {
    const TField& f = *fields_[static_cast<std::size_t>(field)];
    if (std::optional<Variant> v = LiteralAs(f.DataType(), literal)) return std::move(*v);
    Fail(fmt::format("'{}' cannot be compared with field '{}' at position {}", literal.AsString(), f.FieldName(), at));
  }

  std::string_view text_;
  Lexer lexer_;
  const std::vector<std::unique_ptr<TField>>& fields_;
  const std::function<TField*(std::string_view)>& find_;
  FilterShape& shape_;
  Token tok_;
  bool bracketed_ = false;  // the current name token was written in brackets (never a keyword)
  static constexpr int kMaxDepth = 200;
  int depth_ = 0;
};

Cell ValueOf(const Operand& o, const Table& table, std::size_t row) {
  return o.field >= 0 ? table.At(row, static_cast<std::size_t>(o.field)) : Cell::Of(o.value);
}

bool Eval(const Node& n, const Table& table, std::size_t row) {
  const auto eval = [&](const auto& t) { return Eval(*t, table, row); };
  switch (n.op) {
    case FilterOp::And:
      return std::all_of(n.terms.begin(), n.terms.end(), eval);
    case FilterOp::Or:
      return std::any_of(n.terms.begin(), n.terms.end(), eval);
    case FilterOp::Not:
      return !Eval(*n.left, table, row);
    case FilterOp::IsNull:
      return ValueOf(n.a, table, row).IsNull();
    case FilterOp::IsNotNull:
      return !ValueOf(n.a, table, row).IsNull();
    case FilterOp::False:
      return false;
    default:
      break;
  }
  const Cell a = ValueOf(n.a, table, row);
  const Cell b = ValueOf(n.b, table, row);
  if (a.IsNull() || b.IsNull()) return false;
  const int c = dataset::CompareCells(a, b);
  switch (n.op) {
    case FilterOp::Eq:
      return c == 0;
    case FilterOp::Ne:
      return c != 0;
    case FilterOp::Lt:
      return c < 0;
    case FilterOp::Le:
      return c <= 0;
    case FilterOp::Gt:
      return c > 0;
    default:
      return c >= 0;
  }
}

// The field compared for equality with a constant and the constant, when the node is such a comparison.
const Operand* FieldOfEquality(const Node& n) {
  if (n.op != FilterOp::Eq) return nullptr;
  if (n.a.field >= 0 && n.b.field < 0) return &n.a;
  if (n.b.field >= 0 && n.a.field < 0) return &n.b;
  return nullptr;
}
const Operand& ValueOfEquality(const Node& n) { return n.a.field >= 0 ? n.b : n.a; }

}  // namespace
}  // namespace dataset

TnClientDataSet::FilterExpr::FilterExpr() = default;
TnClientDataSet::FilterExpr::~FilterExpr() = default;

std::shared_ptr<TnClientDataSet::FilterExpr> TnClientDataSet::FilterExpr::Compile(
    std::string_view expression, const TnClientDataSet& dataset, const std::shared_ptr<FilterExpr>& last) {
  if (rtl::Trim(expression).empty()) return nullptr;
  if (last && last->Rebind(expression, dataset)) return last;
  const std::function<TField*(std::string_view)> find = [&dataset](std::string_view name) -> TField* {
    auto it = dataset.fieldIndex_.find(name);
    return it == dataset.fieldIndex_.end() ? nullptr : dataset.fields_[static_cast<std::size_t>(it->second)].get();
  };
  auto expr = std::make_shared<FilterExpr>();
  expr->shape = std::make_unique<dataset::FilterShape>();
  expr->root = dataset::Parser(expression, dataset.fields_, find, *expr->shape).Parse();
  expr->CollectEqualities();
  return expr;
}

bool TnClientDataSet::FilterExpr::Rebind(std::string_view expression, const TnClientDataSet& dataset) {
  // Every new value is made before any is put in: an expression that does not compile leaves this one whole. The
  // expression is read where it stands; only its new constants are made.
  const std::vector<dataset::Token>& tokens = shape->tokens;
  std::vector<Variant>& values = shape->values;
  values.clear();
  try {
    dataset::Lexer lexer(expression);
    dataset::Piece piece;
    for (const dataset::Token& expected : tokens) {
      lexer.Scan(piece);
      if (piece.kind != expected.kind || piece.bracketed != expected.bracketed) return false;
      if (!dataset::IsLiteral(piece.kind)) {
        if (piece.bracketed ? rtl::Trim(piece.raw) != expected.text : piece.raw != expected.text) return false;
        continue;
      }
      const dataset::LiteralSlot& slot = shape->literals[values.size()];
      std::optional<Variant> value = piece.kind == dataset::Tok::Text ? Variant(dataset::Unquote(piece))
                                     : slot.negative                  ? dataset::NumberOf(piece.raw, true)
                                                                      : dataset::NumberOf(piece.raw);
      if (value && slot.field >= 0) {
        value =
            dataset::LiteralAs(dataset.fields_[static_cast<std::size_t>(slot.field)]->DataType(), std::move(*value));
      }
      if (!value) return false;
      values.push_back(std::move(*value));
    }
    lexer.Scan(piece);
    if (piece.kind != dataset::Tok::End) return false;
  } catch (const rtl::EDatabaseError&) {
    return false;  // compiled afresh, to raise as it always does
  }
  // The equalities see the new constants where they are: the same fields, in the same order.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (dataset::Operand* target = shape->literals[i].target) target->value = std::move(values[i]);
  }
  return true;
}

void TnClientDataSet::FilterExpr::CollectEqualities() {
  equalities.clear();
  onlyEqualities = true;
  const auto add = [&](const dataset::FilterNode& n) {
    if (const dataset::Operand* field = dataset::FieldOfEquality(n)) {
      equalities.push_back(Equality{field->field, &dataset::ValueOfEquality(n).value});
    } else {
      onlyEqualities = false;
    }
  };
  if (root->op == dataset::FilterOp::And) {
    for (const auto& term : root->terms) add(*term);
  } else {
    add(*root);
  }
}

bool TnClientDataSet::FilterExpr::Matches(const dataset::Table& table, std::size_t row) const {
  return !root || dataset::Eval(*root, table, row);
}

}  // namespace host::uicore
