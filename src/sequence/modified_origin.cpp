#include "sequence/camera_capture.h"

// The modifier evaluation is not part of the engine yet: until it is, an object's modifiers do not
// move the captured point.
CapturedPoint modifiedOrigin() { return {0.0, 0.0, 0.0}; }
