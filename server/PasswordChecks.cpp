#include "server/PasswordChecks.h"

#include <algorithm>

#include "server/AddressKey.h"
#include "server/TeacherAuth.h"

namespace brontix::server {
namespace {

// Checked for an e-mail with no account, so that a wrong password takes as long whether or not
// the account exists. Nobody knows its password, and the answer is "wrong" whatever it is.
constexpr const char* kNobodysHash =
    "$argon2id$v=19$m=65536,t=2,p=1$13Y8+/m9B4JAeOgKEF6wtw$W3Eo6cl2psMUnnRUCjotDFDIVxyfc9krMmeLQ+HIwJQ";
constexpr std::int64_t kLongestPause = 300;
constexpr std::size_t kMaxEmail = 254;

}  // namespace

PasswordChecks::PasswordChecks()
    : pairTries_(WindowCounter::Rule{0, 3600, WindowCounter::kMaxKeys, [](int failures) {
        // One slip of the fingers costs nothing; then 1, 2, 4 ... seconds.
        return failures < 2 ? 0 : std::min<std::int64_t>(kLongestPause, std::int64_t{1} << std::min(failures - 2, 20));
      }}) {}

PasswordChecks::Result PasswordChecks::Check(const std::string& hash, const std::string& password, Arrival received) {
  // A password too long to be one is still checked (against nobody), so it takes no less time.
  const bool fits = password.size() <= TeacherAuth::kMaxPasswordLength;
  HashGate::Turn turn(hashes_, received + HashGate::kWait);
  if (!turn) return {Outcome::Busy};
  const std::string& against = fits ? hash : std::string(kNobodysHash);
  ++checked_;
  work_ += TeacherAuth::HashCost(against);
  const bool right = TeacherAuth::VerifyPassword(against, fits ? password : "");
  return {right && fits ? Outcome::Right : Outcome::Wrong};
}

std::string PasswordChecks::Hash(const std::string& password, Arrival received) {
  HashGate::Turn turn(hashes_, received + HashGate::kWait);
  return turn ? TeacherAuth::HashPassword(password) : "";
}

PasswordChecks::Result PasswordChecks::SignIn(const std::string& email, const std::string& address,
                                              const std::string* hash, const std::string& password, Arrival received) {
  // Counted before the check, so a crowd of tries at once is turned away at once. No e-mail is
  // longer than kMaxEmail; a longer field must not make the table's keys long.
  const std::string where = AddressKey::Of(address);
  const std::string pair = email.substr(0, kMaxEmail + 1) + " " + where;
  if (const auto wait = pairTries_.Try(pair)) return {Outcome::Wait, wait};
  if (const auto wait = addressTries_.Try(where)) return {Outcome::Wait, wait};
  Result r = Check(hash ? *hash : kNobodysHash, password, received);
  if (r.outcome == Outcome::Right && !hash) r.outcome = Outcome::Wrong;
  if (r.outcome == Outcome::Wrong) pairTries_.Renew(pair);  // the pause runs from the answer
  if (r.outcome == Outcome::Right) pairTries_.Forget(pair);
  return r;
}

}  // namespace brontix::server
