/*
 * Lists the languages that have a compiled catalogue in one locale folder and opens the catalogue
 * of a chosen one. Candidates gives the folders in order of preference and Find picks one, which
 * can then be passed to the constructor. The constructor scans it once and keeps the list, so a
 * catalogue added later does not appear in it. Display names are read straight from the bytes of
 * the .mo files.
 */
#include "frontend/GettextLanguages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/GettextCatalogue.h"

namespace brontix {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMo = "LC_MESSAGES/brontix.mo";

bool HoldsCatalogues(const std::string& dir) {
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return false;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (fs::is_regular_file(entry.path() / kMo, ec)) return true;
  return false;
}
}  // namespace

GettextLanguages::GettextLanguages(std::string localeDir) : dir_(std::move(localeDir)) {
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an end iterator, so the list ends up with
  // English alone.
  for (const auto& entry : fs::directory_iterator(dir_, ec)) {
    const fs::path mo = entry.path() / kMo;
    if (!fs::is_regular_file(mo, ec)) continue;
    const std::string code = entry.path().filename().string();
    std::string name = NativeName(mo.string());
    // A catalogue without a native name is listed under its folder's name.
    found_.push_back({code, name.empty() ? code : name});
  }
  // English goes first and the rest by code: de, en, fr becomes en, de, fr.
  std::sort(found_.begin(), found_.end(), [](const LanguageName& a, const LanguageName& b) {
    return (a.code != "en") == (b.code != "en") ? a.code < b.code : a.code == "en";
  });
  // Looking at the front is enough only because the sort above puts "en" there.
  if (found_.empty() || found_.front().code != "en") found_.insert(found_.begin(), {"en", "English"});
}

std::shared_ptr<const Catalogue> GettextLanguages::Open(const std::string& code) const {
  // English gets a plain Catalogue even when the folder has an "en" one; that file only supplies
  // the name in the list.
  if (code == "en" || !Has(code)) return std::make_shared<Catalogue>();
  return std::make_shared<GettextCatalogue>(code, dir_);
}

std::vector<std::string> GettextLanguages::Candidates(const std::string& programPath) {
  std::vector<std::string> out;
  if (const char* dir = std::getenv("BRONTIX_LOCALE_DIR"); dir && *dir) out.push_back(dir);
  // For example /usr/bin/brontix gives /usr/share/locale once the ".." is folded away.
  if (!programPath.empty())
    out.push_back((fs::path(programPath).parent_path() / ".." / "share" / "locale").lexically_normal().string());
#ifdef BRONTIX_BUILD_LOCALE
  out.push_back(BRONTIX_BUILD_LOCALE);
#endif
  out.push_back("/usr/share/locale");
  return out;
}

std::string GettextLanguages::Find(const std::vector<std::string>& candidates) {
  for (const auto& dir : candidates)
    if (HoldsCatalogues(dir)) return dir;
  return "";
}

std::string GettextLanguages::NativeName(const std::string& moPath) {
  // A .mo file: a magic number, then the count and the offsets of the tables of msgids and of
  // translations; the header is the translation of the empty msgid, which sorts first.
  std::ifstream in(moPath, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fixed header of a .mo file is seven 32-bit words, 28 bytes.
  if (data.size() < 28) return "";
  auto word = [&](size_t at, bool swap) -> uint32_t {
    // A word outside the file reads as 0, so damaged offsets cannot lead past the data.
    if (at + 4 > data.size()) return 0;
    uint32_t v;
    std::memcpy(&v, data.data() + at, 4);
    return swap ? __builtin_bswap32(v) : v;
  };
  const uint32_t magic = word(0, false);
  // The magic number read backwards means the file has the other byte order, so each later word is
  // swapped.
  const bool swap = magic == 0xde120495u;
  if (magic != 0x950412deu && !swap) return "";
  const uint32_t count = word(8, swap), ids = word(12, swap), texts = word(16, swap);
  if (count == 0 || word(ids, swap) != 0) return "";  // the first msgid is not the empty header
  const uint32_t length = word(texts, swap), offset = word(texts + 4, swap);
  // The sum is made in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass.
  if (static_cast<uint64_t>(offset) + length > data.size()) return "";
  const std::string header = data.substr(offset, length);
  const std::string field = "X-Native-Name:";
  const auto at = header.find(field);
  if (at == std::string::npos) return "";
  // With no newline after the field the count becomes huge, and substr stops at the header's end.
  std::string name = header.substr(at + field.size(), header.find('\n', at) - at - field.size());
  name.erase(0, name.find_first_not_of(' '));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  return name;
}

}  // namespace brontix
