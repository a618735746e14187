#pragma once
// Brontix as a front end runs it: the settings, the stored device, every scene, the keys of
// the play screen, Escape closing what is on top, and the play verbs of scripts.
#include <memory>

#include "core/KeptStore.h"
#include "core/Settings.h"
#include "interface/GameDefinition.h"
#include "platform/CountryNames.h"
#include "platform/Languages.h"

namespace brontix {

class BrontixGame : public GameDefinition {
 public:
  // The buttons that close what they sit on (a dialog, the pause menu, a screen's way back).
  static constexpr const char* kCloseButtons[] = {
      "CloseButton", "CancelButton", "BackButton", "CloseSettingButton", "CloseFriendAddButton",
      "ASBackButton", "ResumeButton", "ExitLevelEditor", "ErrorOkButton", "CloseClassButton",
      "CloseConfirmButton", "HeatmapClose", "CloseBlockedButton", "CloseAccessButton",
      // MY TABLES' "No statistics yet!": the whole panel is its button.
      "ErrorPanel",
      // The check's X asks before leaving; STAY closes that question.
      "LeaveNo", "CheckExitButton",
      // Practice ends early on STOP, and its summary's DONE goes back to the menu.
      "PracticeStop", "SummaryDone"};

  // Large text: every text this much larger where it fits, the question and keypad more.
  static constexpr float kLargeText = 1.4f;
  static constexpr float kLargestText = 1.7f;

  bool Configure(const std::vector<std::string>& flags, std::string* error) override;
  std::unique_ptr<Device> MakeDevice(Log& log) override;
  Network NetworkSettings() const override { return {settings_.caFile, settings_.requestTimeoutSeconds}; }
  std::string SettingsUsage() const override { return Settings::Usage(); }
  void Start(Engine& e) override;
  void AddActions(Actions& actions) override;
  void AddScriptVerbs(ScriptRunner& runner) override;
  DrawLook Look(Engine& e) override;
  // Reads the desktop's wish for less motion again (a process for gsettings at most, once).
  void Refocused(Engine& e) override;

  const Settings& settings() const { return settings_; }
  // Where the game keeps its texts, when not in the configuration folder (a browser's storage).
  void SetStore(std::shared_ptr<KeptStore> store) { store_ = std::move(store); }
  // The catalogues this device has, and the languages its system asks for, most wanted first.
  void SetLanguages(std::shared_ptr<const Languages> languages, std::vector<std::string> wished) {
    languages_ = std::move(languages);
    wishedLanguages_ = std::move(wished);
  }
  // Where country names in the shown language come from.
  void SetCountryNames(std::shared_ptr<const CountryNames> names) { countryNames_ = std::move(names); }
  // The device id that was kept did not read (the browser's device says so itself).
  void SetDeviceLost(bool lost) { deviceLost_ = lost; }
  // The browser's prefers-reduced-motion, at start.
  void SetReducedMotion(bool asked) { settings_.reducedMotion = asked; }
  // The desktop's or browser's wish for less motion as it is now, followed while the game runs.
  void ReducedMotionNow(Engine& e, bool asked);

 private:
  Settings settings_;
  bool deviceKept_ = true;  // the config folder keeps the device id
  bool deviceLost_ = false;
  std::shared_ptr<KeptStore> store_;
  std::shared_ptr<const Languages> languages_ = std::make_shared<EnglishOnly>();
  std::vector<std::string> wishedLanguages_;
  std::shared_ptr<const CountryNames> countryNames_ = std::make_shared<NoCountryNames>();
};

}  // namespace brontix
