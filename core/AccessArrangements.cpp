#include "core/AccessArrangements.h"

#include <sstream>
#include <vector>

#include "core/KeptFile.h"

namespace brontix {

namespace {

// One line a player: "<player> <flags>".
std::vector<std::pair<std::string, std::string>> Lines(const std::string& configDir) {
  std::vector<std::pair<std::string, std::string>> out;
  if (configDir.empty()) return out;
  auto text = KeptFile(configDir + "/" + AccessArrangements::kFile).Read();
  if (!text) return out;
  std::istringstream in(*text);
  for (std::string player, flags; in >> player >> flags;) out.emplace_back(player, flags);
  return out;
}

}  // namespace

std::string AccessArrangements::Encode() const {
  std::string s;
  for (bool b : {audio, timeAlert, nextButton, largeText, keyboardOnly, calmMotion}) s.push_back(b ? '1' : '0');
  return s;
}

AccessArrangements AccessArrangements::Decode(const std::string& f) {
  AccessArrangements a;
  bool* fields[] = {&a.audio, &a.timeAlert, &a.nextButton, &a.largeText, &a.keyboardOnly, &a.calmMotion};
  for (size_t i = 0; i < std::size(fields) && i < f.size(); ++i) *fields[i] = f[i] == '1';
  return a;
}

AccessArrangements AccessArrangements::Load(const std::string& configDir, const std::string& player) {
  for (const auto& [who, flags] : Lines(configDir))
    if (who == player) return Decode(flags);
  return {};
}

bool AccessArrangements::Save(const std::string& configDir, const std::string& player, const AccessArrangements& a) {
  if (configDir.empty() || player.empty() || player.find_first_of(" \t\r\n") != std::string::npos) return false;
  std::string text;
  for (const auto& [who, flags] : Lines(configDir))
    if (who != player) text += who + " " + flags + "\n";
  if (a != AccessArrangements{}) text += player + " " + a.Encode() + "\n";
  return KeptFile(configDir + "/" + kFile).Write(text);
}

}  // namespace brontix
