// Object drawing: lights from light objects, the opaque and blended passes over the current scene,
// the texture stages from the material, fog and frame grabs. Device state is never saved per
// object: each object sets what it needs and the rest stays as the previous object left it.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

struct ObjectDrawState {
    gfx::Light lightTable[gfx::LIGHT_COUNT];  // kept between frames; unwritten fields keep their values
};
extern ObjectDrawState objectDraw;

void resetObjectDrawState();
// Lighting states and up to eight lights from the light objects of the current scene.
void setupLights();
// Draws the current scene's objects: the opaque pass, then the blended pass.
void drawObjects();
// Stage textures and operations from the current object's material.
void setupLayers();
// Linear fog from the current object's sizes and material ambient colour.
void setupFog();
// The fog colour of a material's ambient colour: each channel truncated from x * 256 and held at 255.
uint32_t fogColour(float r, float g, float b);
