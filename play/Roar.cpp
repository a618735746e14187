#include "play/Roar.h"

namespace brontix {

void Roar::Start() {}
void Roar::ROAR(int) {}

}  // namespace brontix
