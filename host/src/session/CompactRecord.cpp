// The compact form of the JSON record (format 2; host/README.md describes it): each thing said once, events numbered
// by shape and written as arrays of what changed, section variables by the number of a text they stated before,
// labels by their changed properties. Its writer and its reader, ReplayRecord, side by side.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/Events.h"
#include "session/CompactBook.h"
#include "session/JsonRecord.h"

namespace host {

namespace {

// A layout's vouchers as the compact form states them when they make a table (objects of texts under the same
// names in the same order): {"fields": the names, "rows": each voucher's values}, where null stands for the value
// the voucher above had and the repeated values at a row's end are left out. Other vouchers as they are.
std::string VoucherTable(const Json& vouchers) {
  if (!vouchers.is_array() || vouchers.empty() || !vouchers.front().is_object()) return Dump(vouchers);
  Json names = Json::array();
  for (const auto& [name, value] : vouchers.front().items()) names.push_back(name);
  Json rows = Json::array();
  const Json* above = nullptr;
  for (const auto& voucher : vouchers) {
    if (!voucher.is_object() || voucher.size() != names.size()) return Dump(vouchers);
    Json row = Json::array();
    std::size_t end = 0;  // past the last value that differs from the voucher above
    std::size_t i = 0;
    auto previous = above == nullptr ? Json::const_iterator() : above->cbegin();
    for (const auto& [name, value] : voucher.items()) {
      if (name != names[i].get_ref<const std::string&>() || !value.is_string()) return Dump(vouchers);
      const bool repeated = above != nullptr && *previous++ == value;
      row.push_back(repeated ? Json(nullptr) : value);
      if (!repeated) end = i + 1;
      ++i;
    }
    above = &voucher;
    row.erase(row.begin() + static_cast<std::ptrdiff_t>(end), row.end());
    rows.push_back(std::move(row));
  }
  return Dump(Json{{fields::kFields, std::move(names)}, {fields::kRows, std::move(rows)}});
}

// The vouchers a compact table states, as the full form lists them.
Json VoucherObjects(const Json& table) {
  const Json& names = table.at(fields::kFields);
  Json vouchers = Json::array();
  for (const auto& row : table.at(fields::kRows)) {
    const Json* above = vouchers.empty() ? nullptr : &vouchers.back();
    Json voucher = Json::object();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names.at(i).get_ref<const std::string&>();
      const bool stated = i < row.size() && !row[i].is_null();
      voucher[name] = stated || above == nullptr ? row.at(i) : above->at(name);
    }
    vouchers.push_back(std::move(voucher));
  }
  return vouchers;
}

// The properties of a label's state that differ from what was stated (all four the first time).
template <class Write>
void LabelDelta(const LabelState* before, const LabelState& now, Write&& write) {
  if (before == nullptr || before->visible != now.visible) write(fields::kVisible, now.visible ? 1 : 0, true);
  if (before == nullptr || before->left != now.left) write(fields::kLeft, now.left, false);
  if (before == nullptr || before->width != now.width) write(fields::kWidth, now.width, false);
  if (before == nullptr || before->alignment != now.alignment) write(fields::kAlignment, now.alignment, false);
}

// The compact form (format 2): each thing said once; host/README.md describes it, ReplayRecord reads it back.
class CompactJsonSink final : public JsonStreamSink {
public:
  explicit CompactJsonSink(std::ostream& out) : JsonStreamSink(out, kRecordFormat, "") {}

  bool ReadsLabelEvents() const override { return false; }

  void Event(const Json& event) override {
    if (event.value(fields::kType, "") == events::kSection) return WholeSection(event);
    pieces_.clear();
    std::optional<std::uint64_t> seq;
    for (const auto& [key, value] : event.items()) {
      if (key == fields::kType) continue;
      if (key == fields::kSeq && value.is_number_unsigned()) {
        seq = value.get<std::uint64_t>();
        continue;
      }
      pieces_.push_back({key, key == fields::kVouchers ? VoucherTable(value) : Dump(value)});
    }
    Write(event.value(fields::kType, ""), seq);
  }

