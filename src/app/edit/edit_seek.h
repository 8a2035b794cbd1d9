// Bringing the show's whole sequencing state to a time on the director's grid.
#pragma once

// Takes what a restart needs, right after the show has started (and again after every reload).
void keepShowStart();
// The state of the show at grid time `ms`, exactly as a straight run from the start leaves it.
void seekDirector(double ms);
