/*
 * Holds the single process-wide AppState, made on the first call.
 */
#include "app/AppState.h"

namespace raderu {

AppState& TheAppState() {
  static AppState state;
  return state;
}

}  // namespace raderu
