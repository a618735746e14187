#pragma once

#include <string>

namespace brontix::server {

// Draws ids of eight upper-case letters from the kernel's cryptographic source.
// Player ids double as secret codes, so they must not be guessable.
class IdGenerator {
 public:
  // The official creator's id; never handed to a player.
  static constexpr const char* kOfficialCreatorId = "XAWLNJIT";
  static constexpr int kLength = 8;

  std::string Next();
};

}  // namespace brontix::server
