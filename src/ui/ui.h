#pragma once

// Everything a component needs: element trees, components, reactive values, effects, eval_script.

#include "ui/component.h"  // IWYU pragma: export
#include "ui/effect.h"     // IWYU pragma: export
#include "ui/element.h"    // IWYU pragma: export
#include "ui/runtime.h"    // IWYU pragma: export
#include "ui/signal.h"     // IWYU pragma: export
