// The size first, from snprintf given no room, then the line itself into
// memory of that size: no guess at a longest line, no second try.
#include "formatted_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

FormattedLine::FormattedLine(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int needed = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (needed < 0) return;
  const size_t room = static_cast<size_t>(needed) + 1;
  char* made = static_cast<char*>(std::malloc(room));
  if (made == nullptr) return;
  va_start(arguments, format);
  const int written = std::vsnprintf(made, room, format, arguments);
  va_end(arguments);
  if (written != needed) {
    std::free(made);
    return;
  }
  bytes = made;
  length = static_cast<size_t>(written);
}

FormattedLine::~FormattedLine() { std::free(bytes); }