  void Record(const RecordEvent& event) override {
    if (const Json* whole = event.Whole()) return Event(*whole);
    // A label's changes are stated by the next section.
    if (event.Type() == events::kLabel) return;
    pieces_.resize(event.Fields().size());
    std::size_t i = 0;
    for (const auto& field : event.Fields()) {
      auto& [name, text] = pieces_[i++];
      valueText_.Clear();
      name = field.name;
      const auto* sql = name == fields::kSql ? std::get_if<std::string_view>(&field.value) : nullptr;
      if (const auto stated = sql ? statedSql_.find(*sql) : statedSql_.end(); stated != statedSql_.end()) {
        name = fields::kSqlOf;
        value_.Integer(static_cast<std::int64_t>(stated->second));
      } else {
        if (sql && statedSql_.size() < CompactBook::kSqlLimit) statedSql_.emplace(std::string(*sql), event.Seq());
        value_.Value(field.value);
      }
      text.assign(valueText_.View());
    }
    Write(event.Type(), event.Seq());
  }

  void Section(const SectionRecord& s) override {
    names_.clear();
    values_.clear();
    bool changedIsFresh = true;
    s.ChangedVars([&](std::string_view name, std::string_view value, bool changed, bool fresh) {
      changedIsFresh = changedIsFresh && changed == fresh;
      if (!fresh) return;
      names_.push_back(name);
      values_.push_back(value);
    });
    CompactBook::Shape* shape = RecentShape(s.section);
    const bool array = shape != nullptr && changedIsFresh;
    Separate();
    if (array) {
      json_.Char('[');
      json_.Integer(shape->index);
      for (std::size_t i = 0; i < values_.size(); ++i) {
        json_.Char(',');
        if (const int number = CompactBook::Number(*shape, i, values_[i]); number >= 0) {
          json_.Integer(number);
        } else {
          json_.String(values_[i]);
          book_.Learn(*shape, i, values_[i], true);
        }
      }
      Extras(s, false);
      json_.Char(']');
    } else {
      if (shape == nullptr) shape = Remember(s.section, book_.Make(book_.key));
      json_.Member("{\"type\":\"section\",\"section\":", s.section);
      json_.Member(",\"line\":", s.line);
      for (std::size_t i = 0; i < names_.size(); ++i) {
        json_.Raw(i == 0 ? ",\"vars\":{" : ",");
        json_.Key(names_[i]);
        json_.String(values_[i]);
        if (shape != nullptr) book_.Learn(*shape, i, values_[i]);
      }
      if (!names_.empty()) json_.Char('}');
      if (!changedIsFresh) {  // seldom: the names changed are read again
        changed_.clear();
        s.ChangedVars([&](std::string_view name, std::string_view, bool changed, bool) {
          if (changed) changed_.push_back(name);
        });
        json_.Raw(",\"changed\":");
        json_.Strings(changed_);
      }
      Extras(s, true);
      json_.Member(",\"seq\":", static_cast<std::int64_t>(s.seq));
      json_.Char('}');
    }
    book_.line = s.line;
    book_.seq = s.seq;
    Written();
  }

private:
  // The shape of a section of this number stating the variables in names_, when it has one: the one the previous
  // section of the number had, if it stated the same names, or else the one its key finds (the key left in
  // book_.key).
  CompactBook::Shape* RecentShape(int section) {
    const auto recent =
        std::find_if(recent_.begin(), recent_.end(), [&](const Recent& r) { return r.section == section; });
    if (recent != recent_.end() && recent->shape != nullptr &&
        std::equal(names_.begin(), names_.end(), recent->names.begin(), recent->names.end())) {
      return recent->shape;
    }
    SectionKey(book_.key, section, names_);
    return Remember(section, book_.Find(book_.key));
  }
  CompactBook::Shape* Remember(int section, CompactBook::Shape* shape) {
    auto recent = std::find_if(recent_.begin(), recent_.end(), [&](const Recent& r) { return r.section == section; });
    if (recent == recent_.end()) recent = recent_.insert(recent_.end(), Recent{section, {}, nullptr});
    recent->names.assign(names_.begin(), names_.end());
    recent->shape = shape;
    return shape;
  }

  // A section handed over as a JSON object (a record read back): written as it is, and accounted for as a reader
  // of the record accounts for a section object.
  void WholeSection(const Json& e) {
    Separate();
    json_.Raw(Dump(e));
    Written();
    LearnSection(book_, e, names_);
    if (const auto labels = e.find(fields::kLabels); labels != e.end() && labels->is_object()) {
      for (const auto& [name, properties] : labels->items()) {
        LabelState& stated = book_.labels[name];
        stated.visible = properties.value(fields::kVisible, stated.visible);
        stated.left = properties.value(fields::kLeft, stated.left);
        stated.width = properties.value(fields::kWidth, stated.width);
        stated.alignment = properties.value(fields::kAlignment, stated.alignment);
      }
    }
    if (const auto row = e.find(fields::kMainRecNo); row != e.end()) {
      lastRecNo_ = row->is_number_integer() ? std::optional<int>(row->get<int>()) : std::nullopt;
    }
    book_.line = e.value(fields::kLine, book_.line + 1);
    book_.seq = e.value(fields::kSeq, book_.seq + 1);
  }

