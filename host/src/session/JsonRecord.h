// The JSON record streamed as the run goes, in either form: the frame both forms share (the header's fields, the
// events one to a line, the trailer's fields) and the makers of each form's sink.
#pragma once

#include <memory>
#include <ostream>
#include <string_view>

#include "host/Session.h"
#include "session/JsonWriter.h"
#include "session/OutputBuffer.h"

namespace host {

// {"deliverable": ..., header fields, "events": [ ...streamed... ], trailer fields}
class JsonStreamSink : public RunSink {
public:
  void Begin(const Json& header) override;
  void End(const Json& trailer) override;

protected:
  // `format`: the format the header states (none when 0); `indent`: what precedes each event after its line break.
  JsonStreamSink(std::ostream& out, int format, const char* indent)
      : out_(out), buffer_(out), format_(format), indent_(indent) {}

  // Opens an event: on a line of its own.
  void Separate() {
    json_.Raw(firstEvent_ ? "\n" : ",\n");
    json_.Raw(indent_);
    firstEvent_ = false;
  }
  // Closes an event: the text goes to the stream in large pieces.
  void Written() { buffer_.Spill(); }

  std::ostream& out_;
  OutputBuffer buffer_;
  JsonWriter json_{buffer_};

private:
  const int format_;
  const std::string_view indent_;
  bool firstEvent_ = true;
};

// Every event as it happened, every section with the whole state it printed with.
std::unique_ptr<RunSink> MakeFullRecordSink(std::ostream& out);
// Each thing said once (format 2); ReplayRecord reads it back.
std::unique_ptr<RunSink> MakeCompactRecordSink(std::ostream& out);

}  // namespace host
