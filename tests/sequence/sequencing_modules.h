// The module states the director's run touches, listed for the tests apart from the snapshot's own
// list, so that a module the snapshot leaves out shows up as a difference.
#pragma once
#include <cstddef>

#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/camera_capture.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
#include "sequence/start_copies.h"

struct SequencingModule {
    const char* name;
    void* at;
    size_t size;
};
inline const SequencingModule SEQUENCING_MODULES[] = {
    {"scene", &scene, sizeof scene},       {"camera", &camera, sizeof camera},
    {"modifierClock", &modifierClock, sizeof modifierClock}, {"meshEval", &meshEval, sizeof meshEval},
    {"director", &director, sizeof director}, {"slides", &slides, sizeof slides},
    {"paths", &paths, sizeof paths},       {"cameraCapture", &cameraCapture, sizeof cameraCapture},
    {"copies", &copies, sizeof copies},
};
