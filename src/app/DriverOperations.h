#pragma once

namespace cw {

// Makes the operations of the career, garage, menu, settings and car-recovery components that
// no message reaches runnable by name through the driver's "call" (a button's action, a step
// of a sequence, a query). Run after the classes are registered; safe to run again.
void RegisterDriverOperations();

}  // namespace cw