  // What a section states besides its variables: its line and seq unless they follow the previous ones (an array
  // states them itself), the labels' changed properties, the changed captions, the main dataset's row when it
  // moved. In a section's object (`inObject`) they follow its members; an array ends with them as an object of their
  // own, when there are any.
  void Extras(const SectionRecord& s, bool inObject) {
    bool opened = inObject;
    // A member's name, quoted with its colon, after the comma that separates it or the brace that opens the object.
    const auto member = [&](std::string_view quotedName) {
      json_.Raw(opened ? "," : ",{");
      opened = true;
      json_.Raw(quotedName);
    };
    if (!inObject && s.line != book_.line + 1) {
      member("\"line\":");
      json_.Integer(s.line);
    }
    if (!inObject && s.seq != book_.seq + 1) {
      member("\"seq\":");
      json_.Integer(static_cast<std::int64_t>(s.seq));
    }
    // An entry of a member that is an object of its own (the labels, the captions): its first one opens the member.
    const auto entry = [&](bool& first, std::string_view quotedName, std::string_view key) {
      first ? member(quotedName) : json_.Char(',');
      first = false;
      json_.Key(key);
    };
    bool firstLabel = true;
    s.FreshLabels([&](std::string_view name, const LabelState& state) {
      auto stated = book_.labels.find(name);
      bool named = false;
      LabelDelta(stated == book_.labels.end() ? nullptr : &stated->second, state,
                 [&](const char* property, int value, bool flag) {
                   if (!named) {
                     entry(firstLabel, "\"labels\":{", name);
                     json_.Char('{');
                   } else {
                     json_.Char(',');
                   }
                   named = true;
                   json_.Key(property);
                   flag ? json_.Raw(value != 0 ? "true" : "false") : json_.Integer(value);
                 });
      if (named) json_.Char('}');
      if (stated == book_.labels.end()) {
        book_.labels.emplace(std::string(name), state);
      } else {
        stated->second = state;
      }
    });
    if (!firstLabel) json_.Char('}');
    bool firstCaption = true;
    s.Captions([&](std::string_view object, std::string_view text, bool fresh) {
      if (!fresh) return;
      entry(firstCaption, "\"captions\":{", object);
      json_.String(text);
    });
    if (!firstCaption) json_.Char('}');
    if (s.mainRecNo != lastRecNo_) {
      member("\"mainRecNo\":");
      s.mainRecNo ? json_.Integer(*s.mainRecNo) : json_.Raw("null");
      lastRecNo_ = s.mainRecNo;
    }
    if (opened && !inObject) json_.Char('}');
  }

  // An event other than a section, its fields in pieces_: an array of its shape when it has one and follows the
  // previous event, its values left out where they repeat the previous event of the shape; else an object.
  void Write(std::string_view type, std::optional<std::uint64_t> seq) {
    const std::size_t keyed = EventKey(book_.key, type, pieces_) ? 1 : 0;
    CompactBook::Shape* shape = book_.Find(book_.key);
    bool array = shape != nullptr && seq && *seq == book_.seq + 1;
    std::size_t end = keyed;  // past the last value that differs from the shape's previous event
    for (std::size_t i = keyed; array && i < pieces_.size(); ++i) {
      if (pieces_[i].second == shape->last[i]) continue;
      array = pieces_[i].second != "null";  // a null in an array stands for the value repeated
      end = i + 1;
    }
    Separate();
    if (array) {
      json_.Char('[');
      json_.Integer(shape->index);
      for (std::size_t i = keyed; i < end; ++i) {
        json_.Char(',');
        json_.Raw(pieces_[i].second == shape->last[i] ? std::string_view("null") : pieces_[i].second);
      }
      json_.Char(']');
    } else {
      if (shape == nullptr) shape = book_.Make(book_.key);
      json_.Raw("{\"type\":");
      json_.String(type);
      for (const auto& [name, value] : pieces_) {
        json_.Char(',');
        json_.Key(name);
        json_.Raw(value);
      }
      if (seq) {
        json_.Member(",\"seq\":", static_cast<std::int64_t>(*seq));
      }
      json_.Char('}');
    }
    if (shape != nullptr) {
      shape->last.resize(pieces_.size());
      for (std::size_t i = 0; i < pieces_.size(); ++i) shape->last[i] = pieces_[i].second;
    }
    if (seq) book_.seq = *seq;
    Written();
  }

