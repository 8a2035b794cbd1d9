#include "texgen/texture_stage.h"

TexGenState texgen;
