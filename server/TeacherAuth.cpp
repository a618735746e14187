#include "server/TeacherAuth.h"

#include <sodium.h>

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

namespace brontix::server {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

std::string Draw(const char* alphabet, std::size_t size, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(alphabet[randombytes_uniform(static_cast<uint32_t>(size))]);
  return out;
}

}  // namespace

void TeacherAuth::Init() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string TeacherAuth::HashPassword(const std::string& password) {
  Init();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return out;
}

bool TeacherAuth::VerifyPassword(const std::string& hash, const std::string& password) {
  Init();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::uint64_t TeacherAuth::HashCost(const std::string& hash) {
  // "$argon2id$v=19$m=65536,t=2,p=1$salt$key"
  std::uint64_t memory = 0, passes = 0;
  if (std::sscanf(hash.c_str(), "$argon2id$v=%*u$m=%" SCNu64 ",t=%" SCNu64 ",", &memory, &passes) != 2) return 0;
  return memory * passes;
}

std::string TeacherAuth::Token() {
  Init();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TeacherAuth::TokenHash(const std::string& token) {
  Init();
  unsigned char out[crypto_generichash_BYTES];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  return Hex(out, sizeof out);
}

bool TeacherAuth::SameSecret(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string TeacherAuth::OneTimePassword() {
  Init();
  static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  return Draw(kAlphabet, sizeof kAlphabet - 1, 12);
}

std::string TeacherAuth::JoinCode() {
  Init();
  static constexpr char kAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ";
  return Draw(kAlphabet, sizeof kAlphabet - 1, static_cast<int>(kJoinCodeLength));
}

}  // namespace brontix::server