  CompactBook book_;
  Pieces pieces_;
  std::vector<std::string_view> names_;  // a section's fresh variables
  std::vector<std::string_view> values_;
  std::vector<std::string_view> changed_;
  OutputBuffer valueText_;  // an event's field
  JsonWriter value_{valueText_};
  // Per section number, the shape of the previous section of that number and the names it stated.
  struct Recent {
    int section;
    std::vector<std::string> names;
    CompactBook::Shape* shape;
  };
  std::vector<Recent> recent_;
  // The statement texts stated so far (a run that builds texts without end stops adding them).
  std::unordered_map<std::string, std::uint64_t, TextHash, std::equal_to<>> statedSql_;
  std::optional<int> lastRecNo_;
};

}  // namespace

std::unique_ptr<RunSink> MakeCompactRecordSink(std::ostream& out) { return std::make_unique<CompactJsonSink>(out); }

namespace {

// A compact record's events read back in their full form: what the writer kept, kept again as they are read, and per
// shape what its arrays leave out (a section's number and variables, another event's type, field names and first
// value when that keys the shape).
class Replay {
public:
  Json Events(const Json& stated) {
    for (const auto& e : stated) {
      if (!e.is_array()) {
        e.value(fields::kType, "") == events::kSection ? SectionObject(e) : OtherObject(e);
      } else if (layouts_.at(e.at(0).get<std::size_t>()).section) {
        SectionArray(e);
      } else {
        OtherArray(e);
      }
    }
    return std::move(replayed_);
  }

private:
  struct Layout {
    bool section = false;
    int number = 0;
    std::string type;
    std::vector<std::string> names;
    bool keyed = false;
  };

  // A section stated as an object: its shape, when it makes one, learns what its arrays will leave out.
  void SectionObject(const Json& e) {
    LearnSection(book_, e, names_);
    if (layouts_.size() < book_.shapes.size()) {
      layouts_.push_back({true, e.value(fields::kSection, 0), {}, {names_.begin(), names_.end()}, false});
    }
    Section(e);
  }

  // A section stated as an array of its shape: its variables by number or as texts, then its extras.
  void SectionArray(const Json& e) {
    const auto index = e.at(0).get<std::size_t>();
    auto& shape = book_.shapes.at(index);
    const Layout& layout = layouts_.at(index);
    Json object = {{fields::kType, events::kSection}, {fields::kSection, layout.number}};
    Json delta = Json::object();
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
      const Json& stated = e.at(i + 1);
      std::string text;
      if (stated.is_number()) {
        text = shape.texts.at(i).at(stated.get<std::size_t>());
      } else {
        text = stated.get<std::string>();
        book_.Learn(shape, i, text);
      }
      delta[layout.names[i]] = std::move(text);
    }
    if (!delta.empty()) object[fields::kVars] = std::move(delta);
    if (e.size() > layout.names.size() + 1) {
      for (const auto& [name, field] : e.back().items()) object[name] = field;
    }
    Section(object);
  }

  // A section in its object form as its full form: the state it printed with, gathered from every section before it.
  void Section(const Json& e) {
    Json changed = Json::array();
    if (const auto delta = e.find(fields::kVars); delta != e.end()) {
      for (const auto& [name, text] : delta->items()) {
        vars_[name] = text;
        changed.push_back(name);
      }
    }
    if (const auto named = e.find(fields::kChanged); named != e.end()) changed = *named;
    if (const auto delta = e.find(fields::kLabels); delta != e.end()) {
      for (const auto& [name, properties] : delta->items()) {
        for (const auto& [property, state] : properties.items()) labels_[name][property] = state;
      }
    }
    if (const auto delta = e.find(fields::kCaptions); delta != e.end()) {
      for (const auto& [object, text] : delta->items()) captions_[object] = text;
    }
    const int line = e.value(fields::kLine, book_.line + 1);
    const std::uint64_t seq = e.value(fields::kSeq, book_.seq + 1);
    Json full = {{fields::kType, events::kSection},
                 {fields::kSection, e.value(fields::kSection, 0)},
                 {fields::kPage, page_},
                 {fields::kPageNumber, pageNumber_},
                 {fields::kLine, line},
                 {fields::kVars, vars_},
                 {fields::kChanged, std::move(changed)}};
    if (!labels_.empty()) full[fields::kLabels] = labels_;
    if (!captions_.empty()) full[fields::kCaptions] = captions_;
    if (const auto row = e.find(fields::kMainRecNo); row != e.end()) recNo_ = *row;
    if (!recNo_.is_null()) full[fields::kMainRecNo] = recNo_;
    full[fields::kSeq] = seq;
    book_.line = line;
    book_.seq = seq;
    replayed_.push_back(std::move(full));
  }

