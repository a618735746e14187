#pragma once
// What a front end needs from the game it runs, and nothing more: its settings, its device,
// its scenes, the actions its keys run and the script verbs that know its rules.
#include <memory>
#include <string>
#include <vector>

#include "interface/DrawLook.h"

namespace brontix {

class Actions;
class Device;
class Engine;
class Log;
class ScriptRunner;

class GameDefinition {
 public:
  virtual ~GameDefinition() = default;
  // Reads the game's settings: the flags given (as "--name value" pairs, which win), then the
  // environment and the settings file. False and *error when they cannot be read; lines it
  // skipped are said on standard error.
  virtual bool Configure(const std::vector<std::string>& flags, std::string* error) = 0;
  // The device the game runs on (its lasting identity), when none is fixed by a flag.
  virtual std::unique_ptr<Device> MakeDevice(Log& log) = 0;
  // How requests go out: the certificate authorities https:// replies are checked against
  // (empty: the system's) and the time limit of a whole request (0: none).
  struct Network {
    std::string caFile;
    double requestTimeoutSeconds = 0;
  };
  virtual Network NetworkSettings() const { return {}; }
  // The help lines of the settings Configure reads, for the program's --help.
  virtual std::string SettingsUsage() const { return ""; }
  // Registers the scenes, loads the first one and steps the first frame.
  virtual void Start(Engine& e) = 0;
  // Declares the actions of the game's keys.
  virtual void AddActions(Actions& actions) = 0;
  // How the player wants texts and buttons drawn now.
  virtual DrawLook Look(Engine&) { return {}; }
  // The window came to the front again: what the desktop asks for may have changed meanwhile.
  virtual void Refocused(Engine&) {}
  // Adds the verbs that know the game's rules.
  virtual void AddScriptVerbs(ScriptRunner& runner) = 0;
};

}  // namespace brontix
