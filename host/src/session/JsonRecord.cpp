// The JSON record's frame, shared by its full and compact forms, and the choice between them.
#include "session/JsonRecord.h"

#include <string>

#include "host/Events.h"

namespace host {

// Writes the header's members one per line, adds the format member only for a nonzero format, then
// opens the events array; first keeps the comma off the first member.
void JsonStreamSink::Begin(const Json& header) {
  json_.Raw("{");
  bool first = true;
  auto field = [&](const std::string& key, const std::string& value) {
    json_.Raw(first ? "\n  " : ",\n  ");
    json_.Raw(key);
    json_.Raw(": ");
    json_.Raw(value);
    first = false;
  };
  for (const auto& [key, value] : header.items()) field(Dump(key), Dump(value));
  if (format_ != 0) field(Dump(fields::kFormat), std::to_string(format_));
  json_.Raw(first ? "\n  " : ",\n  ");
  json_.Raw(Dump(fields::kEvents));
  json_.Raw(": [");
  firstEvent_ = true;
  Written();
}

// Closes the events array and appends each trailer member with its value dumped at indent 2, then
// flushes buffer and stream, since Spill writes only once 64 KiB have gathered.
void JsonStreamSink::End(const Json& trailer) {
  json_.Raw("\n  ]");
  for (const auto& [key, value] : trailer.items()) {
    json_.Raw(",\n  ");
    json_.Raw(Dump(key));
    json_.Raw(": ");
    json_.Raw(Dump(value, 2));
  }
  json_.Raw("\n}\n");
  buffer_.Flush();
  out_.flush();
}

std::unique_ptr<RunSink> MakeJsonStreamSink(std::ostream& out, JsonForm form) {
  return form == JsonForm::Full ? MakeFullRecordSink(out) : MakeCompactRecordSink(out);
}

}  // namespace host
