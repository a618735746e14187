#pragma once
// The toast panel as the game state sees it. The queue itself lives on the game state
// (`GameManager::toastQueue`, oldest first, the first entry on show or next to show) so that
// it outlives every scene; the panel behaviour (ui/Toast) shows it and implements these steps.
namespace brontix {

class ToastHost {
 public:
  virtual ~ToastHost() = default;
  // Stops the display loop.
  virtual void StopLoop() = 0;
  // Gives the panel its slide-out animation.
  virtual void SlideOut() = 0;
  // Starts a new display loop (any other is stopped first: one loop serves the queue).
  virtual void StartLoop() = 0;
  // Whether the queue's first entry is on show now.
  virtual bool Showing() const = 0;
};

}  // namespace brontix
