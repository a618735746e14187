#include <iostream>
#include <set>

#include "tests/frontend/FrontFixture.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {
namespace {

class RenderTest : public FrontFixture {};


}  // namespace
}  // namespace brontix
