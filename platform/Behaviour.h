#pragma once
// A component with logic: Start() once before its first Update(), Update() every frame while
// its object is shown, OnDestroy() when its object is destroyed. It owns its timed routines
// and delayed calls, which all stop when it ends. Hiding its object pauses Start/Update but
// not its routines: a routine ends only when stopped or when its owner is destroyed.
#include <functional>
#include <memory>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace brontix {

class Behaviour : public Component {
 public:
  Behaviour() = default;
  // A copy (from cloning a template) starts afresh: no routines, not started.
  Behaviour(const Behaviour& o) : Component(o), enabled(o.enabled) {}
  Behaviour& operator=(const Behaviour&) = delete;
  ~Behaviour() override;

  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  // Starts a routine owned by this behaviour; its first step runs at once.
  RoutineHandle StartRoutine(Routine r);
  // Stops every routine and delayed call of this behaviour.
  void StopAllRoutines();
  // Calls fn after the given seconds of game clock, unless this behaviour ends first.
  RoutineHandle Invoke(std::function<void()> fn, double seconds);
  // Routines of this behaviour that have not ended.
  size_t RoutineCount() const;

  bool enabled = true;
  bool started() const { return started_; }
  bool ended() const { return ended_; }

 private:
  friend class Engine;
  std::unique_ptr<RoutineRunner> runner_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace brontix
