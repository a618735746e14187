#pragma once
// The kept texts in the page's localStorage, under "brontix.<name>", so what a child did
// offline survives a reload. A full storage refuses the write and keeps the old text.
#include "core/KeptStore.h"

namespace brontix {

class BrowserStore : public KeptStore {
 public:
  static constexpr const char* kPrefix = "brontix.";

  Read Get(const std::string& name) const override;
  bool Put(const std::string& name, const std::string& text) override;
  void Remove(const std::string& name) override;
  bool SetAside(const std::string& name, std::int64_t now) override;
};

}  // namespace brontix
