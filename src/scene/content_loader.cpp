#include "scene/content_loader.h"

#include "scene/scene_tables.h"

// The stored show is unpacked here once its tables exist; until then the tables keep the default
// object that device creation wrote.
void loadContent() { scene.currentScene = 0; }
