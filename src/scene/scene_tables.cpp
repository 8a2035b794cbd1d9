#include "scene/scene_tables.h"

#include <cstring>

SceneState scene;

void resetSceneTables() { std::memset(&scene, 0, sizeof scene); }

void writeDefaultObject() {
    scene.objectCount[0] = 1;
    scene.objectCursor[0] = 0;
    ObjectRecord& o = scene.objects[objectIndex(scene.currentScene, 0)];
    o.segU = o.segV = 32;
    o.sizeX = o.sizeY = o.sizeZ = 64;
    o.shape = SHAPE_ELLIPSOID;
    o.posX = o.posY = o.posZ = 0;
    o.texRepU = o.texRepV = 1;
    o.texIdx = 0;
    o.blend = 0;
    o.linkMode = 0;
}
