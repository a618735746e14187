#pragma once
// The report dialog ("ReportDialog", on top of the friend or level dialog): the reasons as big
// buttons; the chosen one goes to the server, then a thank-you and OK. The reported player is
// never told who reported.
#include <string>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"

namespace brontix {

class ReportDialog : public Behaviour {
 public:
  static constexpr const char* kThanks = N_("Thank you for telling us. A grown-up will look at it.");
  static constexpr const char* kFailed = N_("Could not send the report. Please try again.");

  void Start() override;
  void Choose(const std::string& reason);
  void Close();

 private:
  Routine Send(std::string reason);
  bool sending_ = false;
};

}  // namespace brontix
