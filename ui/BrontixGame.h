#pragma once
// Brontix as a front end runs it: the settings, the stored device, every scene, the keys of
// the play screen, Escape closing what is on top, and the play verbs of scripts.
#include "core/Settings.h"
#include "interface/GameDefinition.h"

namespace brontix {

class BrontixGame : public GameDefinition {
 public:
  // The buttons that close what they sit on (a dialog, the pause menu, a screen's way back).
  static constexpr const char* kCloseButtons[] = {
      "CloseButton", "CancelButton", "BackButton", "CloseSettingButton", "CloseFriendAddButton",
      "ASBackButton", "ResumeButton", "ExitLevelEditor", "ErrorOkButton", "CloseClassButton",
      "CloseConfirmButton", "HeatmapClose",
      // MY TABLES' "No statistics yet!": the whole panel is its button.
      "ErrorPanel"};

  bool Configure(const std::vector<std::string>& flags, std::string* error) override;
  std::unique_ptr<Device> MakeDevice(Log& log) override;
  Network NetworkSettings() const override { return {settings_.caFile, settings_.requestTimeoutSeconds}; }
  std::string SettingsUsage() const override { return Settings::Usage(); }
  void Start(Engine& e) override;
  void AddActions(Actions& actions) override;
  void AddScriptVerbs(ScriptRunner& runner) override;

  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  bool deviceKept_ = true;  // the config folder keeps the device id
};

}  // namespace brontix
