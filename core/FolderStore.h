#pragma once
// The kept texts as files of one folder (the user's configuration folder), each replaced
// through KeptFile's atomic write.
#include "core/KeptStore.h"

namespace brontix {

class FolderStore : public KeptStore {
 public:
  explicit FolderStore(std::string folder) : folder_(std::move(folder)) {}

  Read Get(const std::string& name) const override;
  bool Put(const std::string& name, const std::string& text) override;
  void Remove(const std::string& name) override;
  bool SetAside(const std::string& name, std::int64_t now) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::string folder_;
};

}  // namespace brontix
