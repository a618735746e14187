#pragma once
// The languages of the "brontix" gettext domain found in a locale folder: each
// <folder>/<code>/LC_MESSAGES/brontix.mo, named by its own X-Native-Name header.
#include <string>
#include <vector>

#include "platform/Languages.h"

namespace brontix {

class GettextLanguages : public Languages {
 public:
  explicit GettextLanguages(std::string localeDir);
  std::vector<LanguageName> Available() const override { return found_; }
  std::shared_ptr<const Catalogue> Open(const std::string& code) const override;

  const std::string& localeDir() const { return dir_; }
  // The folder to read catalogues from: the first of the candidates holding brontix.mo for
  // any language (beside the program when installed, this build's, the system's); "" if none.
  static std::string Find(const std::vector<std::string>& candidates);
  // The candidates for a program at programPath.
  static std::vector<std::string> Candidates(const std::string& programPath);
  // The header field X-Native-Name of a compiled catalogue; "" when the file has none.
  static std::string NativeName(const std::string& moPath);

 private:
  std::string dir_;
  std::vector<LanguageName> found_;
};

}  // namespace brontix
