#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tablec {

// Where a problem is: a file, a line in it (0 for the file as a whole), what the line
// describes ("row 601", "text 1005") and the field, each left out when empty.
struct Place {
    std::string_view file;
    int line = 0;
    std::string subject;
    std::string_view field;
};

// Collects every error of a compile, so a designer sees all of them at once.
class Diagnostics {
  public:
    void Error(const Place& place, std::string_view message);
    bool Empty() const { return errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    std::vector<std::string> errors_;
};

}  // namespace tablec