  // Another event stated as an object, as its full form: a statement stated before by its text again, vouchers
  // stated as a table as objects again.
  void OtherObject(const Json& e) {
    const std::string type = e.value(fields::kType, "");
    pieces_.clear();
    for (const auto& [name, field] : e.items()) {
      if (name != fields::kType && name != fields::kSeq) pieces_.emplace_back(name, Dump(field));
    }
    const bool keyed = EventKey(book_.key, type, pieces_);
    CompactBook::Shape* shape = book_.Find(book_.key);
    if (shape == nullptr && (shape = book_.Make(book_.key)) != nullptr) {
      Layout layout{false, 0, type, {}, keyed};
      for (const auto& [name, field] : pieces_) layout.names.push_back(name);
      layouts_.push_back(std::move(layout));
    }
    if (shape != nullptr) {
      shape->last.clear();
      for (const auto& [name, field] : pieces_) shape->last.push_back(field);
    }
    if (const auto seq = e.find(fields::kSeq); seq != e.end()) book_.seq = seq->get<std::uint64_t>();
    if (type == events::kPage) {
      page_ = e.value(fields::kPage, Json(0));
      pageNumber_ = e.value(fields::kPageNumber, Json(0));
    }
    if (const auto sql = e.find(fields::kSql); sql != e.end() && sql->is_string()) {
      sqlBySeq_.emplace(e.value(fields::kSeq, std::uint64_t{0}), sql->get<std::string>());
    }
    const auto table = e.find(fields::kVouchers);
    const bool tabled = table != e.end() && table->is_object();
    if (!e.contains(fields::kSqlOf) && !tabled) return replayed_.push_back(e);
    Json restored = Json::object();
    for (const auto& [name, field] : e.items()) {
      if (name == fields::kSqlOf) {
        const auto stated = sqlBySeq_.find(field.get<std::uint64_t>());
        restored[fields::kSql] = stated == sqlBySeq_.end() ? std::string() : stated->second;
      } else if (name == fields::kVouchers && tabled) {
        restored[name] = VoucherObjects(field);
      } else {
        restored[name] = field;
      }
    }
    replayed_.push_back(std::move(restored));
  }

  // Another event stated as an array of its shape: the values that differ from the previous event of the shape, a
  // null for each one repeated; its seq follows the previous event's.
  void OtherArray(const Json& e) {
    const auto index = e.at(0).get<std::size_t>();
    const auto& shape = book_.shapes.at(index);
    const Layout& layout = layouts_.at(index);
    Json object = {{fields::kType, layout.type}};
    const std::size_t keyed = layout.keyed ? 1 : 0;
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
      const std::size_t at = i + 1 - keyed;
      const bool stated = i >= keyed && at < e.size() && !e[at].is_null();
      object[layout.names[i]] = stated ? e[at] : Json::parse(shape.last.at(i));
    }
    object[fields::kSeq] = book_.seq + 1;
    OtherObject(object);
  }

  CompactBook book_;
  std::vector<Layout> layouts_;  // per shape, by its index
  Json replayed_ = Json::array();
  // The state a section prints with, as the sections so far stated it.
  Json vars_ = Json::object();
  Json labels_ = Json::object();
  Json captions_ = Json::object();
  Json page_ = 0;
  Json pageNumber_ = 0;
  Json recNo_ = nullptr;
  std::map<std::uint64_t, std::string> sqlBySeq_;  // the statements stated in full, by their seq
  Pieces pieces_;
  std::vector<std::string_view> names_;
};

}  // namespace

Json ReplayRecord(const Json& record) {
  if (!record.contains(fields::kFormat)) return record;
  Json out = Json::object();
  for (const auto& [key, value] : record.items()) {
    if (key == fields::kFormat) continue;
    out[key] = key == fields::kEvents ? Replay().Events(value) : value;
  }
  return out;
}

}  // namespace host
