/*
 * Keeps a queue of unsent forms in memory and mirrors it to disk. SetFolder fills the queue from
 * the file; Add appends and DropFront removes the oldest, and both rewrite the whole file through
 * Write. Decode reverses the one-line form encoding when the file is read back.
 */
#include "core/PendingResults.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace brontix {

namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PendingResults::UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present and valid, else the percent sign is kept as plain text: "%41"
    // gives "A", while "%4" at the end stays "%4".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (text[i] == '+') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<Form> PendingResults::Decode(const std::string& line) {
  Form f;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find('&', at);
    if (end == std::string::npos) end = line.size();
    // Split before decoding, so an encoded "%26" or "%3D" inside a value is not taken for a
    // separator.
    const std::string field = line.substr(at, end - at);
    const size_t eq = field.find('=');
    // A name is required but a value is not: "a=" passes, while "a" or "=1" rejects the whole
    // line.
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    f.Add(UrlDecode(field.substr(0, eq)), UrlDecode(field.substr(eq + 1)));
    at = end + 1;
  }
  if (f.fields.empty() || !f.Find("id")) return std::nullopt;
  return f;
}

// Appends to what is already held, so a second call with the same folder would load its results
// twice.
void PendingResults::SetFolder(const std::string& folder, Log& log) {
  folder_ = folder;
  if (folder_.empty()) return;
  std::ifstream in(fs::path(folder_) / kFile);
  std::string line;
  int bad = 0;
  while (in && std::getline(in, line)) {
    if (line.empty()) continue;
    if (auto f = Decode(line)) forms_.push_back(std::move(*f));
    else ++bad;
  }
  if (bad) log.Write("Pending results: " + std::to_string(bad) + " unreadable line(s) skipped");
  if (!forms_.empty()) log.Write("Pending results: " + std::to_string(forms_.size()) + " waiting for the server");
}

bool PendingResults::Add(const Form& form, Log& log) {
  Form kept;
  for (const auto& [name, value] : form.fields)
    if (name != "apikey") kept.Add(name, value);
  // Stays queued in memory even when the write below fails.
  forms_.push_back(std::move(kept));
  return Write(log);
}

void PendingResults::DropFront(Log& log) {
  if (forms_.empty()) return;
  forms_.erase(forms_.begin());
  Write(log);
}

bool PendingResults::Write(Log& log) const {
  if (folder_.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path file = fs::path(folder_) / kFile;
  const fs::path temp = fs::path(folder_) / (std::string(kFile) + ".new");
  if (forms_.empty()) {
    fs::remove(file, ec);
    return true;
  }
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::trunc);
    for (const Form& f : forms_) out << f.Encode() << "\n";
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  // The forms carry the player's secret code: only this user may read them.
  if (!ec) ::chmod(temp.c_str(), 0600);
  if (!ec) fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    log.Write("Pending results: cannot write " + file.string() + "; kept for this run only");
    return false;
  }
  return true;
}

}  // namespace brontix
