// What the sinks of a run share inside the session.
#pragma once

#include <string_view>

namespace host {

// Whether an event of this type is one the text form prints (pages, sections, headings, layouts): a sink that
// reads only these is handed nothing else.
bool Prints(std::string_view type) noexcept;

}  // namespace host
