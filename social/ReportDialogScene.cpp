// The report dialog: a card over a shade, a question, one big button per reason, CANCEL; after
// sending, the thank-you with OK in their place.
#include "core/ReportReasons.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "profiles/SceneKit.h"
#include "social/ReportDialog.h"
#include "social/SocialScenes.h"

namespace brontix {

void BuildReportDialogScene(Engine& e) {
  Object* root = MakePanel(e, "ReportDialog", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<Button>();  // the dialogs beneath take no taps while this is open
  Object* card = MakePanel(e, "ReportCard", root, palette::kSand, "art/ui/panel");
  // Tall enough for five reasons a finger high between the question and CANCEL.
  card->rect.Place(0.5f, 0.5f, 0, 0, 1900, 1960);
  MakeText(e, "ReportTitleText", card, N_("What is wrong?"), 90, palette::kInk, true)
      ->rect.Place(0.5f, 1, 0, -80, 1700, 180);

  Object* reasons = e.Create("ReportReasons", card);
  reasons->rect.Place(0.5f, 0.5f, 0, 36, 1400, 1290);
  auto* column = reasons->Add<ListLayout>();
  column->spacing = 20;
  column->fitContent = false;
  for (const auto& r : ReportReasons::kAll)
    MakeButton(e, "Reason_" + std::string(r.word), reasons, std::string(r.label), palette::kSky, 80)->rect.sizeDelta =
        {1400, 242};
  MakeButton(e, "ReportCancelButton", card, N_("CANCEL"), palette::kBerry, 80)->rect.Place(0.5f, 0, 0, 90, 600, 242);

  Object* thanks = e.Create("ReportThanks", card);
  thanks->rect.Stretch(100, 300, 100, 300);
  MakeText(e, "ReportThanksText", thanks, ReportDialog::kThanks, 90, palette::kInk, true)
      ->rect.Place(0.5f, 1, 0, 0, 1600, 500);
  MakeButton(e, "ReportOkButton", thanks, N_("OK"), palette::kLeaf, 90)->rect.Place(0.5f, 0, 0, 0, 500, 220);

  root->Add<ReportDialog>();
}

}  // namespace brontix
