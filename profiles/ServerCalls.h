#pragma once
// Small pieces every profile screen uses to talk to the server and show the Loading overlay.
#include <memory>
#include <string>

#include "core/ServerRequest.h"
#include "platform/Http.h"
#include "platform/Routine.h"

namespace brontix {

class Engine;

// A routine that posts and waits for the transfer to finish, reading nothing back; run it on a
// long-lived owner so that leaving the screen does not cut it off.
Routine PostAndForget(Engine& e, std::string path, Form form);

// The Loading overlay on top of the current scenes, and its removal; nothing when it is not
// part of this build.
void ShowLoading(Engine& e);
void HideLoading(Engine& e);

// ASCII upper case; school names, codes and player names are plain letters.
std::string UpperCase(std::string text);
// The number of characters (UTF-8 code points) in text.
size_t CharacterCount(const std::string& text);

}  // namespace brontix
