#pragma once

// The one wide type for the intermediates of simulation arithmetic: the x87
// extended type on x86-64, whose 64-bit significand the physics step was
// tuned with. Results are rounded once, into the float fields. Should the
// step ever miss its time budget, double is the only permitted fallback;
// never float (60 × 0.016666668f rounds to exactly 1.0 there).
using geWide = long double;
