// For tests of the checks that refuse bad input with std::invalid_argument and say why.
#pragma once

#include <stdexcept>
#include <string>

namespace test_support {

// The message of the std::invalid_argument that body throws, or "" if it returns.
template <class Body>
std::string refusal(Body&& body) {
  try {
    body();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

}  // namespace test_support
