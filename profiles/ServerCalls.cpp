/*
 * Shared helpers for the profile screens: posting without using the reply, showing and hiding the
 * Loading scene, and small text functions.
 */
#include "profiles/ServerCalls.h"

#include <cctype>

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

namespace {
constexpr const char* kLoading = "Loading";
}

Routine PostAndForget(Engine& e, std::string path, Form form) {
  ServerReply reply = co_await AskServer(e, path, form);
  if (reply.failed()) e.log().Write(path + " failed: " + reply.transfer->error);
}

void ShowLoading(Engine& e) {
  // Calling this twice does not stack a second overlay.
  if (e.HasScene(kLoading) && !e.IsSceneLoaded(kLoading)) e.LoadSceneOnTop(kLoading);
}

void HideLoading(Engine& e) {
  if (e.HasScene(kLoading)) e.UnloadScene(kLoading);
}

std::string UpperCase(std::string text) {
  // toupper needs a value in unsigned char range; a negative char would be undefined behaviour.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

size_t CharacterCount(const std::string& text) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is two bytes but counts
  // as 1.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace brontix
