#pragma once

#include <cstdint>
#include <string>

namespace brontix::server {

// The secrets of teacher accounts, all from libsodium: Argon2id password hashes, session
// tokens, one-time passwords and class join codes from its CSPRNG.
class TeacherAuth {
 public:
  static constexpr std::size_t kMinPasswordLength = 10;
  static constexpr std::size_t kMaxPasswordLength = 200;

  // Throws when libsodium cannot start (no entropy source).
  static void Init();

  static std::string HashPassword(const std::string& password);
  static bool VerifyPassword(const std::string& hash, const std::string& password);
  // What checking against the hash costs: its memory in KiB times its passes, 0 when it names none.
  static std::uint64_t HashCost(const std::string& hash);

  // 256 random bits as hex: the session cookie's value and the CSRF token.
  static std::string Token();
  // What the store keeps of a token.
  static std::string TokenHash(const std::string& token);
  // Compares in time that does not depend on where they differ.
  static bool SameSecret(const std::string& a, const std::string& b);

  // Twelve letters and digits without look-alikes (no 0/O, 1/l/I), for a teacher to type once.
  static std::string OneTimePassword();
  static constexpr std::size_t kJoinCodeLength = 8;
  // Eight upper-case letters without look-alikes (no I, L, O), for children to type into the game.
  static std::string JoinCode();
};

}  // namespace brontix::server
