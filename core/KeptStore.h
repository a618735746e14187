#pragma once
// Where the game keeps its own small texts (the outbox, the facts cache, the device id): a
// folder on a computer, the page's storage in a browser, memory when neither is there. Each
// text is read whole and replaced whole, so a crash leaves the old text or the new one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace brontix {

class KeptStore {
 public:
  enum class Found { Missing, Text, Unreadable };
  struct Read {
    Found found = Found::Missing;
    std::string text;
  };

  virtual ~KeptStore() = default;
  virtual Read Get(const std::string& name) const = 0;
  // False (the old text untouched) when the store refuses: no room, no rights, no folder.
  virtual bool Put(const std::string& name, const std::string& text) = 0;
  virtual void Remove(const std::string& name) = 0;
  // Moves what is under name to "<name>.bad-<date>", so a text that does not read is never
  // overwritten; false when it stays where it is.
  virtual bool SetAside(const std::string& name, std::int64_t now) = 0;
  // False when nothing outlives this run.
  virtual bool lasting() const { return true; }

  // "20270102-161608": the date and time (UTC) a set-aside text is named after.
  static std::string Stamp(std::int64_t now);
};

// Kept for this run only: no folder, or a test.
class MemoryStore : public KeptStore {
 public:
  Read Get(const std::string& name) const override;
  bool Put(const std::string& name, const std::string& text) override;
  void Remove(const std::string& name) override { texts.erase(name); }
  bool SetAside(const std::string& name, std::int64_t now) override;
  bool lasting() const override { return false; }

  std::map<std::string, std::string> texts;
  bool full = false;  // refuses every write, as a full disk or page storage would
};

}  // namespace brontix
