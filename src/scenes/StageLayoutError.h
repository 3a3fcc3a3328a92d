#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A stage layout that cannot be used: names the file and the field at fault.
class StageLayoutError : public std::runtime_error {
 public:
  StageLayoutError(std::string file, std::string field, const std::string& problem)
      : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + problem),
        file_(std::move(file)),
        field_(std::move(field)) {}

  const std::string& File() const { return file_; }
  // A path into the document, e.g. "tables[0].chairs[1].position"; empty for the whole file.
  const std::string& Field() const { return field_; }

 private:
  std::string file_;
  std::string field_;
};

}  // namespace game
