// A line of text formatted by the C library's own snprintf, in memory from
// malloc: an argument may be as long as the system lets one be, and the
// tool needs no C++ runtime library for strings.
#ifndef TOOL_FORMATTED_LINE_H
#define TOOL_FORMATTED_LINE_H

#include <cstddef>

class FormattedLine {
 public:
  // No line: what a text that could not be made gives.
  FormattedLine() = default;
  // format and its arguments as snprintf takes them.
  explicit FormattedLine(const char* format, ...);
  FormattedLine(FormattedLine&& other) noexcept : bytes(other.bytes), length(other.length) {
    other.bytes = nullptr;
    other.length = 0;
  }
  FormattedLine(const FormattedLine&) = delete;
  FormattedLine& operator=(const FormattedLine&) = delete;
  FormattedLine& operator=(FormattedLine&&) = delete;
  ~FormattedLine();

  // Null when there is no line: the format was refused or memory ran out.
  const char* Text() const { return bytes; }
  size_t Length() const { return length; }

 private:
  char* bytes = nullptr;
  size_t length = 0;
};

#endif
