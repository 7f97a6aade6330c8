/*
 * Runs FcInit on a thread from construction and joins it at destruction.
 */
#include "app/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace raderu {

FontConfigWarmUp::FontConfigWarmUp() : reading_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
  reading_.join();
}

}  // namespace raderu
